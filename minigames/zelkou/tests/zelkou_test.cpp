// zelkou: the settings table, whole runs in-process (identical traces, F4 mode cycling), and the
// game states, spawn schedule and scoring driven frame by frame.
#include "minigames/zelkou/zelkou.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "gamelib/sound_player.h"
#include "gamelib/tests/gamelib_reset.h"
#include "minigames/zelkou/objects.h"
#include "platform/core/profile.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/testing/feed_input.h"
#include "platform/testing/program_run.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "standin/zelkou_tree.h"

namespace {

class ZelkouTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetPlatform();
  }
  void TearDown() override {
    ResetPlatform();
    CoreTest::TearDown();
  }
  static void ResetPlatform() { gamelib_test::ResetGameLibrary(); }
  // One whole run of the program in the working folder; returns its trace.
  std::string Run(const std::string& script, int frames) {
    ResetPlatform();
    const hako::testing::ProgramRun run =
        hako::testing::RunInProcess(work_, "zelkou", script, frames, &WinMain);
    EXPECT_EQ(run.result, 0);
    return run.trace;
  }
  std::string Ini(const char* key) {
    char value[256];
    win::GetPrivateProfileString("ZELKOU", key, "<none>", value, sizeof value, ".\\zelkou.ini");
    return value;
  }
};

TEST_F(ZelkouTest, SettingsTable) {
  struct Case {
    const char* file;  // null: no file
    int mode, tables;
    std::uint32_t glow;
    const char* written;  // DISPLAYMODE in the file afterwards
  };
  const Case cases[] = {
      {nullptr, 0, 1, 0x2820000, "0"},
      {"[ZELKOU]\r\nINITIALIZE=ON\r\nDISPLAYMODE=2x\r\nLOWSPECMODE=on\r\n", 2, 1, 0x2820000, "2x"},
      {"[ZELKOU]\r\nINITIALIZE=ON\r\nDISPLAYMODE=1\r\nLOWSPECMODE=ON\r\n", 1, 0, 0x820100, "1"},
      {"[ZELKOU]\r\nINITIALIZE=ON\r\nDISPLAYMODE=7\r\n", 0, 1, 0x2820000, "7"},
      {"[ZELKOU]\r\nINITIALIZE=ON\r\nDISPLAYMODE=\r\n", 0, 1, 0x2820000, ""},
      {"[ZELKOU]\r\nINITIALIZE=on\r\nDISPLAYMODE=2\r\nLOWSPECMODE=ON\r\n", 0, 1, 0x2820000, "0"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(work_ + "/zelkou.ini");
    if (c.file) WriteFile(work_ + "/zelkou.ini", c.file);
    g_Zelkou = ZelkouGlobals{};
    ReadSettings();
    EXPECT_EQ(g_Zelkou.displayMode, c.mode) << (c.file ? c.file : "none");
    EXPECT_EQ(g_Zelkou.buildBlendTables, c.tables) << (c.file ? c.file : "none");
    EXPECT_EQ(g_Zelkou.glowFlags, c.glow) << (c.file ? c.file : "none");
    EXPECT_EQ(Ini("DISPLAYMODE"), c.written) << (c.file ? c.file : "none");
    EXPECT_EQ(Ini("INITIALIZE"), "ON");
  }
}

TEST_F(ZelkouTest, TwoRunsGiveIdenticalTracesAndF4CyclesModes) {
  ASSERT_TRUE(hako::standin::WriteZelkouTree(work_));
  const std::string script =
      "10 key down Z\n12 key up Z\n40 key down RIGHT\n60 key down Z\n75 key up Z\n"
      "100 key up RIGHT\n100 key down LEFT\n130 key down Z\n200 key up Z\n230 key up LEFT\n";
  const std::string first = Run(script, 400);
  EXPECT_EQ(g_Zelkou.state, STATE_PLAY);
  EXPECT_GT(g_Zelkou.score, 300);
  const std::string second = Run(script, 400);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 401);  // the quit message's frame too
  EXPECT_EQ(first, second);

  // F4 moves on from the mode read at start-up; the settings file keeps its value.
  WriteFile(work_ + "/zelkou.ini", "[ZELKOU]\r\nINITIALIZE=ON\r\nDISPLAYMODE=2\r\nLOWSPECMODE=ON\r\n");
  Run("5 key down F4\n6 key up F4\n", 20);
  EXPECT_EQ(g_Zelkou.displayMode, 0);
  Run("5 key down F4\n6 key up F4\n7 key down F4\n8 key up F4\n9 key down F4\n10 key up F4\n"
      "11 key down F4\n12 key up F4\n",
      30);
  EXPECT_EQ(g_Zelkou.displayMode, 0);  // 2 -> 0 -> 1 -> 2 -> 0
  EXPECT_EQ(Ini("DISPLAYMODE"), "2");
  // Escape ends the program.
  const std::string escaped = Run("5 key down ESCAPE\n", 100);
  EXPECT_LT(std::count(escaped.begin(), escaped.end(), '\n'), 10);
}

