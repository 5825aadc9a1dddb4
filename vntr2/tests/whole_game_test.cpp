// A whole game through the program shell: both players select, play, die, one continues, the game
// ends, player 1 enters a name and the new place is in the ranking file.
#include <cstring>
#include <string>

#include "vntr2/ranking.h"
#include "vntr2/tests/game_fixture.h"
#include "vntr2/title_tables.h"

namespace vntr2_test {
namespace {

class WholeGame : public GameFrames {
 protected:
  // Frames of the shell until done() holds (or limit frames ran); returns the frames run.
  template <typename Done>
  int RunUntil(Done done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      RunFrame();
      ++n;
    }
    return n;
  }
  void PressKey(int vk) {
    Key(vk, true);
    RunFrame();
    Key(vk, false);
    RunFrame();
  }
  void PressStick(int button) {
    JoyButton(button, true);
    RunFrame();
    JoyButton(button, false);
    RunFrame();
  }
  // An enemy bullet standing on player n hits it the following frame; then it is taken away, so
  // that it cannot hit the next life where this one stood.
  void Shoot(int n) {
    const Player& p = game_->Players[n];
    game_->CreateEnemyBullet(p.X, p.Y, 0, 101, 1, 0.0, 0.0);
    RunFrame();
    EXPECT_EQ(p.State, PLAYER_DYING);
    for (EnemyBullet& b : game_->EnemyBullets) b.Type = 0;
  }
  bool Hittable(int n) const {
    return game_->Players[n].State == PLAYER_ACTIVE && game_->Players[n].Invulnerable == 0;
  }
};

TEST_F(WholeGame, SelectPlayDieContinueGameOverAndEnterTheRanking) {
  CTitleScene& title = *g_pTitleScene;
  // Menu, start, and the 33-frame fade into the character select.
  PressKey('Z');
  ASSERT_EQ(title.TitlePhase, TITLE_MENU);
  PressKey('Z');
  ASSERT_LT(RunUntil([] { return g_GameState == STATE_PLAY; }, 100), 100);
  ASSERT_EQ(game_->PlayPhase, PLAY_SELECT);
  const int lives = game_->StartLives;

  // Player 2 joins first (a decided player alone would start the countdown), then both decide.
  PressStick(0);
  PressKey('Z');
  PressKey('Z');
  PressStick(0);
  PressStick(0);
  ASSERT_EQ(game_->Players[0].State, PLAYER_READY);
  ASSERT_EQ(game_->Players[1].State, PLAYER_READY);
  EXPECT_NE(game_->Players[0].Character, game_->Players[1].Character);
  ASSERT_LT(RunUntil([&] { return game_->PlayPhase == PLAY_MAIN; }, 100), 100);
  EXPECT_EQ(game_->Players[0].Joined, 1);
  EXPECT_EQ(game_->Players[1].Joined, 1);
  // The stage script is held: no enemy of the stage fires, only the test's shots hit.
  game_->ScriptWait = -1000000;

  // Both fly in, lose their shields and are shot down life after life; player 1's score passes
  // the first extend mark, which gives it one life more.
  game_->Players[0].Score = 2000000;
  for (int n = 0; n < 2; ++n) {
    for (int guard = 0; guard < 12 && game_->Players[n].State != PLAYER_OUT; ++guard) {
      ASSERT_LT(RunUntil([&] { return Hittable(n); }, 400), 400);
      Shoot(n);
      ASSERT_LT(RunUntil([&] { return game_->Players[n].State != PLAYER_DYING; }, 200), 200);
    }
    EXPECT_EQ(game_->Players[n].State, PLAYER_OUT);
    EXPECT_EQ(game_->Players[n].Misses, lives + 2 - n);
  }
  RunFrame();
  ASSERT_EQ(game_->PlayPhase, PLAY_CONTINUE);

  // Player 1 continues: a credit, the menus, and the score's last digit counts it.
  const int credits = game_->Credits;
  PressKey('Z');
  PressKey('Z');
  PressKey('Z');
  EXPECT_EQ(game_->Credits, credits - 1);
  EXPECT_EQ(game_->Players[0].State, PLAYER_ENTER);
  EXPECT_EQ(game_->Players[0].Score, 2000001);
  RunFrame();
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  for (int guard = 0; guard < 12 && game_->Players[0].State != PLAYER_OUT; ++guard) {
    ASSERT_LT(RunUntil([&] { return Hittable(0); }, 400), 400);
    Shoot(0);
    ASSERT_LT(RunUntil([&] { return game_->Players[0].State != PLAYER_DYING; }, 200), 200);
  }
  ASSERT_EQ(game_->Players[0].State, PLAYER_OUT);

  // Nobody takes a credit: the countdown (skipped digit by digit) leads to the game over.
  for (int i = 0; i < 12 && game_->PlayPhase == PLAY_CONTINUE; ++i) PressKey('X');
  ASSERT_EQ(game_->PlayPhase, PLAY_GAMEOVER);
  ASSERT_EQ(RunUntil([] { return g_GameState != STATE_PLAY; }, 400), 241);
  ASSERT_EQ(g_GameState, STATE_TITLE);
  ASSERT_EQ(title.TitlePhase, TITLE_NAMEENTRY);
  const int place = title.EntryRank[0];
  ASSERT_GE(place, 0);
  EXPECT_EQ(title.EntryRank[1], -1);

  // One letter, then the end field.
  PressKey('Z');
  for (int guard = 0; title.LetterCursor[0] / 15 != LETTER_END / 15 && guard < 3; ++guard)
    PressKey(win::VK_DOWN);
  for (int guard = 0; title.LetterCursor[0] % 15 != LETTER_END % 15 && guard < 15; ++guard)
    PressKey(win::VK_RIGHT);
  ASSERT_EQ(title.LetterCursor[0], LETTER_END);
  PressKey('Z');
  RunUntil([&] { return title.TitlePhase != TITLE_NAMEENTRY; }, 1000);
  EXPECT_NE(title.TitlePhase, TITLE_NAMEENTRY);

  const std::string bytes = ReadFile(work_ + "/vntr2.sco");
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(RANKING_FILE_BYTES));
  RankingTable table;
  const int character = game_->Players[0].Character;
  std::memcpy(&table, bytes.data() + character * sizeof table, sizeof table);
  EXPECT_EQ(table.Score[place], 2000001);
  EXPECT_EQ(table.Character[place], character);
  EXPECT_EQ(table.Name[place][0], kNameLetters[0]);
}

}  // namespace
}  // namespace vntr2_test
