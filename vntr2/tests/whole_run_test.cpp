// Whole runs through the program shell: a scripted game from the character select through all six
// stages, their bosses and the ending to the name entry, and the attract demos of both stages,
// each run twice with identical traces.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ddraw/ddraw.h"
#include "vntr2/ending_scene.h"
#include "vntr2/stage_scripts.h"
#include "vntr2/tests/game_fixture.h"

namespace vntr2_test {
namespace {

class WholeRun : public GameFrames {
 protected:
  // Ends the program and starts it again on a fresh platform, as a second run of the program.
  void Restart() {
    EndProgram(0);
    ResetPlatform();
    SRand(1);
    ASSERT_EQ(StartProgram(nullptr, win::SW_SHOWDEFAULT), 0);
    game_ = g_pGameScene;
    trace_.clear();
  }
  // One frame of the shell, its shown picture and palette added to the trace (a 64-bit mix of the
  // library's hash of each row, so that long runs stay quick under the sanitizers on a slow machine).
  void Step() {
    RunFrame();
    TraceShownFrame();
  }
  void TraceShownFrame() {
    dd::IDirectDrawSurface3* primary = g_pScreen->GetPrimary();
    dd::DDSURFACEDESC desc;
    ASSERT_EQ(primary->Lock(nullptr, &desc, dd::DDLOCK_WAIT, nullptr), dd::DD_OK);
    std::uint64_t h = 1469598103934665603ull;
    const auto* rows = static_cast<const std::uint8_t*>(desc.lpSurface);
    for (unsigned y = 0; y < desc.dwHeight; ++y) {
      const std::string_view row(
          reinterpret_cast<const char*>(rows) + static_cast<std::size_t>(y) * desc.lPitch, desc.dwWidth);
      h = (h ^ std::hash<std::string_view>{}(row)) * 1099511628211ull;
    }
    primary->Unlock(nullptr);
    const win::PALETTEENTRY* palette = g_pScreen->GetPaletteCopy();
    for (int i = 0; i < 256; ++i)
      h = (h ^ (palette[i].peRed | palette[i].peGreen << 8 | palette[i].peBlue << 16)) * 1099511628211ull;
    trace_ += std::to_string(h) + "\n";
  }
  template <typename Done>
  int RunUntil(Done done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      Step();
      ++n;
    }
    return n;
  }
  std::string trace_;

  struct GameRecord {
    int stageFrames[6] = {0, -1, -1, -1, -1, -1};  // frame each stage started
    int endingFrame = -1;                          // frame the ending started
    int titleFrame = -1;                           // frame the ending handed back to the title
    int bossesMet = 0;                             // stage bosses placed
    int mostEvents = 0;                            // the most event records busy at once
    int clears = 0;                                // stage-clear sequences started
    int busyAtClear = 0;                           // other event records still busy when a clear started
    int killed = 0;                                // formation members shot down
    int scoreAtEnding = 0;
    int finalScore = 0;
  };

  // A game at difficulty 2 by player 0, who fires throughout, cannot be hit and faces bosses of
  // at most 1500 hit points in each form, from the select screen to the name entry.
  GameRecord PlayThrough() {
    GameRecord r;
    g_GameState = STATE_PLAY;
    game_->Difficulty = 2;
    game_->StartLives = 3;
    game_->StartStage = 0;
    game_->StartGame(0);
    for (int i = 0; i < 2; ++i) {
      Key('Z', true);
      Step();
      Key('Z', false);
      Step();
    }
    RunUntil([&] { return game_->PlayPhase == PLAY_MAIN; }, 200);
    Key('Z', true);
    int lastBoss = -1;
    bool wasClearing = false;
    for (int frame = 0; frame < 80000 && g_GameState == STATE_PLAY; ++frame) {
      game_->Players[0].Invulnerable = 8;
      for (Enemy& e : game_->Enemies) {
        if (e.Type == 0 || !(e.Flags & EF_BOSS)) continue;
        if (e.Hp > 1500) e.Hp = e.MaxHp = 1500;
        const bool stageBoss = e.Type == 201 || e.Type == 210 || e.Type == 220 || e.Type == 230 ||
                               e.Type == 240 || e.Type == 254;
        if (stageBoss && e.Type != lastBoss) {
          lastBoss = e.Type;
          ++r.bossesMet;
        }
      }
      Step();
      const int stage = game_->Stage;
      if (stage >= 0 && stage < 6 && r.stageFrames[stage] < 0) r.stageFrames[stage] = frame;
      int busy = 0;
      bool clearing = false;
      for (const StageEvent& ev : game_->StageEvents) {
        busy += ev.Command != 0;
        clearing = clearing || ev.Command == 1400002;
      }
      r.mostEvents = std::max(r.mostEvents, busy);
      if (clearing && !wasClearing) {
        ++r.clears;
        r.busyAtClear += busy - 1;
      }
      wasClearing = clearing;
    }
    Key('Z', false);
    if (g_GameState != STATE_ENDING) return r;
    r.endingFrame = r.stageFrames[5] >= 0 ? 1 : 0;
    r.scoreAtEnding = game_->Players[0].Score;
    RunUntil([] { return g_GameState != STATE_ENDING; }, 10000);
    r.titleFrame = g_GameState == STATE_TITLE ? 1 : 0;
    r.finalScore = game_->Players[0].Score;
    return r;
  }

