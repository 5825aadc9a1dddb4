// The ranking pages and the name entry: page wrap and leaving, out-of-range contents, one and two
// players entering names (ties, either finishing first), the file after it and a second run.
#include <cstring>

#include "vntr2/ranking.h"
#include "vntr2/tests/title_fixture.h"

namespace vntr2_test {
namespace {

struct ScoreFile {
  RankingTable tables[4];
  HiddenBlock hidden;
};
static_assert(sizeof(ScoreFile) == RANKING_FILE_BYTES);

class RankingEntryTest : public TitleTest {
 protected:
  ScoreFile ReadScoreFile() {
    ScoreFile file{};
    const std::string bytes = ReadWork("vntr2.sco");
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(RANKING_FILE_BYTES));
    if (bytes.size() == sizeof file) std::memcpy(&file, bytes.data(), sizeof file);
    return file;
  }
  // One fresh press of an input of player p (keyboard for player 1, the stick for player 2).
  void PressOf(int p, int group) {
    if (p == 0) {
      const int keys[] = {win::VK_UP, win::VK_DOWN, win::VK_LEFT, win::VK_RIGHT, 'Z', 'X', 'C'};
      Press(keys[group]);
      return;
    }
    switch (group) {
      case HOLD_UP:
        MoveJoy(1, -32768);
        break;
      case HOLD_DOWN:
        MoveJoy(1, 32767);
        break;
      case HOLD_LEFT:
        MoveJoy(0, -32768);
        break;
      case HOLD_RIGHT:
        MoveJoy(0, 32767);
        break;
      default:
        PressJoy(group - HOLD_BUTTON1);
        break;
    }
  }
  // Moves player p's letter cursor to index by its own inputs.
  void MoveCursorTo(int p, int index) {
    for (int guard = 0; scene_->LetterCursor[p] / 15 != index / 15 && guard < 3; ++guard)
      PressOf(p, HOLD_DOWN);
    for (int guard = 0; scene_->LetterCursor[p] % 15 != index % 15 && guard < 15; ++guard)
      PressOf(p, HOLD_RIGHT);
    ASSERT_EQ(scene_->LetterCursor[p], index);
  }
  // Enters text letter by letter and chooses the end field.
  void EnterName(int p, const char* text) {
    for (const char* c = text; *c; ++c) {
      MoveCursorTo(p, LetterIndex(*c));
      PressOf(p, HOLD_BUTTON1);
    }
    MoveCursorTo(p, LETTER_END);
    PressOf(p, HOLD_BUTTON1);
  }
  // Frames until the name entry hands back to the intro; returns how many ran.
  int RunToIntro(int limit = 1000) {
    int n = 0;
    while (scene_->TitlePhase == TITLE_NAMEENTRY && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  static int LetterIndex(char c) { return static_cast<int>(std::strchr(kNameLetters, c) - kNameLetters); }
  static std::string Name(const RankingTable& t, int place) { return std::string(t.Name[place], 8); }
};

TEST_F(RankingEntryTest, PagesWrapAndButtonsOneAndTwoLeave) {
  SkipToMenu();
  ChooseMenuItem(2);
  Frames(33);
  ASSERT_EQ(scene_->TitlePhase, TITLE_RANKING);
  EXPECT_EQ(scene_->RankingPage, 0);
  Press(win::VK_LEFT);
  EXPECT_EQ(scene_->RankingPage, 4);
  MoveJoy(0, 32767);
  EXPECT_EQ(scene_->RankingPage, 0);
  Press(win::VK_RIGHT);
  Press(win::VK_RIGHT);
  EXPECT_EQ(scene_->RankingPage, 2);
  Press('C');  // button 3 stays
  PressJoy(2);
  EXPECT_EQ(scene_->TitlePhase, TITLE_RANKING);
  PressJoy(1);  // player 2's button 2
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
  // The page is kept for the following visit.
  ChooseMenuItem(2);
  Frames(33);
  EXPECT_EQ(scene_->RankingPage, 2);
  PressJoy(0);
  EXPECT_EQ(scene_->TitlePhase, TITLE_MENU);
}

TEST_F(RankingEntryTest, OutOfRangeContentsDrawNothingOutsideTheFont) {
  SkipToMenu();
  ChooseMenuItem(2);
  Frames(33);
  ASSERT_EQ(scene_->TitlePhase, TITLE_RANKING);
  // Whether any pixel of the rectangle differs from the page's fill colour, with the decorations
  // moved off the screen.
  auto drawn = [&](int page, int left, int top, int right, int bottom) {
    scene_->RankingPage = page;
    for (int n = 0; n < 8; ++n) {
      scene_->SparkleX[n] = 3590;
      scene_->SparkleY[n] = 0;
    }
    Frame();
    unsigned width = 0;
    const auto pixels = ReadSurface(screen_->GetBackBuffer(), &width);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (pixels[static_cast<std::size_t>(y) * width + x] != FILL_RANKING) return true;
    return false;
  };
  RankingTable& t = scene_->Ranking.Tables[0];
  EXPECT_TRUE(drawn(0, 304, 64, 494, 96));  // the default name
  std::memcpy(t.Name[0], "a\xDF\x7F\x01\x80 !~", 8);
  EXPECT_FALSE(drawn(0, 304, 64, 494, 96));
  EXPECT_TRUE(drawn(0, 497, 72, 558, 80));  // the badge of difficulty 1
  t.Name[0][9] = 4;
  EXPECT_FALSE(drawn(0, 497, 72, 558, 80));
  t.Name[0][9] = static_cast<char>(-1);
  EXPECT_FALSE(drawn(0, 497, 72, 558, 80));
  EXPECT_TRUE(drawn(4, 593, 64, 624, 96));  // the icon of the source table
  scene_->Ranking.TotalSource[0] = 9;
  EXPECT_FALSE(drawn(4, 593, 64, 624, 96));
  scene_->Ranking.TotalSource[0] = -1;
  EXPECT_FALSE(drawn(4, 593, 64, 624, 96));
}

TEST_F(RankingEntryTest, OnePlayerEntersANameTheFileKeepsItAndASecondRunReadsIt) {
  g_CreditStock = 7;
  g_ExtraUnlock = 1;
  scene_->EnterTitle();
  ASSERT_EQ(scene_->EnterRanking(300000, 1, 0, 0, 0, 1, 2), 1);
  EXPECT_EQ(scene_->TitlePhase, TITLE_NAMEENTRY);
  EXPECT_EQ(scene_->EntryRank[0], 5);
  EXPECT_EQ(scene_->EntryRank[1], -1);
  EXPECT_EQ(scene_->EntryTotalRank[0], -1);
  EXPECT_EQ(scene_->LetterCursor[0], 0);
  EXPECT_EQ(scene_->LetterCursor[1], 14);
  EXPECT_EQ(std::string(scene_->EntryName[0], 10), std::string("@@@@@@@@\0\2", 10));
  ScoreFile file = ReadScoreFile();
  EXPECT_EQ(file.hidden.CreditStock, 7);
  EXPECT_EQ(file.hidden.ExtraUnlock, 1);

  // Eight letters put the cursor on the end field; a ninth overwrites the last letter; button 2
  // and the back-space field move back without erasing; button 3 stops at the last letter.
  for (const char* c = "ABCDEFGH"; *c; ++c) {
    MoveCursorTo(0, LetterIndex(*c));
    PressOf(0, HOLD_BUTTON1);
  }
  EXPECT_EQ(scene_->LetterCursor[0], LETTER_END);
  EXPECT_EQ(scene_->NamePos[0], 7);
  PressOf(0, HOLD_BUTTON3);
  EXPECT_EQ(scene_->NamePos[0], 7);
  MoveCursorTo(0, LetterIndex('Z'));
  PressOf(0, HOLD_BUTTON1);
  PressOf(0, HOLD_BUTTON2);
  PressOf(0, HOLD_BUTTON2);
  MoveCursorTo(0, LETTER_BACKSPACE);
  PressOf(0, HOLD_BUTTON1);
  EXPECT_EQ(scene_->NamePos[0], 4);
  EXPECT_EQ(std::string(scene_->EntryName[0], 8), "ABCDEFGZ");
  MoveCursorTo(0, LetterIndex('G'));
  PressOf(0, HOLD_BUTTON1);
  // Player 2 has no place: its inputs do nothing.
  PressOf(1, HOLD_RIGHT);
  PressOf(1, HOLD_BUTTON1);
  EXPECT_EQ(scene_->LetterCursor[1], 14);
  MoveCursorTo(0, LETTER_END);
  PressOf(0, HOLD_BUTTON1);
  EXPECT_EQ(scene_->EntryDone[0], 2);

  // In the file at once: place 5 of table 1; the character column stays as it was.
  file = ReadScoreFile();
  const RankingTable& t = file.tables[1];
  EXPECT_EQ(t.Score[5], 300000);
  EXPECT_EQ(std::string(t.Name[5], 10), std::string("ABCDGFGZ\0\2", 10));
  EXPECT_EQ(t.Type[5], 0);
  EXPECT_EQ(t.Character[5], 1);
  EXPECT_EQ(t.Score[6], 290000);
  EXPECT_EQ(t.Score[9], 170000);

  // 40 blinking frames, then the combined table rolls for 335 frames.
  EXPECT_EQ(RunToIntro(), 39 + 335);
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);

  // A second run reads it all.
  g_CreditStock = 0;
  g_ExtraUnlock = 0;
  MakeScene();
  EXPECT_EQ(g_CreditStock, 7);
  EXPECT_EQ(g_ExtraUnlock, 1);
  EXPECT_EQ(Name(scene_->Ranking.Tables[1], 5), "ABCDGFGZ");
  EXPECT_EQ(scene_->Ranking.Tables[1].Score[5], 300000);
}

TEST_F(RankingEntryTest, TwoPlayersInOneTableKeepTheirOrderWhoeverFinishesFirst) {
  struct Case {
    int score1, score2;
    int rank1, rank2;  // places shown at the hand-over
    int first;         // the player who finishes first
    // The table's places 5 to 9 afterwards, by score and name letter ("P" for old entries).
    int scores[5];
    const char* names;
  };
  // Defaults of table 1 from place 5 on: 290000, 250000, 210000, 170000, 130000.
  const Case cases[] = {
      {300000, 300000, 5, 6, 0, {300000, 300000, 290000, 250000, 210000}, "ABPPP"},
      {300000, 300000, 5, 6, 1, {300000, 300000, 290000, 250000, 210000}, "ABPPP"},
      {140000, 140000, 9, -1, 0, {290000, 250000, 210000, 170000, 140000}, "PPPPA"},
      {200000, 400000, 8, 3, 0, {330000, 290000, 250000, 210000, 200000}, "PPPPA"},
      {200000, 400000, 8, 3, 1, {330000, 290000, 250000, 210000, 200000}, "PPPPA"},
      {180000, 200000, 9, 8, 0, {290000, 250000, 210000, 200000, 180000}, "PPPBA"},
      {180000, 200000, 9, 8, 1, {290000, 250000, 210000, 200000, 180000}, "PPPBA"},
      // Player 1's place is taken by player 2's higher score: no entry rather than a lost one.
      {150000, 200000, 9, 8, 1, {290000, 250000, 210000, 200000, 170000}, "PPPBP"},
      {150000, 200000, 9, 8, 0, {290000, 250000, 210000, 200000, 170000}, "PPPBP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.score1 << " " << c.score2 << " first " << c.first);
    std::filesystem::remove(work_ + "/vntr2.sco");
    MakeScene();
    scene_->EnterRanking(c.score1, 1, 0, c.score2, 1, 1, 3);
    EXPECT_EQ(scene_->EntryRank[0], c.rank1);
    EXPECT_EQ(scene_->EntryRank[1], c.rank2);
    const char* letters = "AB";
    for (int p : {c.first, 1 - c.first})
      if (scene_->EntryRank[p] != -1) EnterName(p, std::string(1, letters[p]).c_str());
    RunToIntro();
    const ScoreFile file = ReadScoreFile();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(file.tables[1].Score[5 + i], c.scores[i]) << "place " << 5 + i;
      const char expected = c.names[i] == 'P' ? 'P' : c.names[i];
      EXPECT_EQ(file.tables[1].Name[5 + i][0], expected) << "place " << 5 + i;
    }
    // The combined table after the rebuild holds the same entries as the memory.
    EXPECT_EQ(std::memcmp(&file.tables, scene_->Ranking.Tables, sizeof file.tables), 0);
  }
}

TEST_F(RankingEntryTest, TwoTablesAtOnceCombinedTiesAndNobodyRanked) {
  // Both first in their own tables; equal combined places separate whatever the characters.
  scene_->EnterRanking(600000, 0, 1, 600000, 3, 0, 1);
  EXPECT_EQ(scene_->EntryRank[0], 0);
  EXPECT_EQ(scene_->EntryRank[1], 0);
  EXPECT_EQ(scene_->EntryTotalRank[0], 0);
  EXPECT_EQ(scene_->EntryTotalRank[1], 1);
  // Both end at once: eight blanks each.
  MoveCursorTo(1, LETTER_END);
  MoveCursorTo(0, LETTER_END);
  JoyButton(0, true);
  Key('Z', true);
  Frame();
  JoyButton(0, false);
  Key('Z', false);
  EXPECT_EQ(RunToIntro(), 40 + 335);
  const ScoreFile file = ReadScoreFile();
  EXPECT_EQ(std::string(file.tables[0].Name[0], 10), std::string("@@@@@@@@\0\1", 10));
  EXPECT_EQ(file.tables[0].Type[0], 1);
  EXPECT_EQ(file.tables[3].Score[0], 600000);
  EXPECT_EQ(file.tables[3].Type[0], 0);
  EXPECT_EQ(scene_->Ranking.Tables[4].Score[1], 600000);
  EXPECT_EQ(scene_->Ranking.TotalSource[0], 0);
  EXPECT_EQ(scene_->Ranking.TotalSource[1], 3);

  // A lower first score moves player 1 down instead.
  scene_->EnterRanking(650000, 0, 1, 700000, 3, 0, 1);
  EXPECT_EQ(scene_->EntryTotalRank[0], 1);
  EXPECT_EQ(scene_->EntryTotalRank[1], 0);
  // Nobody ranked: straight to the intro, the hidden block still saved.
  g_CreditStock = 9;
  scene_->TitlePhase = TITLE_MENU;
  scene_->EnterRanking(100, 0, 0, 0, 2, 0, 1);
  EXPECT_EQ(scene_->TitlePhase, TITLE_INTRO);
  EXPECT_EQ(ReadScoreFile().hidden.CreditStock, 9);
}

}  // namespace
}  // namespace vntr2_test
