// Word wrap of static texts: Japanese between characters (not before closing marks), other text at
// spaces, long words where they overflow, the text's own breaks kept.
#include "platform/win/text_wrap.h"

#include <gtest/gtest.h>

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

}  // namespace
