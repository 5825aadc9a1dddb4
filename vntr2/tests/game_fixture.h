// Test fixture of the game scene: the whole program started headless in the stand-in tree (a
// joystick for player 2), the game scene then driven frame by frame with keys and stick events.
#pragma once
#include <gtest/gtest.h>

#include "gamelib/input_device.h"
#include "platform/core/input.h"
#include "platform/testing/feed_input.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "standin/vntr2_tree.h"
#include "vntr2/game_scene.h"
#include "vntr2/tests/shell_fixture.h"
#include "vntr2/title_scene.h"
#include "vntr2/vntr2.h"

namespace vntr2_test {

class GameFrames : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
    hako::input::Event plug;
    plug.kind = hako::input::Event::Kind::JoyPlug;
    plug.joystick = 0;
    hako::input::Feed(plug);
    ASSERT_EQ(StartProgram(nullptr, win::SW_SHOWDEFAULT), 0);
    game_ = g_pGameScene;
    SRand(1);
  }
  void TearDown() override {
    EndProgram(0);
    ShellTest::TearDown();
  }

  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  static void JoyButton(int button, bool down) { hako::testing::FeedJoyButton(button, down); }
  static void JoyAxis(int axis, int value) { hako::testing::FeedJoyAxis(axis, value); }

  // A live game started as the shell starts it, at the character select.
  void StartLive(int difficulty = 1, int lives = 2, int stage = 0, int chooser = 0) {
    g_GameState = STATE_PLAY;
    game_->Difficulty = difficulty;
    game_->StartLives = lives;
    game_->StartStage = stage;
    game_->StartGame(chooser);
  }
  // A live game in play on stage 0 with player 0 only, as after the character select.
  void StartPlaying(int difficulty = 1) {
    StartLive(difficulty);
    game_->Stage = 0;
    game_->LoadStage(0);
    game_->LoadBackground(0);
    game_->PlayPhase = PLAY_MAIN;
    game_->InitPlayer(0, 0, 0);
    game_->Players[0].Joined = 1;
    game_->Players[1].State = PLAYER_OUT;
  }
  int Frame() { return game_->Frame(g_GameState == STATE_DEMO ? STATE_DEMO : STATE_PLAY); }
  // Runs n frames while the result is STATE_PLAY; returns the last result.
  int Frames(int n) {
    int result = STATE_PLAY;
    for (int i = 0; i < n && result == STATE_PLAY; ++i) result = Frame();
    return result;
  }
  // A key held for one frame, then released for one frame; returns the first frame's result.
  int Press(int vk) {
    Key(vk, true);
    const int result = Frame();
    Key(vk, false);
    Frame();
    return result;
  }
  int PressJoy(int button) {
    JoyButton(button, true);
    const int result = Frame();
    JoyButton(button, false);
    Frame();
    return result;
  }

  CGameScene* game_ = nullptr;
};

}  // namespace vntr2_test