// Sets the program up as WinMain does, without its loop, so a test can step frames itself.
class ZelkouFrames : public ZelkouTest {
 protected:
  void SetUp() override {
    ZelkouTest::SetUp();
    ASSERT_TRUE(hako::standin::WriteZelkouTree(work_));
    g_Zelkou = ZelkouGlobals{};
    input_ = std::make_unique<CTwinStickInput>();
    g_Zelkou.input = input_.get();
    ASSERT_EQ(CreateMainWindow(nullptr), 1);
    g_Zelkou.buildBlendTables = 0;
    g_Zelkou.screen = new Rime256(Rime256Edition::Current, g_Zelkou.window, 0x3224);
    g_Zelkou.screen->InitDIB("zelkou_default.bmp", 1, 0, 255);
    g_Zelkou.screen->SetFont(1, 0, 0, 8, 8);
    g_Zelkou.sound = new CSoundPlayer(g_Zelkou.window);
    InitGame();
  }
  void TearDown() override {
    DeleteObjects();
    g_Zelkou.sound->Release();
    delete g_Zelkou.sound;
    delete g_Zelkou.screen;
    g_Zelkou = ZelkouGlobals{};
    input_.reset();
    ZelkouTest::TearDown();
  }
  static void Key(int vk, bool down) { hako::testing::FeedKey(vk, down); }
  void Frame() {
    g_Zelkou.input->Poll();
    StepGame();
  }
  void Press() {
    Key('Z', true);
    Frame();
    Key('Z', false);
  }
  int Objects() const {
    int n = 0;
    for (CGameObject* o : g_Zelkou.objects) n += o != nullptr;
    return n;
  }
  std::unique_ptr<CTwinStickInput> input_;
};

TEST_F(ZelkouFrames, StatesAndFreshPresses) {
  Frame();
  EXPECT_EQ(g_Zelkou.state, STATE_TITLE);
  EXPECT_EQ(g_Zelkou.T, 1);
  Press();
  EXPECT_EQ(g_Zelkou.state, STATE_PLAY);
  ASSERT_NE(g_Zelkou.player, nullptr);
  EXPECT_EQ(g_Zelkou.T, 0);
  // A hit ends play once the death sequence of 241 frames is over; score stops growing at once.
  Frame();
  g_Zelkou.player->m_State = PLAYER_HIT;
  Frame();
  const std::int32_t score = g_Zelkou.score;
  int frames = 1;
  while (g_Zelkou.state == STATE_PLAY && frames < 400) {
    if (frames == 200) Key('Z', true);  // held from play on
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 241);
  EXPECT_EQ(g_Zelkou.score, score);
  EXPECT_EQ(g_Zelkou.highScore, score);
  EXPECT_EQ(g_Zelkou.T, 0);
  // Holding the button from play does not leave game over; a fresh press does.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(g_Zelkou.state, STATE_GAMEOVER);
  Key('Z', false);
  Frame();
  Press();
  EXPECT_EQ(g_Zelkou.state, STATE_TITLE);
  // Without a press game over ends after 600 frames; the title keeps its count.
  const int titleT = g_Zelkou.T;
  Frame();
  Press();
  ASSERT_EQ(g_Zelkou.state, STATE_PLAY);
  g_Zelkou.player->m_State = PLAYER_HIT;
  for (int i = 0; i < 241; ++i) Frame();
  ASSERT_EQ(g_Zelkou.state, STATE_GAMEOVER);
  int over = 0;
  while (g_Zelkou.state == STATE_GAMEOVER && over < 700) {
    Frame();
    ++over;
  }
  EXPECT_EQ(over, 601);
  EXPECT_GT(g_Zelkou.T, 600);
  (void)titleT;
}

TEST_F(ZelkouFrames, SpawnScheduleAndDifficulty) {
  Press();
  ASSERT_EQ(g_Zelkou.state, STATE_PLAY);
  // 16,000 + T a frame with T = 3, 6, ...: the first enemy comes on the 93rd frame.
  int frame = 0;
  while (Objects() == 0 && frame < 200) {
    Frame();
    ++frame;
  }
  EXPECT_EQ(frame, 93);
  EXPECT_EQ(g_Zelkou.T, 279);
  auto* enemy = dynamic_cast<CEnemy*>(g_Zelkou.objects[0]);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->m_Type, 0);  // one type only below T 3200
  // T stops at 160,000.
  g_Zelkou.T = T_MAX - 1;
  g_Zelkou.player->m_Jump = JUMP_WALK;
  Frame();
  EXPECT_EQ(g_Zelkou.T, T_MAX);
}

