// Test fixture of the title scene: a headless screen with the stand-in title pictures, the input
// device (a joystick for player 2), the music player and one title scene driven frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "gamelib/qorm_dd.h"
#include "gamelib/sound_player.h"
#include "gamelib/tests/screen_fixture.h"
#include "platform/dsound/device.h"
#include "platform/testing/feed_input.h"
#include "platform/win/keys.h"
#include "standin/vntr2_tree.h"
#include "vntr2/title_scene.h"
#include "vntr2/title_tables.h"
#include "vntr2/vntr2.h"

namespace vntr2_test {

class TitleTest : public gamelib_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ResetSound();
    for (const char* name : {"default.bmp", "titledef.bmp", "title2nd.bmp", "rankfram.bmp"})
      WritePicture(name, hako::standin::MakeVntr2Picture(name));
    // Player 2's stick: present before the input device calibrates.
    hako::input::Event plug;
    plug.kind = hako::input::Event::Kind::JoyPlug;
    plug.joystick = 0;
    hako::input::Feed(plug);
    g_BgmLevel = 8;
    g_SeLevel = 8;
    g_CreditStock = 4;
    g_ExtraUnlock = 0;
    g_BltWait = 0;
    window_ = MakeWindow();
    screen_ = std::make_unique<QormDD>();
    ASSERT_EQ(screen_->Init(window_, QORMDD_640x480_WINDOW, 0), 1);
    g_pScreen = screen_.get();
    input_ = std::make_unique<CInputDevice>();
    g_pInput = input_.get();
    bgm_ = std::make_unique<CBgmPlayer>(window_);
    bgm_->SetMode(BGM_STREAM);
    g_pBgm = bgm_.get();
    MakeScene();
  }
  void TearDown() override {
    scene_.reset();
    g_pBgm = nullptr;
    bgm_.reset();
    g_pInput = nullptr;
    input_.reset();
    g_pScreen = nullptr;
    screen_.reset();
    ResetSound();
    ScreenTest::TearDown();
  }
  static void ResetSound() {
    for (auto& slot : SoundBufferTable) {
      if (slot) slot->Release();
      slot = nullptr;
    }
    if (g_pDirectSound) g_pDirectSound->Release();
    g_pDirectSound = nullptr;
    g_DirectSoundCreated = 0;
    hako::audio::ResetForTests();
  }
  // A new title object, as the shell makes it at start-up.
  void MakeScene() {
    scene_.reset();
    scene_ = std::make_unique<CTitleScene>(screen_.get());
    scene_->CSoundPlayer::Init(window_);
  }

  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  // Player 2's stick: button 0..2, or a direction by its axes.
  static void JoyButton(int button, bool down) { hako::testing::FeedJoyButton(button, down); }
  static void JoyAxis(int axis, int value) { hako::testing::FeedJoyAxis(axis, value); }

  int Frame() { return scene_->Frame(); }
  // Runs frames until the result is not STATE_TITLE or n frames ran; returns the last result.
  int Frames(int n) {
    int result = STATE_TITLE;
    for (int i = 0; i < n && result == STATE_TITLE; ++i) result = Frame();
    return result;
  }
  // A fresh press of a key of player 1 for one frame.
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
  int MoveJoy(int axis, int value) {
    JoyAxis(axis, value);
    const int result = Frame();
    JoyAxis(axis, 0);
    Frame();
    return result;
  }

  // From the intro to the menu by a skip (the menu then reacts at once).
  void SkipToMenu() {
    Press('Z');
    ASSERT_EQ(scene_->TitlePhase, TITLE_MENU);
  }
  // From the menu to a page: moves the cursor to item, chooses it and waits out the fade.
  void ChooseMenuItem(int item) {
    while (scene_->MenuItem != item || scene_->MenuScrollSpeed != 0) {
      if (scene_->MenuScrollSpeed == 0) Key(win::VK_DOWN, true);
      Frame();
      Key(win::VK_DOWN, false);
    }
    Press('Z');
    ASSERT_EQ(scene_->TitlePhase, TITLE_DECIDE);
  }

  std::string ReadWork(const std::string& name) { return ReadFile(work_ + "/" + name); }

  win::HWND window_ = nullptr;
  std::unique_ptr<QormDD> screen_;
  std::unique_ptr<CInputDevice> input_;
  std::unique_ptr<CBgmPlayer> bgm_;
  std::unique_ptr<CTitleScene> scene_;
};

}  // namespace vntr2_test
