// Test fixture of vntr2's program shell: a fresh headless platform per run, whole runs of the
// program in-process with scripted input, and the settings and ranking files of the working folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "gamelib/dib.h"
#include "gamelib/sound_player.h"
#include "gamelib/tests/gamelib_reset.h"
#include "platform/core/profile.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/dsound/mixer.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/win/desktop.h"
#include "platform/win/program.h"
#include "vntr2/vntr2.h"

namespace vntr2_test {

class ShellTest : public hako::testing::CoreTest {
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
  // One whole run of the program in the working folder; returns WinMain's result and the trace.
  int Run(const std::string& script, int frames, std::string* trace = nullptr) {
    ResetPlatform();
    WriteFile(work_ + "/input.txt", script);
    ::setenv("HAKO_INPUT", (work_ + "/input.txt").c_str(), 1);
    ::setenv("HAKO_FRAMES", std::to_string(frames).c_str(), 1);
    ::setenv("HAKO_TRACE", (work_ + "/trace.txt").c_str(), 1);
    hako::env::ResetForTests();
    char name[] = "vntr2";
    char* argv[] = {name, nullptr};
    const int result = hako::RunProgram(1, argv, &WinMain);
    for (const char* v : {"HAKO_INPUT", "HAKO_FRAMES", "HAKO_TRACE"}) ::unsetenv(v);
    hako::env::ResetForTests();
    if (trace) *trace = ReadFile(work_ + "/trace.txt");
    return result;
  }
  std::string Work(const std::string& name) { return ReadFile(work_ + "/" + name); }
  static std::string Ini(const char* section, const char* key) {
    char value[256];
    win::GetPrivateProfileString(section, key, "<none>", value, sizeof value, ".\\vntr2.ini");
    return value;
  }
};

}  // namespace vntr2_test
