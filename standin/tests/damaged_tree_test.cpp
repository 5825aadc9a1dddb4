// Every data file a game reads as it starts, deleted, cut to a few bytes, cut in half or a folder in
// its place in its stand-in tree: the game, played headless as its own process for a few frames,
// names the file on stderr once with what is wrong, shows a box about it at most once, and ends as it
// would with the file whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/read_file.h"
#include "standin/pelune_tree.h"
#include "standin/qormgame_tree.h"
#include "standin/rollomon_tree.h"
#include "standin/vntr2_tree.h"
#include "standin/wispo_tree.h"
#include "standin/zelkou_tree.h"
#include "standin/zlmx_tree.h"
#include "standin/zofina_tree.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { Deleted, CutToFew, CutInHalf, Folder };
constexpr Damage kDamages[] = {Damage::Deleted, Damage::CutToFew, Damage::CutInHalf, Damage::Folder};
constexpr int kParallel = 3;
// The exit code a sanitizer gives a child that it stops, told apart from the games' own codes.
constexpr int kSanitizerExit = 86;

const char* DamageName(Damage d) {
  switch (d) {
    case Damage::Deleted:
      return "deleted";
    case Damage::CutToFew:
      return "cut to 9 bytes";
    case Damage::CutInHalf:
      return "cut in half";
    case Damage::Folder:
      return "a folder";
  }
  return "";
}

// One game: its tree writer, the frames it plays, the lines of its input script, and the files of
// its tree (host paths below the tree, '/' separated; "bgm/" for every file of a folder) that it
// reads within those frames. Files it reads later (stage pictures and voices, MIDI tunes, later
// levels) are left to their loaders' tests, which take every file of the trees.
struct Game {
  const char* name;
  bool (*write)(const std::string&);
  int frames;
  const char* script;
  std::vector<std::string> startFiles;
  int shards = 1;  // the files are split over this many tests, each its own process group
};

bool WriteWispo(const std::string& dir) { return hako::standin::WriteWispoTree(dir); }

// The title's pictures, every stream tune, the attract demo's capture and the first 51 sounds
// (the effects; the stage voices after them come with their stages).
std::vector<std::string> Vntr2StartFiles() {
  std::vector<std::string> files = {"bgm/",           "bm/vn2catch.bmp", "bm/titledef.bmp", "bm/title2nd.bmp",
                                    "bm/default.bmp", "bm/endfont.bmp",  "bm/gamefont.bmp", "bm/rankfram.bmp",
                                    "vntr2.cap"};
  const std::vector<std::string> sounds = hako::standin::Vntr2SoundNames();
  for (std::size_t i = 0; i < 51; ++i) files.push_back("waveres/" + sounds[i]);
  return files;
}

// The start files with each folder entry expanded to the files in it, in name order.
std::vector<std::string> Expand(const fs::path& tree, const std::vector<std::string>& entries) {
  std::vector<std::string> files;
  for (const std::string& entry : entries) {
    if (!entry.ends_with("/")) {
      files.push_back(entry);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& file : fs::directory_iterator(tree / entry))
      inside.push_back(entry + file.path().filename().string());
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

// pelune's button 1 skips the intro, button 0 in the title starts a game: the title's set-up and
// the game start read their sounds, from the first and the last members of the sound archive.
constexpr const char* kPeluneToPlay = "1 key down X\n3 key up X\n10 key down Z\n12 key up Z\n";

const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"pelune", hako::standin::WritePeluneTree, 30, kPeluneToPlay, {"graphic.qda", "vse.qda"}},
      {"vntr2", hako::standin::WriteVntr2Tree, 60, "", Vntr2StartFiles(), 6},
      {"qormgame", hako::standin::WriteQormgameTree, 300, "0 dialog 269 button 1003\n", {"vq-op1.mds"}},
      {"zelkou", hako::standin::WriteZelkouTree, 10, "", {"zelkou_default.bmp", "bgm.wav"}},
      {"wispo", WriteWispo, 10, "", {"wspr.bmp"}},
      {"zlmx", hako::standin::WriteZlmxTree, 10, "", {}},
      {"zofina", hako::standin::WriteZofinaTree, 10, "", {}},
      {"rollomon", hako::standin::WriteRollomonTree, 10, "", {}},
  };
  return games;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The file's name as the game gives it, '\' separated and compared without regard to case.
