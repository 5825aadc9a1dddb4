// Process start: Windows command lines, the mapping to this project's programs, refusals, and the
// recording launcher of headless runs.
#include "platform/core/process.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/core/tests/core_fixture.h"

namespace hako::process {
namespace {

using Args = std::vector<std::string>;

TEST(ParseCommandLineTest, SplitsAsWindowsAndItsRuntimeDo) {
  struct Case {
    const char* line;
    const char* program;
    Args arguments;
  };
  const Case cases[] = {
      {"progman.exe", "progman.exe", {}},
      {"  C:\\QORM\\qormgame.exe  -a  b ", "C:\\QORM\\qormgame.exe", {"-a", "b"}},
      {"\"C:\\Program Files\\Q\\qormgame.exe\" x", "C:\\Program Files\\Q\\qormgame.exe", {"x"}},
      {"\"C:\\Q\\q.exe\"\"tail\"", "C:\\Q\\q.exe", {"tail"}},
      {"p \"a b\" c\"d e\"f", "p", {"a b", "cd ef"}},
      {"p a\\\\b \\\"q\\\" x\\\\\"y z\"", "p", {"a\\\\b", "\"q\"", "x\\y z"}},
      {"p C:\\dir\\", "p", {"C:\\dir\\"}},
      {"p\t\"\"", "p", {""}},
      {"\x83\x5C\\x.exe \x83\x5C\"", "\x83\x5C\\x.exe", {"\x83\x5C"}},  // trail byte 0x5C is no backslash
  };
  for (const Case& c : cases) {
    auto parsed = ParseCommandLine(c.line);
    ASSERT_TRUE(parsed.has_value()) << c.line;
    EXPECT_EQ(parsed->program, c.program) << c.line;
    EXPECT_EQ(parsed->arguments, c.arguments) << c.line;
  }
  for (const char* bad : {"", "   ", "\"unclosed.exe a", "\"\" x"})
    EXPECT_FALSE(ParseCommandLine(bad)) << bad;
}

class ProcessTest : public testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ClearRecorded();
    SetRealLaunchForTests(false);
    // An installed copy of qormgame on the stand-in C: drive.
    WriteFile(root_ + "/c/qorm/qormgame.exe", "MZ");
    WriteFile(root_ + "/c/qorm/readme.txt", "x");
  }
  void TearDown() override {
    SetRealLaunchForTests(false);
    ClearRecorded();
    ::unsetenv("HAKO_BIN_DIR");
    CoreTest::TearDown();
  }
};

TEST_F(ProcessTest, MapsCommandLinesToThisProjectsProgramsOrRefuses) {
  auto installed = Resolve("C:\\QORM\\QormGame.EXE /x", nullptr, 10);
  ASSERT_TRUE(installed.has_value());
  EXPECT_EQ(installed->name, "qormgame");
  EXPECT_EQ(installed->executable, ProgramsFolder() + "/qormgame");
  EXPECT_EQ(installed->arguments, Args{"/x"});
  EXPECT_EQ(installed->folder, root_ + "/c/qorm");
  EXPECT_EQ(installed->programDir, root_ + "/c/qorm");

  auto bare = Resolve("progman.exe", nullptr, 0);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->name, "progman");
  EXPECT_EQ(bare->folder, work_);
  EXPECT_EQ(bare->programDir, "");
  EXPECT_EQ(bare->showCommand, 0);

  auto elsewhere = Resolve("C:\\QORM\\qormgame.exe", "C:\\", 10);
  ASSERT_TRUE(elsewhere.has_value());
  EXPECT_EQ(elsewhere->folder, root_ + "/c");

  // An unquoted path with blanks is read as Windows reads it, running on over each blank in turn.
  WriteFile(root_ + "/c/program files (x86)/qorm game/qormgame.exe", "MZ");
  auto blanks = Resolve("C:\\Program Files (x86)\\Qorm Game\\QORMGAME.EXE /x \"y z\"", nullptr, 10);
  ASSERT_TRUE(blanks.has_value());
  EXPECT_EQ(blanks->name, "qormgame");
  EXPECT_EQ(blanks->arguments, (Args{"/x", "y z"}));
  EXPECT_EQ(blanks->folder, root_ + "/c/program files (x86)/qorm game");
  auto quoted = Resolve("\"C:\\Program Files (x86)\\Qorm Game\\qormgame.exe\"", nullptr, 10);
  ASSERT_TRUE(quoted.has_value());
  EXPECT_EQ(quoted->arguments, Args{});

  for (const char* refused : {
           "notepad.exe",                                     // not one of ours
           "notepad.exe qormgame.exe",                        // a program word never ends inside a file name
           "C:\\Program Files (x86)\\Qorm Game\\pelune.exe",  // not there
           "\"C:\\Program\" Files (x86)\\Qorm Game\\qormgame.exe",  // quoted: no running on
           "C:\\QORM\\readme.txt",                                  // not a program
           "qormgame.bat",                                          // not an .exe
           "C:\\QORM\\pelune.exe",                                  // no installed copy there
           "C:\\NOWHERE\\qormgame.exe",                             // no such folder
           "Z:\\bin\\sh.exe",                                       // outside the drives
           "Z:\\tmp\\qormgame.exe",                                 // outside the drives
           "\"C:\\QORM\\qormgame.exe",                              // unclosed quote
           "",                                                      //
       }) {
    EXPECT_FALSE(Resolve(refused, nullptr, 10)) << refused;
  }
  EXPECT_FALSE(Resolve("progman.exe", "C:\\NOWHERE", 10));
}

