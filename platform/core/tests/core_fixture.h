// Shared test fixture of the core family: a fresh HAKO_ROOT and working folder per test, headless.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/frames.h"
#include "platform/core/input.h"
#include "platform/testing/core_reset.h"
#include "platform/testing/read_file.h"

namespace hako::testing {

// Each test gets a fresh temporary folder with a root and a work folder, runs with the work folder
// as its current folder and the headless backend, and has that folder removed afterwards.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the Xs in place, so the pattern has to be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/hako-core-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    temp_ = pattern;
    root_ = temp_ + "/root";
    work_ = temp_ + "/work";
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(work_);
    // The old current folder is kept so TearDown can go back to it, while relative names in tests
    // resolve inside work_.
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HAKO_ROOT", root_.c_str(), 1);
    // Clears these variables so values set in the shell that runs the tests cannot change a test's
    // behavior.
    for (const char* v : {"HAKO_FRAMES", "HAKO_INPUT", "HAKO_TRACE", "HAKO_SHOTS", "HAKO_SHOT_EVERY",
                          "HAKO_DEBUG", "HAKO_PROGRAM_DIR"})
      ::unsetenv(v);
    ResetCore();
  }
  void TearDown() override {
    // Leaves the work folder before it is deleted below.
    std::filesystem::current_path(oldCwd_);
    clock::ResetForTests();
    input::ResetForTests();
    frames::ResetForTests();
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
  }

  // Parent folders are created first; binary mode writes the bytes unchanged.
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) { return hako::testing::ReadFile(path); }

  std::string temp_, root_, work_;
  std::filesystem::path oldCwd_;
};

}  // namespace hako::testing
