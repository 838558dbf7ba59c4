/*
 * Tests three cleaning steps, each over a table of inputs and expected outputs. DecodeEntities
 * turns character references into UTF-8. UndoScriptEscapes undoes backslash escapes from script
 * strings. CleanCandidate trims, decodes and resolves a raw address against a page's base, or
 * drops it. The PrintTo overloads make gtest show a failing row by its input.
 */
#include "resolver/generic/candidate_cleaning.h"

#include <gtest/gtest.h>

#include <string>

namespace tunelark {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

// gtest finds this by argument-dependent lookup and prints only the input.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }

class Entities : public ::testing::TestWithParam<TextCase> {};

TEST_P(Entities, DecodeToUtf8) { EXPECT_EQ(DecodeEntities(GetParam().in), GetParam().out); }

// Where a legacy reference (no ";") stands before "=" or a letter or digit,
// an attribute keeps it as written and a text decodes it.
TEST(Entities, LegacyReferencesBeforeALetterCountOnlyInText) {
  // In Attribute mode, "&copy=2", "&amp=3" and "&ampx" stay as written because "=" or a letter
  // follows them. Text mode decodes them and turns "&notit;" into the &not character followed by
  // "it;". Both modes decode "&not;" and "&#128;".
  const std::string text = "?a=1&copy=2&notit;&amp=3&ampx &not; &#128;";
  EXPECT_EQ(DecodeEntities(text, EntityPlace::Attribute), "?a=1&copy=2&notit;&amp=3&ampx \xC2\xAC \xE2\x82\xAC");
  EXPECT_EQ(DecodeEntities(text, EntityPlace::Text),
            "?a=1\xC2\xA9=2\xC2\xACit;&=3&x \xC2\xAC \xE2\x82\xAC");
}

// "&bogus;", "&#;", "&#x;" and a bare "&" stay as written. The four out-of-range numbers (zero, a
// surrogate, above the top code point, and an overflowing one) each become the same three-byte
// sequence. "&#12a;" stops at the "a", giving byte 12 and then "a;".
INSTANTIATE_TEST_SUITE_P(
    Table, Entities,
    ::testing::Values(TextCase{"a&amp;b&lt;&gt;&quot;&apos;", "a&b<>\"'"}, TextCase{"&#65;&#x42;&#X43;", "ABC"},
                      TextCase{"&#x6B4C;", "\xE6\xAD\x8C"}, TextCase{"&#x1F3B5;", "\xF0\x9F\x8E\xB5"},
                      TextCase{"&#0;&#xD800;&#x110000;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      TextCase{"a & b &bogus; &#; &#x; &", "a & b &bogus; &#; &#x; &"},
                      // Without ";" too, numeric and legacy named ones alike.
                      TextCase{"&amp &#65 &#x42x &eacute &#12a;", "& A Bx \xC3\xA9 \x0C" "a;"},
                      TextCase{"&notin; &NotEqualTilde; &#x80;", "\xE2\x88\x89 \xE2\x89\x82\xCC\xB8 \xE2\x82\xAC"},
                      TextCase{"&&amp;;", "&&;"}));

class ScriptEscapes : public ::testing::TestWithParam<TextCase> {};

TEST_P(ScriptEscapes, AreUndone) { EXPECT_EQ(UndoScriptEscapes(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptEscapes,
    ::testing::Values(TextCase{R"(http:\/\/a\/b.mp3)", "http://a/b.mp3"}, TextCase{R"(\u6b4C)", "\xE6\xAD\x8C"},
                      TextCase{R"(\ud83c\udfb5)", "\xF0\x9F\x8E\xB5"}, TextCase{R"(\ud83cx)", "\xEF\xBF\xBDx"},
                      TextCase{R"(\udfb5)", "\xEF\xBF\xBD"}, TextCase{R"(\u12 \u+123 \n \)", R"(\u12 \u+123 \n \)"}));

struct CandidateCase {
  std::string raw;
  std::string base;
  std::optional<std::string> cleaned;
};

void PrintTo(const CandidateCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.raw); }

class Candidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidates, AreCleanedOrDropped) { EXPECT_EQ(CleanCandidate(GetParam().raw, GetParam().base), GetParam().cleaned); }

INSTANTIATE_TEST_SUITE_P(
    Table, Candidates,
    ::testing::Values(CandidateCase{" \t/a.mp3\r\n", "http://h/p/q", "http://h/a.mp3"},
                      CandidateCase{"HTTPS://H/a.mp3", "http://h/", "HTTPS://H/a.mp3"},
                      CandidateCase{"&#104;ttp:\\/\\/h\\/a.mp3", "http://x/", "http://h/a.mp3"},
                      CandidateCase{"javascript:void(0)", "http://h/", std::nullopt},
                      CandidateCase{"data:audio/mpeg;base64,AAAA", "http://h/", std::nullopt},
                      CandidateCase{"mailto:a@h", "http://h/", std::nullopt},
                      CandidateCase{"http:///a.mp3", "http://h/", std::nullopt},
                      CandidateCase{"http://user@:80/a.mp3", "http://h/", std::nullopt},
                      CandidateCase{"   ", "http://h/", std::nullopt},
                      CandidateCase{"a.mp3", "file:///music/", std::nullopt}));

}  // namespace
}  // namespace tunelark