// The peak memory of this process so far, in kB.
long PeakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// `count` words "w", one blank apart, after `program`.
std::string Words(const std::string& program, std::size_t count) {
  std::string line = program;
  for (std::size_t i = 0; i < count; ++i) line += line.empty() ? "w" : " w";
  return line;
}

TEST_F(ProcessTest, ALongCommandLineCostsTimeAndMemoryInProportionToItsLength) {
  WriteFile(root_ + "/c/program files (x86)/qorm game/qormgame.exe", "MZ");
  const long peakBefore = PeakKilobytes();
  const auto before = std::chrono::steady_clock::now();
  // 32,000 bytes of 16,000 words naming no program: every reading of the program is refused.
  EXPECT_FALSE(Resolve(Words("", 16000), nullptr, 10));
  EXPECT_FALSE(Resolve(Words("C:\\Program Files (x86)\\Qorm Game\\pelune.exe", 16000), nullptr, 10));
  // A program found at once, and one found after running on over blanks: their arguments in full.
  auto bare = Resolve(Words("qormgame.exe", 15999), nullptr, 10);
  auto blanks = Resolve(Words("C:\\Program Files (x86)\\Qorm Game\\qormgame.exe", 15990), nullptr, 10);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  ASSERT_TRUE(bare && blanks);
  EXPECT_EQ(bare->arguments, Args(15999, "w"));
  EXPECT_EQ(blanks->arguments, Args(15990, "w"));
  EXPECT_EQ(blanks->programDir, root_ + "/c/program files (x86)/qorm game");
  // Generous bounds, far above a linear pass even under sanitizers, far below a quadratic one.
  EXPECT_LT(seconds, 3.0);
  EXPECT_LT(PeakKilobytes() - peakBefore, 32 * 1024);
}

TEST_F(ProcessTest, LinesAndProgramsLongerThanWindowsTakesAreRefused) {
  win::STARTUPINFO startup;
  win::PROCESS_INFORMATION info;
  auto createProcess = [&](std::string line) {
    win::SetLastError(0);
    return win::CreateProcess(nullptr, line.data(), nullptr, nullptr, win::FALSE, 0, nullptr, nullptr,
                              &startup, &info) != 0;
  };
  // 32,766 characters with the null fit; one more does not; a double-byte character counts once.
  const std::string fits = "qormgame.exe " + std::string(32766 - 13, 'x');
  EXPECT_TRUE(createProcess(fits));
  EXPECT_GT(win::WinExec(fits.c_str(), 0), 31u);
  EXPECT_FALSE(createProcess(fits + "x"));
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(win::WinExec((fits + "x").c_str(), 0), win::ERROR_BAD_FORMAT);
  std::string wide = "qormgame.exe ";
  while (wide.size() < 32766 + 200) wide += "\x83\x5C";
  EXPECT_TRUE(createProcess(wide));
  EXPECT_FALSE(createProcess(wide + std::string(32766, 'x')));
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(Recorded().size(), 3u);

  // An installed copy named by 259 characters starts; by 260 it cannot be named, even unquoted.
  auto named = [](std::size_t length) {
    std::string path = "C:\\";
    for (char c = 'a'; path.size() + 12 < length; ++c)
      path += std::string(std::min<std::size_t>(100, length - 12 - path.size()) - 1, c) + "\\";
    return path + "qormgame.exe";
  };
  for (std::size_t length : {259u, 260u}) {
    const std::string program = named(length);
    ASSERT_EQ(program.size(), length);
    WriteFile(paths::ToHost(program), "MZ");
    EXPECT_EQ(Resolve(program + " x", nullptr, 10).has_value(), length < 260) << length;
    EXPECT_EQ(Resolve("\"" + program + "\" x", nullptr, 10).has_value(), length < 260) << length;
  }
}

