// The platform's GBK table where iconv supplies it.
#include "text/code_page_codec.h"

#include <iconv.h>

namespace tunelark {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts the whole of one character, appending it to `output`; false,
  // with `output` unchanged, when iconv takes less than all of it.
  bool ConvertCharacter(std::string_view character, std::string& output) {
    if (!ok()) return false;
    char* in = const_cast<char*>(character.data());
    std::size_t inLeft = character.size();
    char buffer[16];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t rc = iconv(handle_, &in, &inLeft, &out, &outLeft);
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return false;
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    return true;
  }

 private:
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  iconv_t handle_;
};

}  // namespace

// One converter per direction and thread, opened on first use: a text is
// converted a character at a time.
bool AppendGbkAsUtf8(std::string_view character, std::string& utf8) {
  thread_local Converter decoder("UTF-8", "GBK");
  return decoder.ConvertCharacter(character, utf8);
}

bool AppendUtf8AsGbk(std::string_view character, std::string& gbk) {
  thread_local Converter encoder("GBK", "UTF-8");
  return encoder.ConvertCharacter(character, gbk);
}

}  // namespace tunelark
