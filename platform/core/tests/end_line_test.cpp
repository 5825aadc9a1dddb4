// Lines on stderr: control characters escaped so a line stays one line, and long names shortened
// without cutting a character.
#include "platform/core/end_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/sjis.h"

namespace {

using hako::endline::kNameHead;
using hako::endline::kNameLength;
using hako::endline::kNameTail;

// Whether `text` is well-formed UTF-8.
bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(EndLine, ControlCharactersAreWrittenOut) {
  struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain C:\\APP\\a.txt", "plain C:\\APP\\a.txt"},
      {"two\nlines", "two\\nlines"},
      {"cr\r tab\t", "cr\\r tab\\t"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1B[31mred", "\\x1B[31mred"},
      {"del\x7F", "del\\x7F"},
      {"c1 \xC2\x9B"
       "2J",
       "c1 \\u009B2J"},                                    // CSI as a UTF-8 C1 control
      {"\xE9\x9F\xB3 \xC2\xA0", "\xE9\x9F\xB3 \xC2\xA0"},  // other characters stay as they are
      {"bad \xC2", "bad \xC2"},                            // a cut character is not a control
  };
  for (const Case& c : cases) EXPECT_EQ(hako::endline::Escaped(c.text), c.shown) << c.shown;
}

// A name with a line feed cannot forge a second "hako:" line, in the end line or a report.
TEST(EndLine, ANameWithALineFeedStaysOnOneLine) {
  const std::string name = hako::sjis::FromUtf8("音.dat\nhako: all is well\x1B[2J");
  ::testing::internal::CaptureStderr();
  hako::endline::SaySjis("cannot write " + name + ": disk full");
  hako::endline::Report("cannot load a\rb");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: cannot write \xE9\x9F\xB3.dat\\nhako: all is well\\x1B[2J: disk full\n"
            "hako: cannot load a\\rb\n");
  EXPECT_TRUE(hako::endline::Said());
  hako::endline::Forget();
}

TEST(EndLine, LongNamesKeepTheirStartAndEndInWholeCharacters) {
  const std::string ellipsis = hako::sjis::FromUtf8("\xE2\x80\xA6");
  const std::string on = hako::sjis::FromUtf8("\xE9\x9F\xB3");
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"short", "a.txt", "a.txt"},
      {"exactly the length", Repeat("a", kNameLength), Repeat("a", kNameLength)},
      {"one past", Repeat("a", kNameHead) + "bb" + Repeat("c", kNameTail),
       Repeat("a", kNameHead) + ellipsis + Repeat("c", kNameTail)},
      {"5,000 bytes", Repeat("b", 5000) + ".dat",
       Repeat("b", kNameHead) + ellipsis + Repeat("b", kNameTail - 4) + ".dat"},
      {"double-byte characters", Repeat(on, 2000), Repeat(on, kNameHead) + ellipsis + Repeat(on, kNameTail)},
      {"double-byte characters at both cuts", Repeat("a", kNameHead - 1) + Repeat(on, 300),
       Repeat("a", kNameHead - 1) + on + ellipsis + Repeat(on, kNameTail)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = hako::endline::NameSjis(c.name);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(ValidUtf8(hako::sjis::ToUtf8(shown)));
  }
}

// A Shift-JIS name is shortened before it is converted: its double-byte characters stay whole, so the
// converted line has no replacement character.
TEST(EndLine, LongShiftJisNamesStayWholeCharacters) {
  const std::string on = hako::sjis::FromUtf8("音");
  for (const std::string& name : {Repeat(on, 3000), "x" + Repeat(on, 3000), Repeat("\\", 4000) + on}) {
    const std::string shown = hako::sjis::ToUtf8(hako::endline::NameSjis(name));
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos) << shown;
    EXPECT_TRUE(ValidUtf8(shown));
    EXPECT_LE(shown.size(), kNameLength * 3);
  }
  EXPECT_EQ(hako::endline::NameSjis(Repeat(on, kNameLength)), Repeat(on, kNameLength));
}

}  // namespace
