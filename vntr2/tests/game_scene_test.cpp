// Tests of the game scene: credits and rank at a game start, rank growth, the pause, continue and
// game-over phases, the end of the attract demo and the character select's rules.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vntr2/tests/game_fixture.h"

namespace vntr2_test {
namespace {

TEST_F(GameFrames, StartGameMapsStoredCreditsAndDifficulty) {
  struct Case {
    int stock, credits;
  };
  for (const Case c :
       {Case{0, 0}, Case{4, 4}, Case{9, 9}, Case{10, 9}, Case{24, 9}, Case{25, 200}, Case{90, 200}}) {
    g_CreditStock = c.stock;
    StartLive();
    EXPECT_EQ(game_->Credits, c.credits) << "stock " << c.stock;
  }
  const int ranks[4] = {0, 16000, 40000, 80000};
  for (int d = 0; d < 4; ++d) {
    StartLive(d);
    EXPECT_EQ(game_->Rank, ranks[d]);
  }
  StartLive(1, 2, 3, 0);
  EXPECT_EQ(game_->PlayPhase, PLAY_SELECT);
  EXPECT_EQ(game_->Stage, STAGE_SELECT);
  EXPECT_EQ(game_->Players[0].State, PLAYER_SELECT_CHARACTER);
  EXPECT_EQ(game_->Players[1].State, PLAYER_ABSENT);
  EXPECT_EQ(game_->Players[0].Type, 1);
  StartLive(1, 2, 3, 5);  // any non-zero mode: player 1 chooses
  EXPECT_EQ(game_->Players[0].State, PLAYER_ABSENT);
  EXPECT_EQ(game_->Players[1].State, PLAYER_SELECT_CHARACTER);
}

TEST_F(GameFrames, RankGrowsByDifficultyAndWrapsBack) {
  StartPlaying(0);
  game_->Rank = 1000;
  Frames(16);
  EXPECT_EQ(game_->Rank, 1002);
  EXPECT_EQ(game_->RankSpeed, 1002 / 128 + 3200);
  game_->Difficulty = 3;
  Frames(8);
  EXPECT_EQ(game_->Rank, 1006);
  // 524288 itself stays; one more step drops to 454144.
  game_->Rank = 524287;
  game_->RankFraction = 4;
  Frame();
  EXPECT_EQ(game_->Rank, 524288);
  EXPECT_EQ(game_->RankFraction, 0);
  Frames(2);
  EXPECT_EQ(game_->Rank, 454144);
  EXPECT_EQ(game_->RankSpeed, 454144 / 128 + 3200);
}

TEST_F(GameFrames, PauseTakesFreshEscOnlyWhileHittable) {
  StartPlaying();
  Frames(3);
  Key(win::VK_ESCAPE, true);
  Frame();
  EXPECT_EQ(game_->PlayPhase, PLAY_PAUSE);
  const int rank = game_->Rank, bg = game_->BgCounter;
  Frames(20);  // held: no toggle, nothing moves
  EXPECT_EQ(game_->PlayPhase, PLAY_PAUSE);
  EXPECT_EQ(game_->Rank, rank);
  EXPECT_EQ(game_->BgCounter, bg);
  Key(win::VK_ESCAPE, false);
  Frame();
  Press(win::VK_RETURN);
  std::ifstream saved(work_ + "/vntr2_2.cap", std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(saved.tellg()), CAPTURE_BYTES);
  Press(win::VK_ESCAPE);
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  EXPECT_GT(game_->BgCounter, bg);
  // Invulnerable stage end: the key does nothing.
  game_->AllInvulnerable = 1;
  Press(win::VK_ESCAPE);
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  game_->AllInvulnerable = 0;
  Press(win::VK_ESCAPE);
  ASSERT_EQ(game_->PlayPhase, PLAY_PAUSE);
  Key(win::VK_TAB, true);
  EXPECT_EQ(Frame(), STATE_QUIT);
  Key(win::VK_TAB, false);
}

TEST_F(GameFrames, DemoIgnoresThePauseKeyAndEndsAfterItsFrames) {
  g_GameState = STATE_DEMO;
  game_->Difficulty = 1;
  game_->StartLives = 4;
  game_->StartStage = 0;
  game_->StartGame(STATE_DEMO);
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  EXPECT_EQ(game_->ScriptIndex, 1);
  EXPECT_EQ(game_->Players[0].Character, 0);
  EXPECT_EQ(game_->Players[1].Character, 1);
  Key(win::VK_ESCAPE, true);
  Frames(2);
  Key(win::VK_ESCAPE, false);
  EXPECT_NE(game_->PlayPhase, PLAY_PAUSE);
  int frames = 2;
  int result = STATE_PLAY;
  while (result == STATE_PLAY && frames < 3000) {
    result = Frame();
    ++frames;
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(frames, 2401);
  // Demo 2 runs 800 frames, then demo 3 follows on stage 3 for 600 frames.
  game_->StartStage = 2;
  game_->StartGame(STATE_DEMO);
  EXPECT_EQ(game_->FrameCounter, 1600);
  EXPECT_EQ(game_->Players[0].Type, 1);
  frames = 0;
  while (game_->StartStage == 2 && frames < 1000) {
    ASSERT_EQ(Frame(), STATE_PLAY);
    ++frames;
  }
  EXPECT_EQ(frames, 801);
  EXPECT_EQ(game_->Stage, 3);
  EXPECT_EQ(game_->FrameCounter, 1800);
  EXPECT_EQ(game_->ScriptIndex, 1);
  EXPECT_EQ(game_->Players[0].Character, 1);
  EXPECT_EQ(game_->Players[1].Character, 2);
  EXPECT_EQ(Frames(700), 0);
  EXPECT_EQ(game_->FrameCounter, 2401);
  // A button held on the real device ends it at once.
  game_->StartStage = 1;
  game_->StartGame(STATE_DEMO);
  Frames(10);
  JoyButton(2, true);
  EXPECT_EQ(Frame(), 0);
  JoyButton(2, false);
}

// Both players out of play after joining, in the continue countdown.
class ContinueFrames : public GameFrames {
 protected:
  void StartCountdown(int credits) {
    StartPlaying();
    for (Player& p : game_->Players) {
      p.State = PLAYER_OUT;
      p.Joined = 1;
    }
    game_->Credits = credits;
    game_->PlayPhase = PLAY_CONTINUE;
    game_->PhaseCounter = 0;
  }
};

TEST_F(ContinueFrames, CountdownRunsTwoPerFrameAndButtonTwoJumps) {
  StartCountdown(3);
  Frames(630);
  EXPECT_EQ(game_->PhaseCounter, 1260);
  EXPECT_EQ(game_->PlayPhase, PLAY_CONTINUE);
  Frame();
  EXPECT_EQ(game_->PlayPhase, PLAY_GAMEOVER);
  EXPECT_EQ(game_->PhaseCounter, 0);

  StartCountdown(3);
  Frame();
  Press('X');  // 4 on the press frame, then up to the next digit at 126
  EXPECT_EQ(game_->PhaseCounter, 128);
  PressJoy(1);  // player 2's button 2 too
  EXPECT_EQ(game_->PhaseCounter, 254);

  // No credit: straight to the game over.
  StartCountdown(0);
  Frame();
  EXPECT_EQ(game_->PlayPhase, PLAY_GAMEOVER);
}

TEST_F(ContinueFrames, ContinueMenusTakeACreditAndAcceptAfter480Frames) {
  StartCountdown(3);
  game_->Players[0].Character = 2;
  game_->Players[0].Score = 1230;
  Press('Z');
  EXPECT_EQ(game_->Players[0].State, PLAYER_CONTINUE_CHARACTER);
  EXPECT_EQ(game_->Credits, 2);
  EXPECT_EQ(game_->PhaseCounter, 0);  // the countdown waits while a player chooses
  Frames(478);
  EXPECT_EQ(game_->Players[0].State, PLAYER_CONTINUE_CHARACTER);
  Frame();
  EXPECT_EQ(game_->Players[0].State, PLAYER_CONTINUE_TYPE);
  Frames(480);
  EXPECT_EQ(game_->Players[0].State, PLAYER_ENTER);
  EXPECT_EQ(game_->Players[0].Score, 1231);
  EXPECT_EQ(game_->Players[0].Character, 2);
  Frame();
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  // The score's last digit stops at 9.
  StartCountdown(3);
  game_->Players[1].Score = 79;
  PressJoy(0);
  PressJoy(0);
  PressJoy(0);
  EXPECT_EQ(game_->Players[1].State, PLAYER_ENTER);
  EXPECT_EQ(game_->Players[1].Score, 79);
  // A score held at the 32-bit limit stays there rather than wrapping.
  StartCountdown(3);
  game_->Players[1].Score = INT32_MAX;
  PressJoy(0);
  PressJoy(0);
  PressJoy(0);
  EXPECT_EQ(game_->Players[1].State, PLAYER_ENTER);
  EXPECT_EQ(game_->Players[1].Score, INT32_MAX);
}

TEST_F(ContinueFrames, GameOverReturnsToTheTitleAt241AndTheEndingAt401) {
  struct Case {
    int credits, stockAfter;
  };
  for (const Case c : {Case{0, 5}, Case{2, 4}}) {
    StartCountdown(c.credits);
    g_CreditStock = 4;
    game_->PlayPhase = PLAY_GAMEOVER;
    int frames = 0, result = STATE_PLAY;
    while (result == STATE_PLAY && frames < 1000) {
      result = Frame();
      ++frames;
    }
    EXPECT_EQ(result, STATE_TITLE);
    EXPECT_EQ(frames, 241);
    EXPECT_EQ(g_CreditStock, c.stockAfter);
  }
  StartCountdown(1);
  game_->PlayPhase = PLAY_GAMEOVER;
  game_->PhaseCounter = 400;
  EXPECT_EQ(Frame(), STATE_ENDING);
}

TEST_F(GameFrames, SelectSkipsTheJoinedPlayersCharacter) {
  StartLive();
  Frame();
  // Player 2 joins on player 1's character and is moved on to the next.
  PressJoy(0);
  Player& p0 = game_->Players[0];
  Player& p1 = game_->Players[1];
  ASSERT_EQ(p1.State, PLAYER_SELECT_CHARACTER);
  EXPECT_EQ(p1.Character, 1);
  JoyAxis(0, -32768);
  Frame();
  JoyAxis(0, 0);
  Frame();
  EXPECT_EQ(p1.Character, 3);  // 0 is taken
  for (int expected : {1, 2, 0}) {
    Press(win::VK_RIGHT);
    EXPECT_EQ(p0.Character, expected);
  }
  // Player 1 leaves: its character no longer blocks.
  Press('X');
  EXPECT_EQ(p0.State, PLAYER_ABSENT);
  JoyAxis(0, 32767);
  Frame();
  JoyAxis(0, 0);
  Frame();
  EXPECT_EQ(p1.Character, 0);
  // The other leaves too: back to the title (player 1's pass sees both absent the frame after).
  JoyButton(1, true);
  EXPECT_EQ(Frame(), STATE_PLAY);
  JoyButton(1, false);
  EXPECT_EQ(Frame(), STATE_TITLE);
  // Player 2 leaving first: player 1 leaving ends it in the same frame, in player 2's pass.
  StartLive();
  Frame();
  PressJoy(0);
  JoyButton(1, true);
  EXPECT_EQ(Frame(), STATE_PLAY);
  JoyButton(1, false);
  Key('X', true);
  EXPECT_EQ(Frame(), STATE_TITLE);
  Key('X', false);
}

TEST_F(GameFrames, TypeCardFlipsAtSixAndAcceptsAtRest) {
  StartLive();
  Frame();
  Press('Z');
  Player& p = game_->Players[0];
  ASSERT_EQ(p.State, PLAYER_SELECT_TYPE);
  EXPECT_EQ(p.Type, 1);
  Key(win::VK_RIGHT, true);
  Frame();  // counter 1
  Key(win::VK_RIGHT, false);
  for (int counter = 2; counter <= 5; ++counter) Frame();
  EXPECT_EQ(p.Type, 1);
  Frame();
  EXPECT_EQ(p.AnimCounter, 6);
  EXPECT_EQ(p.Type, 0);
  Press('Z');  // counter 7 and 8: not at rest
  EXPECT_EQ(p.State, PLAYER_SELECT_TYPE);
  Frame();
  EXPECT_EQ(p.AnimCounter, 12);
  Press('X');
  EXPECT_EQ(p.State, PLAYER_SELECT_CHARACTER);
  Press('Z');
  Press('Z');
  EXPECT_EQ(p.State, PLAYER_READY);
  EXPECT_EQ(p.Type, 1);
}

TEST_F(GameFrames, CountdownStartsTheStageAndEnterRecords) {
  StartLive(1, 2, 0);
  Frame();
  Press('Z');
  Press('Z');
  ASSERT_EQ(game_->Players[0].State, PLAYER_READY);
  // Once the countdown runs, an absent player can no longer join.
  PressJoy(0);
  EXPECT_EQ(game_->Players[1].State, PLAYER_ABSENT);
  Key(win::VK_RETURN, true);
  int frames = 0;
  while (game_->PlayPhase == PLAY_SELECT && frames < 100) {
    Frame();
    ++frames;
  }
  Key(win::VK_RETURN, false);
  EXPECT_EQ(frames, 46);  // 49 frames after the player was ready
  EXPECT_EQ(game_->PlayPhase, PLAY_MAIN);
  EXPECT_EQ(game_->Stage, 0);
  EXPECT_EQ(game_->Players[0].State, PLAYER_ENTER);
  EXPECT_EQ(game_->Players[0].Joined, 1);
  EXPECT_EQ(game_->Players[1].State, PLAYER_OUT);
  EXPECT_EQ(game_->Players[1].Joined, 0);
  EXPECT_EQ(g_pInput->Recording(), 1);
  // The stage opens with its title.
  Frames(3);
  EXPECT_EQ(game_->TextSprites[0].State, 1);
  EXPECT_EQ(game_->TextSprites[6].Cell, '1' + 800);
}

TEST_F(GameFrames, LettersAreCutTo32AndDroppedWhenNoneIsFree) {
  StartPlaying();
  game_->PutText(0, 100, 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", 10);
  int used = 0;
  for (const TextSprite& s : game_->TextSprites) used += s.State != 0;
  EXPECT_EQ(used, 32);
  EXPECT_EQ(game_->TextSprites[31].X, 26 * 31);
  game_->PutText(0, 0, 3, "XYZ", 10);
  EXPECT_EQ(game_->TextSprites[0].Cell, 'A' + 800);
  // Spiral in (60 frames for the first letter), hold, fall below 480.
  for (int i = 0; i < 60; ++i) game_->DrawText();
  EXPECT_EQ(game_->TextSprites[0].State, 2);
  EXPECT_EQ(game_->TextSprites[1].State, 2);  // later letters start further on
  for (int i = 0; i < 11; ++i) game_->DrawText();
  EXPECT_EQ(game_->TextSprites[0].State, 3);
  for (int i = 0; i < 40; ++i) game_->DrawText();
  EXPECT_EQ(game_->TextSprites[0].State, 0);
}

TEST_F(GameFrames, FadeMovesEveryOtherFrameAndStopsAtItsEnd) {
  StartPlaying();
  game_->FadeIn();
  for (int i = 0; i < 12; ++i) game_->Frame(STATE_PLAY);
  EXPECT_EQ(game_->FadeLevel, 6);
  EXPECT_EQ(game_->FadeStep, 1);
  Frames(2);
  EXPECT_EQ(game_->FadeStep, 0);
  EXPECT_EQ(game_->FadeLevel, 6);
  game_->FadeOut();
  Frames(14);
  EXPECT_EQ(game_->FadeStep, 0);
  EXPECT_EQ(game_->FadeLevel, 0);
}

}  // namespace
}  // namespace vntr2_test

namespace vntr2_test {
namespace {

// The picture hashes of a trace, one per frame.
std::vector<std::string> Hashes(const std::string& trace) {
  std::vector<std::string> hashes;
  std::istringstream lines(trace);
  std::string frame, time, hash;
  while (lines >> frame >> time >> hash) hashes.push_back(hash);
  return hashes;
}

TEST_F(ShellTest, AttractDemoRunsGiveIdenticalTraces) {
  ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
  // The idle title starts the demo after 684 frames; then 900 frames of replayed play.
  std::string first, second;
  ASSERT_EQ(Run("", 1600, &first), 0);
  ASSERT_EQ(Run("", 1600, &second), 0);
  EXPECT_EQ(first, second);
  const std::vector<std::string> hashes = Hashes(first);
  ASSERT_GE(hashes.size(), 1600u);
  std::set<std::string> demoFrames(hashes.begin() + 700, hashes.begin() + 1600);
  EXPECT_GT(demoFrames.size(), 800u);  // the demo moves every frame
}

}  // namespace
}  // namespace vntr2_test
