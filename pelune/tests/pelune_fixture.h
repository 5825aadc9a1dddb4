// Test fixture of pelune's whole runs: the stand-in tree in a fresh working folder, the game run
// in-process with a bot that presses keys in answer to the state, and readers of its files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dddd/debug_log.h"
#include "pelune/form_main.h"
#include "pelune/pelune.h"
#include "pelune/score_table.h"
#include "platform/core/profile.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/testing/platform_reset.h"
#include "platform/testing/program_run.h"
#include "platform/win/keys.h"
#include "standin/pelune_tree.h"

namespace {

using hako::input::Event;
using namespace win;

constexpr int kZ = 'Z', kX = 'X';

// Presses keys in answer to what the game shows: each step waits for its condition, then holds
// its key for some frames; a frame with every key up separates two steps.
class Bot {
 public:
  struct Step {
    std::function<bool(TFormMain&)> when;
    int vk;
    int hold = 2;
  };
  void Add(std::function<bool(TFormMain&)> when, int vk, int hold = 2) { steps_.push_back({when, vk, hold}); }
  void Frame(TFormMain& f) {
    ++frame_;
    if (held_ && frame_ >= releaseAt_) {
      Key(held_, false);
      held_ = 0;
      freeAt_ = frame_ + 2;
    }
    if (held_ || frame_ < freeAt_ || next_ >= steps_.size()) return;
    if (!steps_[next_].when(f)) return;
    held_ = steps_[next_].vk;
    releaseAt_ = frame_ + steps_[next_].hold;
    Key(held_, true);
    ++next_;
  }
  std::size_t Done() const { return next_; }

 private:
  static void Key(int vk, bool down) {
    Event e;
    e.kind = down ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    e.vk = vk;
    hako::input::Feed(e);
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int frame_ = 0, held_ = 0, releaseAt_ = 0, freeAt_ = 0;
};

[[maybe_unused]] auto At(int state) {
  return [state](TFormMain& f) { return f.State == state; };
}
// In a title menu state with the slide ended.
[[maybe_unused]] auto AtRest(int state) {
  return [state](TFormMain& f) { return f.State == state && f.Work[70] == 160; };
}

class PeluneTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ResetPlatform();
    ASSERT_TRUE(hako::standin::WritePeluneTree(work_));
  }
  void TearDown() override {
    pelune::AfterFrameForTests = nullptr;
    ResetPlatform();
    CoreTest::TearDown();
  }
  static void ResetPlatform() {
    hako::testing::ResetPlatform();
    hako::dddd::ResetLogsForTests();
  }
  // One whole run in the working folder; `watch` sees every frame. Returns the trace.
  std::string Run(int frames, Bot* bot = nullptr, const std::string& script = "",
                  std::function<void(TFormMain&)> watch = nullptr) {
    ResetPlatform();
    states_.clear();
    std::optional<std::string> input;
    if (!script.empty()) input = script;
    const hako::testing::ProgramRun run =
        hako::testing::RunInProcess(work_, "pelune", input, frames, &pelune::WinMain, [&] {
          if (beforeRun_) beforeRun_();
          pelune::AfterFrameForTests = [&](TFormMain& f) {
            states_.push_back(f.State);
            if (watch) watch(f);
            if (bot) bot->Frame(f);
          };
        });
    pelune::AfterFrameForTests = nullptr;
    EXPECT_EQ(run.result, expectedResult_);
    return run.trace;
  }
  // The first frame (1-based) in state `state`, 0 if never.
  int FirstFrameIn(int state) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (states_[i] == state) return static_cast<int>(i) + 1;
    return 0;
  }
  bool Reached(int state) const { return FirstFrameIn(state) != 0; }
  // "state@frame" at every change of state, for failure messages.
  std::string Transitions() const {
    std::string out;
    for (std::size_t i = 0; i < states_.size(); ++i)
      if (i == 0 || states_[i] != states_[i - 1])
        out += std::to_string(states_[i]) + "@" + std::to_string(i + 1) + " ";
    return out;
  }
  std::string Ini(const char* section, const char* key) {
    char value[256];
    win::GetPrivateProfileString(section, key, "<none>", value, sizeof value, ".\\pelune.ini");
    return value;
  }
  void WriteScores(std::int32_t table0Top, std::int32_t table1Top, std::int32_t step) {
    for (int r = 0; r < kRanks; ++r) {
      const int codes[5] = {32, 15, 22, 21, 56};
      ScoreTables[0][r] = {table0Top - step * r, MakeNameNumber(codes)};
      ScoreTables[1][r] = {table1Top - step * r, MakeNameNumber(codes)};
    }
    std::vector<std::uint8_t> bytes = TablesToBytes();
    WriteFile(work_ + "/pelune.sco", std::string(bytes.begin(), bytes.end()));
  }
  std::vector<int> states_;
  std::function<void()> beforeRun_;  // after the platform reset, before the program starts
  int expectedResult_ = 0;            // what WinMain returns
};

}  // namespace
