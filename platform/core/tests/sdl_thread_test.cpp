// The SDL thread: work handed over from any thread runs on that one thread, in the order each
// thread handed it; work it hands itself runs at once; once it has stopped, work runs on the caller.
#include "platform/core/sdl_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(SdlThreadTest, WorkFromEveryThreadRunsOnTheOneThreadInOrder) {
  std::mutex mutex;
  std::vector<std::thread::id> ranOn;
  std::vector<int> order[3];
  std::vector<std::thread> callers;
  for (int t = 0; t < 3; ++t) {
    callers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        auto work = [&, t, i] {
          std::lock_guard lock(mutex);
          ranOn.push_back(std::this_thread::get_id());
          order[t].push_back(i);
        };
        // Waiting and queued work keep one order.
        if (i % 2) {
          hako::sdlthread::Call(work);
        } else {
          hako::sdlthread::Post(work);
        }
      }
    });
  }
  for (std::thread& c : callers) c.join();
  hako::sdlthread::Call([] {});  // everything queued before has run
  ASSERT_EQ(ranOn.size(), 150u);
  for (const std::thread::id& id : ranOn) EXPECT_EQ(id, ranOn.front());
  EXPECT_NE(ranOn.front(), std::this_thread::get_id());
  for (const std::vector<int>& o : order) {
    ASSERT_EQ(o.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(o[i], i);
  }
  EXPECT_TRUE(hako::sdlthread::Started());
  EXPECT_FALSE(hako::sdlthread::OnThread());
}

TEST(SdlThreadTest, TurnsComeByThemselvesAndWorkOnTheThreadRunsAtOnce) {
  std::atomic<int> turns{0};
  hako::sdlthread::SetTurn(hako::sdlthread::Turn::Screen, [&] { ++turns; });
  for (int i = 0; i < 400 && turns < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(turns, 3) << "turns come every few milliseconds without a wake";
  hako::sdlthread::SetTurn(hako::sdlthread::Turn::Screen, nullptr);

  bool inner = false, nested = false;
  hako::sdlthread::Call([&] {
    nested = hako::sdlthread::OnThread();
    hako::sdlthread::Call([&] { inner = true; });  // would wait for itself if queued
  });
  EXPECT_TRUE(nested);
  EXPECT_TRUE(inner);
}

TEST(SdlThreadTest, AfterStopWorkRunsOnTheCaller) {
  std::thread::id before;
  hako::sdlthread::Call([&] { before = std::this_thread::get_id(); });
  hako::sdlthread::Stop();
  std::thread::id after;
  int posted = 0;
  hako::sdlthread::Call([&] { after = std::this_thread::get_id(); });
  hako::sdlthread::Post([&] { ++posted; });
  EXPECT_NE(before, std::this_thread::get_id());
  EXPECT_EQ(after, std::this_thread::get_id());
  EXPECT_EQ(posted, 1);
}

}  // namespace
