/*
 * Compares two names a piece at a time. Where both sides stand at a digit, whole digit runs are
 * weighed by value through CompareNumbers. Elsewhere single bytes are compared after folding ASCII
 * capitals to lower case.
 */
#include "car_stick/natural_order.h"

#include <cstddef>

namespace tunelark {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view DigitRun(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return text.substr(at, end - at);
}

// <0, 0 or >0 as the runs' values compare, ties broken by fewer zeros first.
int CompareNumbers(std::string_view left, std::string_view right) {
  // Leading zeros are dropped before the values are weighed; an all-zero run becomes empty, so
  // "000" and "0" both weigh as zero and the longer run then sorts after: "1" before "01".
  const std::size_t leftZeros = left.find_first_not_of('0');
  const std::size_t rightZeros = right.find_first_not_of('0');
  const std::string_view leftValue = leftZeros == std::string_view::npos ? "" : left.substr(leftZeros);
  const std::string_view rightValue = rightZeros == std::string_view::npos ? "" : right.substr(rightZeros);
  // A longer value is a larger number, and same-length digit strings compare as text in numeric
  // order: "7" against "10" is shorter, so less.
  if (leftValue.size() != rightValue.size()) return leftValue.size() < rightValue.size() ? -1 : 1;
  if (const int order = leftValue.compare(rightValue); order != 0) return order;
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return 0;
}

}  // namespace

bool NaturalLess(std::string_view left, std::string_view right) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < left.size() && j < right.size()) {
    if (IsDigit(left[i]) && IsDigit(right[j])) {
      const std::string_view a = DigitRun(left, i);
      const std::string_view b = DigitRun(right, j);
      if (const int order = CompareNumbers(a, b); order != 0) return order < 0;
      i += a.size();
      j += b.size();
      continue;
    }
    const auto a = static_cast<unsigned char>(Folded(left[i]));
    const auto b = static_cast<unsigned char>(Folded(right[j]));
    if (a != b) return a < b;
    ++i;
    ++j;
  }
  // When one name runs out first, the shorter rest sorts first: "a" against "a1" leaves 0 and 1
  // bytes, so "a" comes first.
  if (left.size() - i != right.size() - j) return left.size() - i < right.size() - j;
  // Names equal up to case reach here, and plain byte order keeps them strict: "A" sorts before
  // "a".
  return left < right;
}

}  // namespace tunelark
