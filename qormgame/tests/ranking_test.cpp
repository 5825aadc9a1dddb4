// The ranking: the default table, insertion, the name entry's letter offers and marks, and
// vantor.sco written through a temporary file and read back, short and long files included.
#include <filesystem>

#include "qormgame/ranking_table.h"
#include "qormgame/ranking_tables.h"
#include "qormgame/tests/qormgame_fixture.h"
#include "standin/bytes.h"

namespace qormgame_test {
namespace {

using RankingTest = QormTest;

std::string Name(const CRankingTable& t, int row) {
  std::string s;
  for (std::uint8_t c : t.rows[row].name)
    s += c < 26 ? char('A' + c) : c == kLetterBlank ? '_' : c >= 30 && c < 40 ? char('0' + c - 30) : '?';
  return s;
}

// One frame of the name entry with one fresh input.
int Press(CRankingTable& t, std::int32_t CSimpleInput::*field) {
  CSimpleInput in;
  if (field) in.*field = 1;
  t.SetInput(in);
  return t.EnterName();
}

TEST_F(RankingTest, WithoutAFileTheDefaultTableIsShownAndInsertPlacesTies) {
  CRankingTable t;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(t.rows[i].score, 560000 - 50000 * i);
    EXPECT_EQ(Name(t, i), "VLK_");
    EXPECT_EQ(t.rows[i].mark, i % 2);
  }
  EXPECT_EQ(t.Insert(100000, 1), 0);
  EXPECT_EQ(t.insertRow, 10);
  EXPECT_EQ(t.EnterName(), 0);
  EXPECT_EQ(t.rows[9].score, 110000);
  // A score equal to row 3's goes above it.
  ASSERT_EQ(t.Insert(410000, 1), 1);
  EXPECT_EQ(t.insertRow, 3);
  EXPECT_EQ(t.rows[3].score, 410000);
  EXPECT_EQ(Name(t, 3), "____");
  EXPECT_EQ(t.rows[4].score, 410000);
  EXPECT_EQ(Name(t, 4), "VLK_");
  EXPECT_EQ(t.rows[9].score, 160000);  // the old row 9 is gone
  // The row is drawn at (32, 224) while it is named: rank glyph 4, the score's six digits.
  EXPECT_EQ(t.EnterName(), 1);
  EXPECT_EQ(g_Slots[80].pattern, 834);
  EXPECT_EQ(g_Slots[80].y, 224);
  EXPECT_EQ(g_Slots[82].pattern, 830);  // lowest digit 0
  EXPECT_EQ(g_Slots[87].pattern, 834);  // highest digit 4
  EXPECT_EQ(g_Slots[88].visible, 0);    // no seventh digit
  EXPECT_EQ(g_Slots[92].pattern, 829);  // the row is drawn before the offer is placed
  EXPECT_EQ(t.EnterName(), 1);
  EXPECT_EQ(g_Slots[92].pattern, 800);  // A offered at the cursor
}

TEST_F(RankingTest, NameEntryOffersLettersBackAndEnd) {
  CRankingTable t;
  ASSERT_EQ(t.Insert(999999, 0), 1);
  EXPECT_EQ(Press(t, &CSimpleInput::up), 1);
  EXPECT_EQ(t.letter, kLetterEnd);  // up from A
  Press(t, &CSimpleInput::down);
  EXPECT_EQ(t.letter, kLetterA);  // down from the end mark wraps
  for (int i = 0; i < 3; ++i) Press(t, &CSimpleInput::left);
  EXPECT_EQ(t.letter, kLetterNine);  // from A: end, back, then 9 (the ten glyph skipped)
  Press(t, &CSimpleInput::right);
  EXPECT_EQ(t.letter, kLetterBack);
  Press(t, &CSimpleInput::button1);  // back at the first position does nothing
  EXPECT_EQ(t.cursor, 0);
  // B, then C, then back, then D, then E: "BDE".
  for (int i = 0; i < 3; ++i) Press(t, &CSimpleInput::right);  // back -> end -> A -> B
  EXPECT_EQ(t.letter, 1);
  Press(t, &CSimpleInput::button1);
  Press(t, &CSimpleInput::right);
  Press(t, &CSimpleInput::button1);
  EXPECT_EQ(Name(t, 0), "BC__");
  for (int i = 0; i < 4; ++i) Press(t, &CSimpleInput::left);  // C -> B -> A -> end -> back
  EXPECT_EQ(t.letter, kLetterBack);
  Press(t, &CSimpleInput::button1);
  EXPECT_EQ(t.cursor, 1);
  Press(t, nullptr);
  EXPECT_EQ(Name(t, 0), "B?__") << "the back mark shows at the earlier place";
  for (int i = 0; i < 5; ++i) Press(t, &CSimpleInput::right);  // back -> end -> A -> B -> C -> D
  Press(t, &CSimpleInput::button1);
  Press(t, &CSimpleInput::right);
  Press(t, &CSimpleInput::button1);
  EXPECT_EQ(t.cursor, 3);
  EXPECT_EQ(t.letter, kLetterEnd);  // after three letters the offer is the end mark
  Press(t, &CSimpleInput::right);
  EXPECT_EQ(t.letter, kLetterBack);  // end -> A becomes back
  Press(t, &CSimpleInput::left);
  EXPECT_EQ(t.letter, kLetterEnd);
  EXPECT_EQ(Press(t, &CSimpleInput::button1), 0);
  EXPECT_EQ(Name(t, 0), "BDE_");
  EXPECT_EQ(t.EnterName(), 0);  // finished: nothing pending any more
  EXPECT_EQ(Name(t, 0), "BDE_");

  // End at the first position gives an empty name.
  ASSERT_EQ(t.Insert(999999, 1), 1);
  Press(t, &CSimpleInput::up);
  EXPECT_EQ(Press(t, &CSimpleInput::button1), 0);
  EXPECT_EQ(Name(t, 0), "____");
}

TEST_F(RankingTest, TheTableSurvivesTheFileRoundTrip) {
  {
    CRankingTable t;
    ASSERT_EQ(t.Insert(123456, 1), 1);
    Press(t, &CSimpleInput::down);
    Press(t, &CSimpleInput::button1);  // B
    Press(t, &CSimpleInput::up);
    Press(t, &CSimpleInput::up);
    Press(t, &CSimpleInput::up);  // B -> A -> end -> back
    Press(t, &CSimpleInput::up);  // 9
    Press(t, &CSimpleInput::button1);
    for (int i = 0; i < 11; ++i) Press(t, &CSimpleInput::up);  // 9 .. 0, blank, dash
    EXPECT_EQ(t.letter, 28);
    while (Press(t, &CSimpleInput::button1) != 0) {
    }
    t.Save();
  }
  EXPECT_FALSE(std::filesystem::exists("vantor.sco.tmp"));
  const std::string bytes = ReadFile("vantor.sco");
  ASSERT_EQ(bytes.size(), 120u);
  // Row 9: 123456 lies between 160000 and 110000, which drops out.
  const std::string record = bytes.substr(12 * 9, 12);
  EXPECT_EQ(record, std::string("\x40\xE2\x01\x00\x01\x27\x1C\x1D\x01\x00\x00\x00", 12));
  CRankingTable again;
  EXPECT_EQ(again.rows[9].score, 123456);
  EXPECT_EQ(again.rows[9].mark, 1);
  EXPECT_EQ(Name(again, 9), "B9?_");
  EXPECT_EQ(again.rows[8].score, 160000);
  EXPECT_EQ(hako::debug::Captured().find("no match scoredata"), std::string::npos);
}

TEST_F(RankingTest, ShortAndLongFilesKeepTheirCompleteRecords) {
  std::string tenRecords;
  for (int i = 0; i < 10; ++i) {
    const int score = 1000 + i;
    tenRecords += std::string{char(score & 0xFF), char(score >> 8), 0, 0, 1, 2, 3, 29, 1, 0, 0, 0};
  }
  struct Case {
    std::size_t size;
    int records;  // rows taken from the file
    bool reported;
  };
  for (const Case c : {Case{0, 0, true}, Case{11, 0, true}, Case{12, 1, true}, Case{119, 9, true},
                       Case{120, 10, false}, Case{200, 10, false}}) {
    std::string file = tenRecords + std::string(80, '\x07');
    file.resize(c.size);
    ASSERT_TRUE(hako::standin::WriteBytes("vantor.sco", std::vector<std::uint8_t>(file.begin(), file.end())));
    hako::debug::Clear();
    CRankingTable t;
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(t.rows[i].score, i < c.records ? 1000 + i : 560000 - 50000 * i) << c.size << " row " << i;
    EXPECT_EQ(hako::debug::Captured().find("no match scoredata") != std::string::npos, c.reported) << c.size;
  }
}

TEST_F(RankingTest, AFailedSaveKeepsTheScoresSavedBefore) {
  CRankingTable t;
  t.Save();
  const std::string before = ReadFile("vantor.sco");
  std::filesystem::create_directory("vantor.sco.tmp");  // the temporary file cannot be made
  t.rows[0].score = 1;
  t.Save();
  EXPECT_EQ(ReadFile("vantor.sco"), before);
}

}  // namespace
}  // namespace qormgame_test