  struct DemoRecord {
    int frames = 0;
    int lastEntry = 0;    // the script entry the demo reached
    int enemiesSeen = 0;  // the most enemy slots busy at once
  };
  // The attract demo of a stage as the title starts it, to its end.
  DemoRecord PlayDemo(int demo) {
    DemoRecord r;
    g_GameState = STATE_DEMO;
    game_->Difficulty = 1;
    game_->StartLives = 4;
    game_->StartStage = demo;
    game_->StartGame(STATE_DEMO);
    while (g_GameState == STATE_DEMO && r.frames < 5000) {
      Step();
      ++r.frames;
      r.lastEntry = std::max(r.lastEntry, game_->ScriptIndex);
      int busy = 0;
      for (const Enemy& e : game_->Enemies) busy += e.Type != 0;
      r.enemiesSeen = std::max(r.enemiesSeen, busy);
    }
    return r;
  }
};

// Random play: both players' keys drawn from a seeded generator of the test's own.
class Soak : public WholeRun {
 protected:
  std::uint32_t seed_ = 12345;
  int Draw(int m) {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>((seed_ >> 16) % static_cast<std::uint32_t>(m));
  }
  static constexpr int kKeys[] = {win::VK_LEFT, win::VK_RIGHT, win::VK_UP, win::VK_DOWN, 'Z', 'X', 'C'};
  void RandomKeys() {
    static constexpr int kOdds[] = {3, 3, 3, 3, 2, 40, 60};  // fire often, bomb and special seldom
    for (int k = 0; k < 7; ++k) Key(kKeys[k], Draw(kOdds[k]) == 0);
  }
  // Every live record keeps its links inside their pools; returns a description of the first
  // that does not.
  std::string PoolFault() const {
    for (int i = 0; i < ENEMY_COUNT; ++i) {
      const Enemy& e = game_->Enemies[i];
      if (e.Type == 0) continue;
      if (e.Event < -1 || e.Event >= STAGE_EVENT_COUNT) return "enemy " + std::to_string(i) + " event";
      if (e.Parent < -1 || e.Parent >= ENEMY_COUNT) return "enemy " + std::to_string(i) + " parent";
      if (e.Child < -1 || e.Child >= ENEMY_COUNT) return "enemy " + std::to_string(i) + " child";
    }
    if (game_->Stage >= 0 && game_->Stage < 6 &&
        (game_->ScriptIndex < 0 || game_->ScriptIndex > kStageScriptLengths[game_->Stage]))
      return "script index";
    for (const StageEvent& ev : game_->StageEvents)
      if (ev.Command != 0 && (ev.Total < 0 || ev.Gone < 0 || ev.Gone >= ev.Total)) return "event count";
    return {};
  }
  struct SoakRecord {
    int frames = 0, games = 0, bosses = 0;
    int stagesSeen = 0;  // bit per stage
    std::string fault;
  };
  // Games started in turn on each of the six stages at rotating difficulties, played with random
  // keys; every other game its player cannot be hit, so that it reaches the bosses and clears.
  SoakRecord Play(int frames) {
    SoakRecord r;
    const int perGame = frames / 12;
    while (r.frames < frames && r.fault.empty()) {
      const int stage = r.games % 6;
      const bool shielded = (r.games / 6 + r.games) % 2 == 0;  // each stage once either way
      g_GameState = STATE_PLAY;
      game_->Difficulty = r.games % 4;
      game_->StartLives = 3;
      game_->StartStage = stage;
      game_->StartGame(0);
      ++r.games;
      for (int i = 0; i < perGame && r.frames < frames; ++i, ++r.frames) {
        if (g_GameState != STATE_PLAY) break;
        if (game_->PlayPhase == PLAY_SELECT || i % 8 == 0) RandomKeys();
        if (shielded) game_->Players[0].Invulnerable = game_->Players[1].Invulnerable = 8;
        RunFrame();
        if (r.frames % 16 == 0) TraceShownFrame();
        if (game_->Stage >= 0 && game_->Stage < 6) r.stagesSeen |= 1 << game_->Stage;
        for (const Enemy& e : game_->Enemies) r.bosses += e.Type != 0 && (e.Flags & EF_BOSS) && e.Age == 1;
        r.fault = PoolFault();
        if (!r.fault.empty()) break;
      }
      for (const int k : kKeys) Key(k, false);
    }
    return r;
  }
};

// 100,000 frames of random play (fewer under the sanitizers), twice: no crash, no link outside
// its pool, and the same trace.
TEST_F(Soak, RandomPlayAcrossAllStagesStaysInsideItsPoolsAndRepeats) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
  constexpr int kFrames = 12000;
#else
  constexpr int kFrames = 100000;
#endif
  // Both runs start without a ranking file: the first run's save would carry its hidden credit
  // stock into the second.
  std::remove((work_ + "/vntr2.sco").c_str());
  Restart();
  const SoakRecord first = Play(kFrames);
  const std::string trace1 = trace_;
  EXPECT_EQ(first.fault, "");
  EXPECT_EQ(first.frames, kFrames);
  EXPECT_EQ(first.stagesSeen, 63);
  if (kFrames >= 100000) {
    EXPECT_GT(first.bosses, 3);  // the shielded games reach their bosses
  }
  std::remove((work_ + "/vntr2.sco").c_str());
  Restart();
  seed_ = 12345;
  const SoakRecord second = Play(kFrames);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.games, first.games);
  EXPECT_TRUE(trace_ == trace1);
}

