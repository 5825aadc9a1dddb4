// Shared fixture of the dde tests: a fresh HAKO_ROOT and working folder, headless, the in-process
// group manager stopped and its records cleared.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/env.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/dde/progman_link.h"
#include "platform/testing/read_file.h"

namespace hako::testing {

// Every test runs inside its own mkdtemp tree, with "root" as HAKO_ROOT and "work" as the working
// folder. TearDown restores the old folder before removing the tree.
class DdeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the array then holds the created path.
    char pattern[] = "/tmp/hako-dde-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    temp_ = pattern;
    std::filesystem::create_directories(temp_ + "/root");
    std::filesystem::create_directories(temp_ + "/work");
    // The previous working folder is saved first, because TearDown must leave "work" before
    // remove_all deletes it.
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(temp_ + "/work");
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HAKO_ROOT", (temp_ + "/root").c_str(), 1);
    ::unsetenv("HAKO_BIN_DIR");
    env::ResetForTests();
    progman::fake::ResetForTests();
    // SetUp and TearDown both return the transport to Automatic and turn real launches off. A test
    // that switches to the socket transport or to real launches, as ProgmanSocketTest does,
    // therefore leaves nothing behind.
    progman::SetTransport(progman::Transport::Automatic);
    process::ClearRecorded();
    process::SetRealLaunchForTests(false);
  }
  void TearDown() override {
    progman::fake::ResetForTests();
    progman::SetTransport(progman::Transport::Automatic);
    process::SetRealLaunchForTests(false);
    std::filesystem::current_path(oldCwd_);
    std::error_code ec;
    // This error_code overload reports a failed removal instead of throwing from TearDown.
    std::filesystem::remove_all(temp_, ec);
  }

  // Host folder of the groups.
  std::string GroupsFolder() const { return paths::ToHost(paths::WindowsDir()) + "/progman"; }
  static std::string Read(const std::string& path) { return ReadFile(path); }

  std::string temp_;
  std::filesystem::path oldCwd_;
};

}  // namespace hako::testing
