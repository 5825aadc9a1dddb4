// A long headless run of seeded random play through both rounds: every frame the object, bullet,
// shot and formation records stay within their tables, the stages follow one another in order, and
// two runs from the same seed give the same trace.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qormgame/qormgame.h"
#include "qormgame/tests/play_fixture.h"

namespace qormgame_test {
namespace {

constexpr int SOAK_FRAMES = 100000;

// The kinds the game places: those with a row of their own in the kind table, and kind 41.
bool PlacedKind(int k) {
  return (k >= 1 && k <= 15) || (k >= 20 && k <= 31) || (k >= 36 && k <= 66) || (k >= 151 && k <= 155) ||
         k == 160 || k == 161 || k == 180 || k == 181 || (k >= 200 && k <= 202) || k == 205 || k == 231 ||
         (k >= 270 && k <= 273) || (k >= 290 && k <= 292) || k == 294 || k == 295;
}

// What one soak run saw.
struct SoakRun {
  std::vector<std::uint64_t> trace;  // a hash of the scene every 500 frames
  std::vector<int> stages;           // round * 10 + stage, each time a stage starts
  int games = 0;                     // games begun
  int endings = 0;                   // games that reached the ending
  int maxObjects = 0;
  std::string fault;  // the first broken invariant, with its frame
};

class SoakTest : public PlayTest {
 protected:
  // The test's own input generator, separate from the game's.
  static std::uint32_t Next(std::uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }

  // A game at the hardest level: the highest rank, the most bullets.
  void NewGame() { StartGame(3, 3 * 3 * 20000, 5); }

  // The first broken invariant of the scene, or an empty text.
  std::string CheckInvariants() const {
    int live = 0;
    for (int i = 0; i < OBJECT_SLOTS; ++i) {
      const GameObject& o = play->objects[i];
      if (o.kind == 0) continue;
      if (!PlacedKind(o.kind)) return "object " + std::to_string(i) + " kind " + std::to_string(o.kind);
      ++live;
      if (o.formation < -1 || o.formation >= FORMATION_SLOTS)
        return "object " + std::to_string(i) + " formation";
      // A member's formation is still running or showing its bonus.
      if (o.formation >= 0 && play->formations[o.formation].code == 0) {
        return "object " + std::to_string(i) + " in released formation " + std::to_string(o.formation);
      }
      if (o.slot < 0 || o.slot >= OBJECT_SLOTS) return "object " + std::to_string(i) + " display slot";
    }
    for (int i = 0; i < FORMATION_SLOTS; ++i) {
      const FormationSlot& f = play->formations[i];
      if (f.code == 0) continue;
      if (f.killed < 0 || f.killed > f.members || f.escaped < 0 || f.escaped > f.members) {
        return "formation " + std::to_string(i) + " counts " + std::to_string(f.killed) + "/" +
               std::to_string(f.escaped) + " of " + std::to_string(f.members);
      }
    }
    for (const BulletSlot& b : play->bullets) {
      if (b.kind < 0 || b.kind > 34) return "bullet kind " + std::to_string(b.kind);
    }
    for (const PlayerShot& s : play->shots) {
      if (s.kind < 0 || (s.kind > 11 && s.kind != 100)) return "shot kind " + std::to_string(s.kind);
    }
    if (live > OBJECT_SLOTS) return "object count";
    if (play->lives < 0) return "lives";
    return {};
  }

  SoakRun Soak(std::uint32_t seed) {
    std::remove("vantor.sco");  // a finished game of an earlier run has ranked in it
    NewScene();
    play->ClearSprites();  // the display list outlives the scene
    // The game's own generator starts from a state that depends on the seed.
    for (std::uint32_t i = 0; i < seed % 1000; ++i) Rand();
    std::uint32_t keys = seed;
    SoakRun run;
    NewGame();
    run.games = 1;
    run.stages.push_back(play->round * 10 + g_Qorm.currentStage);
    int lastStageKey = run.stages.back();
    std::int32_t lastScore = 0;
    const int held[] = {win::VK_LEFT, win::VK_RIGHT, win::VK_UP, win::VK_DOWN, 'Z', 'X'};
    for (int f = 1; f <= SOAK_FRAMES; ++f) {
      if (f % 6 == 1) {
        const std::uint32_t r = Next(keys);
        for (int k = 0; k < 6; ++k) {
          // Fire is held most of the time, the charge button rarely, the arrows at random.
          const bool down = k == 4 ? (r & 0x300) != 0 : k == 5 ? (r & 0x7000) == 0 : ((r >> k) & 1) != 0;
          Key(held[k], down);
        }
      }
      if (play->lives < 3) play->lives = 3;  // keep the game going through every stage
      const int scene = play->Frame();
      StepFade();
      if (scene == SCENE_LOADSTAGE) {
        play->InitStage();
        const int key = play->round * 10 + g_Qorm.currentStage;
        const bool next = key == lastStageKey + 1 || (key % 10 == 1 && key / 10 == lastStageKey / 10 + 1);
        if (!next && run.fault.empty())
          run.fault = "frame " + std::to_string(f) + ": stage " + std::to_string(key);
        run.stages.push_back(key);
        lastStageKey = key;
      } else if (scene == SCENE_ENDING || scene == SCENE_TITLE) {
        run.endings += scene == SCENE_ENDING;
        NewGame();
        run.games += 1;
        lastScore = 0;
        lastStageKey = play->round * 10 + g_Qorm.currentStage;
        run.stages.push_back(lastStageKey);
      }
      if (run.fault.empty()) {
        const std::string broken = CheckInvariants();
        if (!broken.empty()) run.fault = "frame " + std::to_string(f) + ": " + broken;
        if (play->score < lastScore) run.fault = "frame " + std::to_string(f) + ": score fell";
      }
      lastScore = play->score;
      int live = 0;
      for (const GameObject& o : play->objects) live += o.kind != 0;
      if (live > run.maxObjects) run.maxObjects = live;
      if (f % 500 == 0) {
        run.trace.push_back(HashPlay(Fnv(kFnvBasis, g_Slots, sizeof g_Slots)));
      }
    }
    for (int vk : held) Key(vk, false);
    return run;
  }
};

TEST_F(SoakTest, BothRoundsOfRandomPlayKeepTheirInvariantsAndRepeatExactly) {
  const SoakRun first = Soak(2024);
  EXPECT_EQ(first.fault, "");
  std::string visited;
  for (int k : first.stages) visited += std::to_string(k) + " ";
  // Every stage of both rounds was played.
  for (int key : {11, 12, 13, 14, 15, 21, 22, 23, 24, 25}) {
    EXPECT_NE(visited.find(std::to_string(key) + " "), std::string::npos) << key << " in " << visited;
  }
  EXPECT_GT(first.maxObjects, 50);
  EXPECT_GE(first.endings, 1);  // the second round's last stage led to the ending

  const SoakRun second = Soak(2024);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.stages, second.stages);
}

}  // namespace
}  // namespace qormgame_test