TEST_F(WholeRun, TheAttractDemosPlayTheirStageScriptsAndRepeatFrameForFrame) {
  for (int demo : {0, 1}) {
    SCOPED_TRACE(demo);
    Restart();
    const DemoRecord first = PlayDemo(demo);
    const std::string trace1 = trace_;
    // 2400 frames from the demo's first entry and the one that ends it, deep into the script,
    // with enemies on screen.
    EXPECT_EQ(first.frames, 2401);
    EXPECT_EQ(game_->Stage, demo);
    EXPECT_GT(first.lastEntry, 30);
    EXPECT_GT(first.enemiesSeen, 20);
    Restart();
    const DemoRecord second = PlayDemo(demo);
    EXPECT_EQ(second.lastEntry, first.lastEntry);
    EXPECT_TRUE(trace_ == trace1);
  }
}

TEST_F(WholeRun, AGameThroughAllSixStagesAndTheEndingRepeatsFrameForFrame) {
  const GameRecord first = PlayThrough();
  const std::string trace1 = trace_;
  for (int stage = 1; stage < 6; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_GT(first.stageFrames[stage], first.stageFrames[stage - 1]);
  }
  EXPECT_EQ(first.bossesMet, 6);
  // Every formation frees its record: never more than a handful busy at once, and none left when
  // a stage is cleared.
  EXPECT_LT(first.mostEvents, 12);
  EXPECT_EQ(first.clears, 6);
  EXPECT_EQ(first.busyAtClear, 0);
  ASSERT_EQ(first.endingFrame, 1);
  EXPECT_EQ(first.titleFrame, 1);
  EXPECT_EQ(g_pTitleScene->TitlePhase, TITLE_NAMEENTRY);
  // No continue at difficulty 2: the tally's bonuses and the unlock.
  EXPECT_EQ(game_->Players[0].NoContinueClear, 1);
  EXPECT_GE(first.finalScore, first.scoreAtEnding + 1800000);
  EXPECT_EQ(g_ExtraUnlock, 1);

  Restart();
  g_ExtraUnlock = 0;
  const GameRecord second = PlayThrough();
  for (int stage = 0; stage < 6; ++stage) EXPECT_EQ(second.stageFrames[stage], first.stageFrames[stage]);
  EXPECT_EQ(second.finalScore, first.finalScore);
  const std::string trace2 = trace_;
  EXPECT_GT(trace1.size(), 100000u);
  EXPECT_TRUE(trace1 == trace2);
}

}  // namespace
}  // namespace vntr2_test

namespace vntr2_test {
namespace {

// The program left alone at its title plays the demo of stage 1, then that of stage 2: two such
// headless runs give the same trace.
TEST_F(ShellTest, TwoIdleRunsThroughBothDemosGiveIdenticalTraces) {
  ASSERT_TRUE(hako::standin::WriteVntr2Tree(work_));
  std::string first, second;
  ASSERT_EQ(Run("", 6600, &first), 0);
  ASSERT_EQ(Run("", 6600, &second), 0);
  EXPECT_GE(std::count(first.begin(), first.end(), '\n'), 6600);
  EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace vntr2_test