TEST_F(ProcessTest, HeadlessStartsAreRecordedInOrderAndRefusalsFail) {
  int standIns = 0;
  SetHeadlessStandIn("zlmx", [&](const Launch& launch) {
    EXPECT_EQ(launch.name, "zlmx");
    ++standIns;
  });
  char line[] = "C:\\QORM\\qormgame.exe";
  win::STARTUPINFO startup;
  win::PROCESS_INFORMATION info;
  EXPECT_TRUE(win::CreateProcess(nullptr, line, nullptr, nullptr, win::FALSE, win::NORMAL_PRIORITY_CLASS,
                                 nullptr, nullptr, &startup, &info));
  EXPECT_EQ(info.dwProcessId, 0u);
  EXPECT_GT(win::WinExec("zlmx.exe", 0), 31u);
  char unknown[] = "C:\\QORM\\readme.txt";
  EXPECT_FALSE(win::CreateProcess(nullptr, unknown, nullptr, nullptr, win::FALSE, 0, nullptr, nullptr,
                                  &startup, &info));
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(win::WinExec("cmd.exe /c rm -rf x", 0), win::ERROR_FILE_NOT_FOUND);
  // Another program name given apart from the command line is not offered.
  EXPECT_FALSE(win::CreateProcess("C:\\QORM\\qormgame.exe", line, nullptr, nullptr, win::FALSE, 0, nullptr,
                                  nullptr, &startup, &info));

  auto recorded = Recorded();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].name, "qormgame");
  EXPECT_EQ(recorded[0].showCommand, 10);  // SW_SHOWDEFAULT
  EXPECT_EQ(recorded[1].name, "zlmx");
  EXPECT_EQ(standIns, 1);
  SetHeadlessStandIn("zlmx", nullptr);
}

TEST_F(ProcessTest, RealStartRunsTheProgramInItsFolderWithItsEnvironment) {
  // A program folder holding a stand-in "qormgame": a script that writes its folder, arguments and
  // environment (the launcher never runs a shell itself; this program happens to be one).
  const std::string bin = temp_ + "/bin";
  WriteFile(bin + "/qormgame",
            "#!/bin/sh\n"
            "{ pwd; printf '%s\\n' \"$@\"; echo \"$HAKO_PROGRAM_DIR\"; echo \"$HAKO_ROOT\"; echo "
            "\"$HAKO_SHOW_COMMAND\"; }"
            " > \"$HAKO_PROGRAM_DIR/out.txt\"\n");
  ASSERT_EQ(::chmod((bin + "/qormgame").c_str(), 0755), 0);
  ::setenv("HAKO_BIN_DIR", bin.c_str(), 1);
  env::ResetForTests();
  SetRealLaunchForTests(true);
  char line[] = "C:\\QORM\\qormgame.exe \"a b\" ;rm $x";
  win::STARTUPINFO startup;
  win::PROCESS_INFORMATION info;
  ASSERT_TRUE(win::CreateProcess(nullptr, line, nullptr, nullptr, win::FALSE, win::NORMAL_PRIORITY_CLASS,
                                 nullptr, nullptr, &startup, &info));
  ASSERT_GT(info.dwProcessId, 0u);
  int status = 0;
  ASSERT_EQ(::waitpid(static_cast<pid_t>(info.dwProcessId), &status, 0),
            static_cast<pid_t>(info.dwProcessId));
  const std::string folder = root_ + "/c/qorm";
  EXPECT_EQ(ReadFile(folder + "/out.txt"), folder + "\na b\n;rm\n$x\n" + folder + "\n" + root_ + "\n10\n");
  EXPECT_TRUE(Recorded().empty());
  // A program of ours that the programs folder does not hold cannot start.
  EXPECT_EQ(win::WinExec("zofina.exe", 1), win::ERROR_BAD_FORMAT);
}

}  // namespace
}  // namespace hako::process
