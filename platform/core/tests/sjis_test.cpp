// Shift-JIS scanning, folding and conversion.
#include "platform/core/sjis.h"

#include <gtest/gtest.h>

namespace {

using namespace hako::sjis;

// "表" is 95 5C: its trail byte is a backslash. "ソ" is 83 5C.
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

TEST(SjisTest, ScanningNeverStopsOnTrailBytes) {
  std::string path = "a\\" + kHyo + "\\" + kSo;
  EXPECT_EQ(Find(path, '\\'), 1u);
  EXPECT_EQ(Find(path, '\\', 2), 4u);
  EXPECT_EQ(FindLast(path, '\\'), 4u);
  EXPECT_EQ(FindLast(kHyo + kSo, '\\'), std::string::npos);
  // A trail byte that is an ASCII letter is neither found nor folded.
  std::string o = "\x83\x49";  // "オ"
  EXPECT_EQ(Find(o, 'I'), std::string::npos);
  EXPECT_EQ(ToLowerAscii("AB" + o + "C"), "ab" + o + "c");
  EXPECT_EQ(ToUpperAscii("ab\x83\x69z"), "AB\x83\x69Z");
  // A lone lead byte at the end is scanned as a single byte.
  EXPECT_EQ(FindLast("x\\\x83", '\\'), 1u);
}

TEST(SjisTest, CompareFoldsAsciiOnly) {
  EXPECT_TRUE(EqualNoCase("Vntr2.INI", "vntr2.ini"));
  EXPECT_FALSE(EqualNoCase("\x83\x49", "\x83\x69"));  // "オ" and "ナ"
  EXPECT_FALSE(EqualNoCase("abc", "abcd"));
  EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
}

TEST(SjisTest, CharLowerFoldsDoubleByteLetters) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ABC\x95\x5C", "abc\x95\x5C"},
      {"\x82\x60", "\x82\x81"},  // full-width A -> a
      {"\x82\x79", "\x82\x9A"},  // full-width Z -> z
      {"\x83\x9F", "\x83\xBF"},  // Alpha -> alpha
      {"\x83\xB6", "\x83\xD6"},  // Omega -> omega
      {"\x84\x40", "\x84\x70"},  // first Cyrillic capital
      {"\x84\x4E", "\x84\x7E"},  // the last before the gap at 0x847F
      {"\x84\x4F", "\x84\x80"},
      {"\x84\x60", "\x84\x91"},
      {"\x82\x5F\x82\x7A\x84\x61", "\x82\x5F\x82\x7A\x84\x61"},  // neighbours unchanged
      {"\x82", "\x82"},
  };
  for (const Case& c : cases) EXPECT_EQ(CharLower(c.in), c.out);
}

TEST(SjisTest, ConvertsBothWaysAndReplacesBadBytes) {
  const std::string sjis = "\x83\x79\x83\x8B\x81\x5B\x83\x6C";  // "ペルーネ"
  EXPECT_EQ(ToUtf8(sjis), "\xE3\x83\x9A\xE3\x83\xAB\xE3\x83\xBC\xE3\x83\x8D");
  EXPECT_EQ(FromUtf8(ToUtf8(sjis)), sjis);
  EXPECT_EQ(ToUtf8("A\xFD"
                   "B"),
            "A\xEF\xBF\xBD"
            "B");
  EXPECT_EQ(ToUtf8("A\x83"), "A\xEF\xBF\xBD");       // cut double-byte character
  EXPECT_EQ(FromUtf8("x\xF0\x9F\x98\x80y"), "x?y");  // no such character in the code page
  EXPECT_EQ(ToUtf8(""), "");
}

}  // namespace
