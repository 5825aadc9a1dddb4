// The programs run as their own processes, headless, in ways that end them with a failing exit code
// or leave a file unwritten: each says so in one line on stderr, "hako: ...", in UTF-8.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/process_end.h"
#include "standin/pelune_tree.h"
#include "standin/qormgame_tree.h"
#include "standin/rollomon_tree.h"
#include "standin/vntr2_tree.h"
#include "standin/wispo_tree.h"
#include "standin/zelkou_tree.h"
#include "standin/zlmx_tree.h"

namespace {

using hako::testing::Ended;

class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string made = "/tmp/hako-ends-XXXXXX";
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    temp_ = made;
    root_ = temp_ + "/root";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
  }

  // Runs `program` in `work` with the script and the frame limit; its exit code and stderr lines.
  Ended Run(const std::string& program, const std::string& work, const std::string& script, int frames) {
    std::filesystem::create_directories(work);
    std::ofstream(work + "/input.txt") << script;
    const std::string path = std::string(HAKO_GAMES_BIN) + "/" + program;
    const std::string limit = std::to_string(frames);
    return hako::testing::RunAsProcess(path, work, work + "/stderr.txt",
                                       {{"HAKO_FRAMES", limit.c_str()},
                                        {"HAKO_INPUT", "input.txt"},
                                        {"HAKO_ROOT", root_.c_str()},
                                        {"HAKO_DEBUG", nullptr}});
  }

  std::string temp_, root_;
  int lock_ = -1;
};

// The lines a case expects, each matched by a regular expression and found exactly once.
void ExpectLines(const Ended& ended, const std::vector<std::string>& patterns, const std::string& what) {
  std::string all;
  for (const std::string& l : ended.lines) all += l + "\n";
  std::size_t said = 0;
  for (const std::string& l : ended.lines) said += l.starts_with("hako: ");
  EXPECT_EQ(said, patterns.size()) << what << "\n" << all;
  for (const std::string& p : patterns) {
    const std::regex re(p);
    std::size_t found = 0;
    for (const std::string& l : ended.lines) found += std::regex_search(l, re);
    EXPECT_EQ(found, 1u) << what << ": " << p << "\n" << all;
  }
}

