// Tests of the stage loading: which voices go into which sound slots, and which music starts in
// each music mode, on the program's headless screen and sound device.
#include <algorithm>
#include <string>

#include "gamelib/bgm_player.h"
#include "platform/mm/mci.h"
#include "vntr2/tests/game_fixture.h"

namespace vntr2_test {
namespace {

class StageLoaderTest : public GameFrames {
 protected:
  // The sample bytes of a sound slot.
  std::string SlotSound(int slot) {
    ds::IDirectSoundBuffer* buffer = game_->SlotBuffer(slot);
    if (!buffer) return {};
    void *p1 = nullptr, *p2 = nullptr;
    ds::DWORD n1 = 0, n2 = 0;
    EXPECT_EQ(buffer->Lock(0, 0, &p1, &n1, &p2, &n2, ds::DSBLOCK_ENTIREBUFFER), ds::DS_OK);
    std::string bytes(static_cast<const char*>(p1), n1);
    buffer->Unlock(p1, n1, p2, n2);
    return bytes;
  }
  // The MIDI file the sequencer opened last, or "" when none.
  static std::string OpenedTune() {
    std::string last;
    for (const std::string& line : hako::mci::Log())
      if (line.rfind("open sequencer ", 0) == 0) last = line.substr(15);
    return last;
  }
};

TEST_F(StageLoaderTest, StageVoicesFillTheirSlotsAndTheOthersKeepTheDefaultSound) {
  game_->LoadStage(2);
  const std::string fallback = SlotSound(55);
  ASSERT_FALSE(fallback.empty());
  for (int slot = 40; slot <= 43; ++slot) EXPECT_NE(SlotSound(slot), fallback) << slot;
  for (int slot = 44; slot <= 49; ++slot) EXPECT_EQ(SlotSound(slot), fallback) << slot;
  EXPECT_NE(SlotSound(40), SlotSound(41));

  // Stage 1 replaces only 40 and 41: stage 3's voices in 42 and 43 are gone.
  game_->LoadStage(0);
  EXPECT_NE(SlotSound(40), fallback);
  EXPECT_NE(SlotSound(41), fallback);
  for (int slot : {42, 43, 44, 49, 55, 59}) EXPECT_EQ(SlotSound(slot), fallback) << slot;

  // Stage 6 is the only one with voices in 55..59.
  game_->LoadStage(5);
  for (int slot : {49, 55, 59}) EXPECT_NE(SlotSound(slot), fallback) << slot;
}

TEST_F(StageLoaderTest, MusicByStageInTheStreamAndMidiModes) {
  struct Case {
    int stage;
    int streamTune, streamFollower;
    const char* midi;
  };
  const Case cases[] = {
      {0, 13, 3, "midi\\vn2bgm03.mid"},
      {1, 14, 4, "midi\\vn2bgm05.mid"},
      {2, 15, 5, "midi\\vn2bgm06.mid"},
      {3, 6, -1, "midi\\vn2bgm07.mid"},
      {4, 17, 7, "midi\\vn2bgm08.mid"},
      {5, 16, -1, "midi\\vn2bgm09.mid"},
      {STAGE_SELECT, 22, 2, "midi\\vn2bgm22.mid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    g_pBgm->SetMode(BGM_STREAM);
    game_->LoadStage(c.stage);
    {
      std::lock_guard<std::mutex> lock(g_StreamState.lock);
      EXPECT_EQ(g_StreamState.cursor.tune, c.streamTune);
      EXPECT_EQ(g_StreamState.cursor.queued, c.streamFollower);
    }
    g_pBgm->SetMode(BGM_MIDI);
    hako::mci::ClearLog();
    game_->LoadStage(c.stage);
    EXPECT_EQ(OpenedTune(), c.midi);
  }
}

TEST_F(StageLoaderTest, LoadingEmptiesThePlayStateAndResetsTheScript) {
  StartPlaying(2);
  game_->ScriptIndex = 40;
  game_->ScriptFrames = 9;
  game_->ScriptWait = -5;
  game_->AllInvulnerable = 1;
  game_->BossGaugeOn = 1;
  game_->StageEvents[3] = StageEvent{5002, 1, 1, 3000, 6, 4, 2, 50, 100};
  game_->CreateEnemy(300 * 1024, 200 * 1024, 83, 0, 0, -1, 3);
  game_->CreateEnemyBullet(300 * 1024, 200 * 1024, 1000, 101, 1, 0.0, 0.0);
  game_->Players[0].StageBonus = 0;
  game_->LoadStage(1);
  EXPECT_EQ(game_->ScriptIndex, 0);
  EXPECT_EQ(game_->ScriptFrames, 0);
  EXPECT_EQ(game_->ScriptWait, 0);
  EXPECT_EQ(game_->AllInvulnerable, 0);
  EXPECT_EQ(game_->BossGaugeOn, 0);
  EXPECT_EQ(game_->StageEvents[3].Command, 0);
  for (const Enemy& e : game_->Enemies) EXPECT_EQ(e.Type, 0);
  for (const EnemyBullet& b : game_->EnemyBullets) EXPECT_EQ(b.Type, 0);
  EXPECT_EQ(game_->Players[0].StageBonus, 2);
}

}  // namespace
}  // namespace vntr2_test

namespace vntr2_test {
namespace {

// The pixels of a picture slot's first 640 x 480.
std::string SlotPixels(int slot) {
  dd::IDirectDrawSurface3* surface = g_pScreen->GetSlotSurface(slot);
  if (!surface) return {};
  dd::DDSURFACEDESC desc;
  EXPECT_EQ(surface->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
  std::string pixels;
  const auto* rows = static_cast<const char*>(desc.lpSurface);
  for (unsigned y = 0; y < std::min(480u, static_cast<unsigned>(desc.dwHeight)); ++y)
    pixels.append(rows + y * desc.lPitch, std::min(640u, static_cast<unsigned>(desc.dwWidth)));
  surface->Unlock(nullptr);
  return pixels;
}

TEST_F(StageLoaderTest, TheBossCommandCopiesTheBossPictureOverTheEnemyPictureAndPlacesTheBoss) {
  StartPlaying(1);
  const std::string enemies = SlotPixels(3), boss = SlotPixels(10);
  ASSERT_EQ(boss.size(), 640u * 480u);
  ASSERT_NE(enemies, boss);
  game_->PutStage(1500001, 480, -160);
  EXPECT_EQ(SlotPixels(3), boss);
  EXPECT_EQ(game_->BgPhase, 4);
  EXPECT_EQ(game_->BossGaugeOn, 1);
  int at = -1;
  for (int slot = 0; slot < ENEMY_COUNT; ++slot)
    if (game_->Enemies[slot].Type == 201) at = slot;
  EXPECT_GT(at, 360);
  // With every slot from 361 on busy, the boss is placed lower down.
  game_->LoadStage(0);
  for (int slot = 361; slot < ENEMY_COUNT; ++slot)
    game_->CreateEnemy(300 * 1024, 200 * 1024, 83, 0, 0, 360, -1);
  game_->PutStage(1500001, 480, -160);
  at = -1;
  for (int slot = 0; slot < ENEMY_COUNT; ++slot)
    if (game_->Enemies[slot].Type == 201) at = slot;
  EXPECT_GE(at, 0);
  EXPECT_LT(at, 361);
}

}  // namespace
}  // namespace vntr2_test

namespace vntr2_test {
namespace {

// Every command of every stage on the real scene, followed by frames of play: nothing is written
// out of bounds, and the pool and event records stay consistent.
TEST_F(StageLoaderTest, EveryCommandRunsOnTheSceneOfEveryStage) {
  const int commands[] = {
      81,      96,      101,     106,     109,     114,     117,     124,    126,    127,    129,     135,
      141,     144,     146,     147,     149,     150,     152,     157,    162,    170,    176,     177,
      180,     191,     192,     196,     197,     199,     251,     252,    25001,  190000, 290002,  290003,
      290004,  290005,  400001,  400002,  400003,  600001,  600002,  600003, 600005, 600018, 1399999, 1400000,
      1400001, 1500001, 1500002, 1500003, 1500004, 1500005, 1500006, 1500016};
  for (int stage = 0; stage < 6; ++stage) {
    SCOPED_TRACE(stage);
    StartPlaying(3);
    game_->Stage = stage;
    game_->LoadStage(stage);
    game_->LoadBackground(stage);
    game_->Rank = 300000;
    for (int command : commands) game_->PutStage(command, 300, 200);
    for (int command = 5001; command <= 5038; ++command) game_->PutStage(command, 300, 200);
    game_->ScriptWait = 0;
    EXPECT_EQ(Frames(120), STATE_PLAY);
    for (const StageEvent& e : game_->StageEvents) {
      if (e.Command != 0) {
        EXPECT_GE(e.Total, 0);
      }
    }
  }
}

}  // namespace
}  // namespace vntr2_test