TEST_F(ZelkouFrames, ScoreAndRateHoldAtTheLimit) {
  constexpr std::int32_t kMax = 2147483647;
  Press();
  Frame();
  g_Zelkou.spawn = -100000000;
  ASSERT_EQ(g_Zelkou.player->m_Jump, JUMP_WALK);
  // Walking at RATE 5, three below the limit.
  g_Zelkou.score = kMax - 3;
  g_Zelkou.rate = 5;
  Frame();
  EXPECT_EQ(g_Zelkou.score, kMax);
  EXPECT_EQ(g_Zelkou.highScore, kMax);
  // Falling past a shot with a RATE whose double passes the limit by itself.
  CPlayer& player = *g_Zelkou.player;
  g_Zelkou.score = 0;
  g_Zelkou.rate = kMax / 2 + 10;
  player.m_State = PLAYER_FALLING;
  player.m_Jump = JUMP_FALL;
  player.m_Position.y = 100 * PIXEL;
  SpawnBullet(player.m_Position.x + 19 * PIXEL, player.m_Position.y, 0, 0, 0);
  Frame();
  EXPECT_EQ(g_Zelkou.score, kMax);
  // A collected item raises RATE only to the limit.
  SpawnItem(player.m_Position.x, player.m_Position.y, 9);
  for (CGameObject* o : g_Zelkou.objects)
    if (auto* item = dynamic_cast<CRateItem*>(o)) {
      item->m_Position = player.m_Position;
      item->m_Velocity = {};
    }
  g_Zelkou.rate = kMax - 3;
  player.m_HitType[0] = HITBOX_GRAZE;
  StepObjects();
  EXPECT_EQ(g_Zelkou.rate, kMax);
}

TEST_F(ZelkouFrames, GrazeScoringItemsAndTheFullTable) {
  Press();
  Frame();
  CPlayer& player = *g_Zelkou.player;
  const std::int32_t px = player.m_Position.x, py = player.m_Position.y;
  // Walking: RATE a frame, and RATE for each frame a shot grazes.
  std::int32_t before = g_Zelkou.score;
  SpawnBullet(px + 19 * PIXEL, py, 0, 0, 0);
  g_Zelkou.spawn = -100000000;
  Frame();
  EXPECT_EQ(g_Zelkou.score - before, 2);
  // A shot closer than 3 px hits.
  SpawnBullet(px + 2 * PIXEL, py - 3 * PIXEL, 0, 0, 0);
  Frame();
  EXPECT_EQ(player.m_State, PLAYER_HIT);
  DeleteObjects();
  StartGame();
  CPlayer& p2 = *g_Zelkou.player;
  g_Zelkou.spawn = -100000000;
  // Rising: a graze turns the shot into an item by height; collecting it raises RATE.
  Key('Z', true);
  Frame();
  Frame();
  ASSERT_EQ(p2.m_State, PLAYER_RISING);
  struct Case {
    int shotY;
    int value;
  };
  for (const Case& c : {Case{44, 9}, Case{180, 0}, Case{100, 6}}) {
    for (auto& o : g_Zelkou.objects) {
      delete o;
      o = nullptr;
    }
    p2.m_Position.y = c.shotY * PIXEL;
    p2.m_Jump = JUMP_RISE;
    p2.m_HitType[0] = HITBOX_NONE;  // rising: the core is off
    SpawnBullet(p2.m_Position.x + 10 * PIXEL, c.shotY * PIXEL, 0, 0, 0);
    p2.m_State = PLAYER_RISING;
    StepObjects();
    CRateItem* item = nullptr;
    for (CGameObject* o : g_Zelkou.objects)
      if (auto* i = dynamic_cast<CRateItem*>(o)) item = i;
    ASSERT_NE(item, nullptr) << c.shotY;
    EXPECT_EQ(item->m_Value, c.value) << c.shotY;
    const std::int32_t rate = g_Zelkou.rate;
    item->m_Position = p2.m_Position;
    item->m_Velocity = {};
    p2.m_HitType[0] = HITBOX_GRAZE;  // the core, off while rising, collects
    StepObjects();
    EXPECT_EQ(g_Zelkou.rate, rate + c.value + 1) << c.shotY;
  }
  Key('Z', false);
  // With all 320 slots taken nothing more is made.
  for (int i = 0; i < 400; ++i) SpawnBullet(0, 0, 0, 0, 0);
  EXPECT_EQ(Objects(), 320);
  SpawnEnemy(0, 0, 0);
  SpawnItem(0, 0, 0);
  EXPECT_EQ(Objects(), 320);
}

}  // namespace