TEST_F(ProgramEndTest, EveryFailingEndIsSaidInOneLine) {
  struct Case {
    const char* what;
    const char* program;
    std::function<void(const std::string& work, const std::string& root)> prepare;
    const char* script;
    int frames;
    int code;
    const char* line;
  };
  const auto peluneTree = [](const std::string& work, const std::string&) {
    ASSERT_TRUE(hako::standin::WritePeluneTree(work));
  };
  const auto vntr2Tree = [](const std::string& work, const std::string&) {
    ASSERT_TRUE(hako::standin::WriteVntr2Tree(work));
  };
  const Case cases[] = {
      {"pelune without its effect file", "pelune",
       [&](const std::string& work, const std::string& root) {
         peluneTree(work, root);
         std::filesystem::remove(work + "/machineGun.ffx");
       },
       "", 100, 1, "^hako: ファイル .*\\\\machineGun\\.ffx は、開けません\\(Error Code\\(1\\)\\)$"},
      {"pelune in a folder without its data", "pelune", [](const std::string&, const std::string&) {}, "",
       100, 1, "^hako: .*\\(Error Code\\([0-9a-f]+\\)\\)$"},
      {"vntr2 closed while loading", "vntr2", vntr2Tree, "", 1, 255, "^hako: closed while loading$"},
      {"vntr2 started again while it runs", "vntr2",
       [&](const std::string& work, const std::string& root) {
         vntr2Tree(work, root);
         // The running copy's lock, held by this test for the run.
         std::filesystem::create_directories(root + "/c/windows/temp");
         lock_ = ::open((root + "/c/windows/temp/vn2mutex.mutex").c_str(), O_RDWR | O_CREAT, 0644);
         ASSERT_EQ(::flock(lock_, LOCK_EX | LOCK_NB), 0);
       },
       "", 100, 255, "^hako: vntr2 is already running; this copy ends$"},
      {"qormgame's start dialog closed", "qormgame",
       [](const std::string& work, const std::string&) {
         ASSERT_TRUE(hako::standin::WriteQormgameTree(work));
       },
       "0 dialog 269 close\n", 20, 2, "^hako: the start dialog was closed$"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    const std::string work = temp_ + "/" + c.program;
    std::filesystem::remove_all(work, ignored);
    std::filesystem::create_directories(work);
    lock_ = -1;
    c.prepare(work, root_);
    const Ended ended = Run(c.program, work, c.script, c.frames);
    if (lock_ >= 0) ::close(lock_);
    EXPECT_EQ(ended.code, c.code) << c.what;
    ExpectLines(ended, {c.line}, c.what);
  }
}

// A root below a plain file can be written by no one: the games that keep a lock file there run on
// and say once that they could not make it.
TEST_F(ProgramEndTest, AnUnwritableRootIsSaidOnceAndTheGamesRunOn) {
  std::ofstream(temp_ + "/file") << "x";
  root_ = temp_ + "/file/root";
  struct Case {
    const char* program;
    bool (*write)(const std::string&);
    const char* script;
    const char* lockFile;
  } cases[] = {{"vntr2", hako::standin::WriteVntr2Tree, "", "vn2mutex"},
               {"qormgame", hako::standin::WriteQormgameTree, "0 dialog 269 button 1003\n",
                "qormgame%20OurDemoClass"}};
  for (const Case& c : cases) {
    const std::string work = temp_ + "/" + c.program;
    ASSERT_TRUE(c.write(work));
    const Ended ended = Run(c.program, work, c.script, 120);
    EXPECT_EQ(ended.code, 0) << c.program;
    ExpectLines(ended,
                {std::string("^hako: cannot make the lock file C:\\\\WINDOWS\\\\TEMP\\\\") + c.lockFile +
                 "\\.mutex: its folder cannot be made$"},
                c.program);
  }
}

// The games that open the sound card before their window, run with no display (none named, or one
// no server answers) and no sound card: the one line that says so is all they write, before the
// sound library can speak of the card.
TEST_F(ProgramEndTest, WithNoDisplayTheGamesSayThatAlone) {
  std::string unanswered = ":4711";
  while (std::filesystem::exists("/tmp/.X11-unix/X" + unanswered.substr(1))) unanswered += "1";
  struct Case {
    const char* program;
    bool (*write)(const std::string&);
  } cases[] = {{"pelune", hako::standin::WritePeluneTree},
               {"zelkou", hako::standin::WriteZelkouTree},
               {"wispo", [](const std::string& dir) { return hako::standin::WriteWispoTree(dir); }},
               {"zlmx", hako::standin::WriteZlmxTree},
               {"rollomon", hako::standin::WriteRollomonTree}};
  for (const Case& c : cases) {
    const std::string work = temp_ + "/" + c.program;
    ASSERT_TRUE(c.write(work)) << c.program;
    for (const char* display : {static_cast<const char*>(nullptr), unanswered.c_str()}) {
      SCOPED_TRACE(std::string(c.program) + " DISPLAY=" + (display ? display : "(unset)"));
      const Ended ended = hako::testing::RunAsProcess(std::string(HAKO_GAMES_BIN) + "/" + c.program, work,
                                                      work + "/stderr.txt",
                                                      {{"HAKO_BACKEND", nullptr},
                                                       {"DISPLAY", display},
                                                       {"WAYLAND_DISPLAY", nullptr},
                                                       {"SDL_VIDEODRIVER", nullptr},
                                                       {"SDL_AUDIODRIVER", nullptr},
                                                       {"AUDIODEV", "/nonexistent/hako-sound"},
                                                       {"XDG_RUNTIME_DIR", nullptr},
                                                       {"HAKO_ROOT", root_.c_str()}});
      EXPECT_EQ(ended.code, 69);
      ExpectLines(ended, {"^hako: no display to show the program's windows on .*HAKO_BACKEND=headless$"},
                  c.program);
      EXPECT_EQ(ended.lines.size(), 1u);
    }
  }
}

}  // namespace
