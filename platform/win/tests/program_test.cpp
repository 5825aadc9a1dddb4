// Program entry: the command line the entry sees and the values it is called with.
#include "platform/win/program.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/resources.h"
#include "platform/win/window.h"

namespace {

std::string g_line;
win::HINSTANCE g_instance = nullptr;
win::HINSTANCE g_previous = reinterpret_cast<win::HINSTANCE>(1);
int g_show = -1;

int Entry(win::HINSTANCE instance, win::HINSTANCE previous, char* line, int show) {
  g_line = line;
  g_instance = instance;
  g_previous = previous;
  g_show = show;
  return 42;
}

TEST(ProgramTest, EntryGetsModuleCommandLineAndShowDefault) {
  char a0[] = "prog", a1[] = "-x", a2[] = "two words", a3[] = "";
  char* argv[] = {a0, a1, a2, a3, nullptr};
  EXPECT_EQ(hako::RunProgram(4, argv, &Entry), 42);
  EXPECT_EQ(g_line, "-x \"two words\" \"\"");
  EXPECT_EQ(g_instance, win::GetModuleHandle(nullptr));
  EXPECT_EQ(g_previous, nullptr);
  EXPECT_EQ(g_show, win::SW_SHOWDEFAULT);
}

TEST(ProgramTest, NoArgumentsGiveAnEmptyLine) {
  char a0[] = "prog";
  char* argv[] = {a0, nullptr};
  EXPECT_EQ(hako::RunProgram(1, argv, &Entry), 42);
  EXPECT_EQ(g_line, "");
  EXPECT_EQ(hako::RunProgram(1, argv, nullptr), -1);
}

}  // namespace
