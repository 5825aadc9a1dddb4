// Word wrap of static texts and message boxes: Japanese between characters (not before closing
// marks), other text at spaces, long words where they overflow, the text's own breaks kept, and a
// text with more lines than shown cut with "…".
#include "platform/win/text_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// 10 pixels an ASCII character, 20 a Japanese one.
int Measure(const std::string& run) {
  int width = 0;
  for (unsigned char c : run)
    if (c < 0x80)
      width += 10;
    else if (c >= 0xC0)
      width += 20;
  return width;
}

TEST(TextWrapTest, BreaksJapaneseAnywhereAndOtherTextAtSpaces) {
  struct Case {
    const char* text;
    int width;
    const char* lines;
  };
  const Case cases[] = {
      {"ハードウェアアクセラレーションを使用しますか？", 320,
       "ハードウェアアクセラレーションを\n使用しますか？"},
      {"ハードウェアアクセラレーションを使用しますか？", 1000,
       "ハードウェアアクセラレーションを使用しますか？"},
      {"the quick brown fox", 100, "the quick\nbrown fox"},
      {"the quick brown fox", 85, "the\nquick\nbrown\nfox"},
      {"abcdefghijkl", 50, "abcde\nfghij\nkl"},
      {"あいう。", 60, "あい\nう。"},    // a line does not begin with 。
      {"アイッス", 40, "ア\nイッ\nス"},  // nor with a small kana
      {"Disk 2 を入れてください", 140, "Disk 2 を入れ\nてください"},
      {"ab\r\ncd\n\nef", 1000, "ab\ncd\n\nef"},  // the text's own breaks stay
      {"word  next", 60, "word\nnext"},          // the spaces at a break are not shown
      {"", 100, ""},
      {"あ", 5, "あ"},  // a character wider than the line still shows
  };
  for (const Case& c : cases)
    EXPECT_EQ(hako::textwrap::Wrap(c.text, c.width, Measure), c.lines) << c.text << " in " << c.width;
}

// A path or name longer than the line breaks between its characters, never inside a character's
// bytes, and every line but the last is full.
TEST(TextWrapTest, AWordLongerThanTheLineBreaksBetweenCharacters) {
  const std::string path = "C:\\インストール\\ｸﾞﾗﾌｨｯｸ\\" + std::string(40, 'x') + "\\ゲーム.bin";
  const std::string wrapped = hako::textwrap::Wrap(path, 95, Measure);
  std::istringstream in(wrapped);
  std::string joined;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 4u) << wrapped;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(Measure(lines[i]), 95);
    const auto first = static_cast<unsigned char>(lines[i].front());
    EXPECT_FALSE(first >= 0x80 && first < 0xC0) << "a line begins inside a character";
    joined += lines[i];
  }
  EXPECT_EQ(joined, path);  // nothing lost, nothing added
}

TEST(TextWrapTest, FitCutsATextWithMoreLinesEndingInAnEllipsis) {
  struct Case {
    const char* text;
    int width;
    int lines;
    const char* shown;
  };
  const Case cases[] = {
      {"the quick brown fox", 100, 2, "the quick\nbrown fox"},  // fits: as wrapped
      {"the quick brown fox jumps", 100, 2, "the quick\nbrown fo…"},
      {"abcdefghijkl", 50, 1, "abc…"},               // characters give way to the mark
      {"ab\ncd\nef", 100, 2, "ab\ncd…"},             // the text's own lines count
      {"アイウエオカキク", 60, 2, "アイウ\nエオ…"},  // never half a character
      {"abc", 100, 0, "abc"},                        // one line at least
  };
  for (const Case& c : cases)
    EXPECT_EQ(hako::textwrap::Fit(c.text, c.width, c.lines, Measure), c.shown) << c.text;
}

// A 16 KB text without a break in it is wrapped and cut at once, not measured past the lines shown.
TEST(TextWrapTest, FitOfAVeryLongTextStopsAtTheLinesShown) {
  const std::string text(16 * 1024, 'x');
  int measured = 0;
  const auto counting = [&](const std::string& run) {
    ++measured;
    return Measure(run);
  };
  const std::string shown = hako::textwrap::Fit(text, 700, 40, counting);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 39);
  EXPECT_TRUE(shown.ends_with("…"));
  EXPECT_LT(measured, 41 * 80);
}

}  // namespace