std::string WindowsName(const std::string& file) {
  std::string name = Lower(file);
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

// One damaged copy of a tree: every other file hard-linked, the damaged one written anew.
bool MakeCase(const fs::path& tree, const fs::path& dir, const std::string& victim, Damage damage) {
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(tree, error)) {
    const fs::path relative = fs::relative(entry.path(), tree);
    const fs::path target = dir / relative;
    if (entry.is_directory()) {
      fs::create_directories(target, error);
      continue;
    }
    fs::create_directories(target.parent_path(), error);
    if (relative.generic_string() != victim) {
      fs::create_hard_link(entry.path(), target, error);
      if (error) return false;
      continue;
    }
    if (damage == Damage::Deleted) continue;
    if (damage == Damage::Folder) {
      fs::create_directory(target, error);
      if (error) return false;
      continue;
    }
    const std::string bytes = hako::testing::ReadFile(entry.path().string());
    const std::size_t keep =
        damage == Damage::CutToFew ? std::min<std::size_t>(9, bytes.size()) : bytes.size() / 2;
    std::ofstream(target, std::ios::binary) << bytes.substr(0, keep);
  }
  return !error;
}

struct Child {
  pid_t pid = -1;
  std::string label, victim, errPath;
  Damage damage = Damage::Deleted;
  fs::path dir;
};

// Starts the game in dir, headless, for its frames; stderr goes to dir/err.txt.
Child Start(const Game& game, const fs::path& dir, const std::string& victim, Damage damage) {
  Child child;
  child.label = victim + " " + DamageName(damage);
  child.victim = victim;
  child.damage = damage;
  child.errPath = (dir / "err.txt").string();
  child.dir = dir;
  std::ofstream(dir / "input.txt") << game.script;
  const std::string program = std::string(HAKO_GAMES_BIN) + "/" + game.name;
  const std::string root = (dir / "root").string();
  child.pid = ::fork();
  if (child.pid == 0) {
    if (::chdir(dir.c_str()) != 0 || !std::freopen("err.txt", "w", stderr) ||
        !std::freopen("/dev/null", "w", stdout))
      ::_exit(127);
    ::setenv("HAKO_BACKEND", "headless", 1);
    ::setenv("HAKO_FRAMES", std::to_string(game.frames).c_str(), 1);
    ::setenv("HAKO_INPUT", "input.txt", 1);
    ::setenv("HAKO_ROOT", root.c_str(), 1);
    ::setenv("HAKO_DEBUG", "1", 1);  // message boxes on stderr too
    ::unsetenv("HAKO_TRACE");
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer =
        std::string(asan ? asan : "") + ":exitcode=" + std::to_string(kSanitizerExit);
    ::setenv("ASAN_OPTIONS", sanitizer.c_str(), 1);
    ::execl(program.c_str(), game.name, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

// Waits for the child; the failures of its case, if any.
void Finish(const Child& child) {
  int status = 0;
  ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid) << child.label;
  const std::string said = hako::testing::ReadFile(child.errPath);
  // A game may end itself over a file it cannot do without (with its own message), but never by a
  // signal or a sanitizer's stop.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != kSanitizerExit && WEXITSTATUS(status) != 127)
      << child.label << ": status " << status << "\n"
      << said;
  // One line names the file, with a reason after it; no line names it twice.
  const std::string name = WindowsName(child.victim);
  std::istringstream lines(said);
  std::string line;
  int naming = 0, boxes = 0;
  while (std::getline(lines, line)) {
    if (line.starts_with("MessageBox: ")) ++boxes;
    const std::string lower = Lower(line);
    const std::size_t at = lower.find("hako: cannot load ");
    if (at == std::string::npos) continue;
    const std::string rest = lower.substr(at + 18);
    const std::size_t colon = rest.find(": ");
    if (colon == std::string::npos || colon + 2 >= rest.size()) continue;
    const std::string file = rest.substr(0, colon);
    if (file != name && !file.ends_with("\\" + name)) continue;
    ++naming;
    // A folder is said to be one.
    if (child.damage == Damage::Folder) {
      EXPECT_EQ(rest.substr(colon + 2), "it is a folder") << child.label;
    }
  }
  EXPECT_EQ(naming, 1) << child.label << ":\n" << said;
  // A box about it at most once: never the same box again in every frame until the prompt guard
  // ends the run.
  EXPECT_LE(boxes, 1) << child.label << ":\n" << said.substr(0, 2000);
  EXPECT_EQ(said.find("not answered by the script"), std::string::npos) << child.label;
  // A game that stopped to show one ends over it, with a failing exit code.
  if (boxes == 1) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << child.label << ": " << status;
  }
}

// One test: a game and one shard of its files.
struct Part {
  int game = 0, shard = 0;
};

std::vector<Part> Parts() {
  std::vector<Part> parts;
  for (int g = 0; g < static_cast<int>(Games().size()); ++g)
    for (int k = 0; k < Games()[static_cast<std::size_t>(g)].shards; ++k) parts.push_back({g, k});
  return parts;
}

class DamagedTreeTest : public ::testing::TestWithParam<Part> {};

TEST_P(DamagedTreeTest, EachFileReadAtTheStartIsNamedWhenDeletedCutShortOrAFolder) {
  const Game& game = Games()[static_cast<std::size_t>(GetParam().game)];
  const int shard = GetParam().shard;
  std::string folder = "/tmp/damaged_tree_XXXXXX";
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const fs::path tree = fs::path(folder) / "tree";
  ASSERT_TRUE(game.write(tree.string()));

  // The whole tree first: no file is named.
  if (shard == 0) {
    const fs::path dir = fs::path(folder) / "whole";
    ASSERT_TRUE(MakeCase(tree, dir, "", Damage::Deleted));
    Child whole = Start(game, dir, "", Damage::Deleted);
    int status = 0;
    ASSERT_EQ(::waitpid(whole.pid, &status, 0), whole.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != kSanitizerExit) << status;
    EXPECT_EQ(hako::testing::ReadFile(whole.errPath).find("cannot load"), std::string::npos)
        << hako::testing::ReadFile(whole.errPath);
  }

  std::vector<Child> running;
  int n = 0;
  const std::vector<std::string> startFiles = Expand(tree, game.startFiles);
  for (std::size_t i = 0; i < startFiles.size(); ++i) {
    const std::string& victim = startFiles[i];
    if (static_cast<int>(i % static_cast<std::size_t>(game.shards)) != shard) continue;
    ASSERT_TRUE(fs::exists(tree / victim)) << victim;
    for (Damage damage : kDamages) {
      const fs::path dir = fs::path(folder) / std::to_string(n++);
      ASSERT_TRUE(MakeCase(tree, dir, victim, damage)) << victim;
      running.push_back(Start(game, dir, victim, damage));
      if (running.size() == kParallel) {
        Finish(running.front());
        fs::remove_all(running.front().dir);
        running.erase(running.begin());
      }
    }
  }
  for (const Child& child : running) Finish(child);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Games, DamagedTreeTest, ::testing::ValuesIn(Parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           const Game& game = Games()[static_cast<std::size_t>(info.param.game)];
                           return std::string(game.name) +
                                  (game.shards > 1 ? "_" + std::to_string(info.param.shard) : "");
                         });

}  // namespace
