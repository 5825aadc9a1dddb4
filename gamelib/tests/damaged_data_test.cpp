// The game library's loaders on every picture, sound, tune and capture of vntr2's and rollomon's
// stand-in trees (most of them read only in later scenes), each deleted, cut to a few bytes or cut
// in half: the loader names the file on stderr once, with a reason, and is silent on the whole file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamelib/dib.h"
#include "gamelib/input_device.h"
#include "gamelib/tests/screen_fixture.h"
#include "gamelib/wave_data.h"
#include "platform/mm/mci.h"
#include "platform/testing/read_file.h"
#include "standin/rollomon_tree.h"
#include "standin/vntr2_tree.h"

namespace gamelib_test {
namespace {

namespace fs = std::filesystem;

class DamagedDataTest : public ScreenTest {
 protected:
  win::HDC Desktop() { return gdi::GetDC(nullptr); }

  // The loader the game uses for the file, by its extension.
  void Load(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    if (extension == ".bmp") {
      CDib picture(Desktop(), path.c_str(), 0);
    } else if (extension == ".wav") {
      CWaveData wave;
      wave.LoadFile(path.c_str());
    } else if (extension == ".mid") {
      mm::MCI_OPEN_PARMS open;
      open.lpstrDeviceType = "sequencer";
      open.lpstrElementName = path.c_str();
      if (mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE | mm::MCI_OPEN_ELEMENT | mm::MCI_WAIT,
                             reinterpret_cast<mm::DWORD_PTR>(&open)) == 0)
        mm::mciSendCommand(open.wDeviceID, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
    } else if (extension == ".cap") {
      std::vector<std::uint8_t> capture(CAPTURE_BYTES);
      LoadCaptureFile(path.c_str(), capture.data());
    } else if (extension == ".xxx") {
      hako::dib::IsCompletePictureFile(path.c_str(), CDib::kTypeWordBM);
    } else {
      ADD_FAILURE() << "no loader for " << path;
    }
  }

  // Every file of the tree written by `write`, loaded whole and damaged three ways; each copy lies
  // in a folder of its own, so the once-only line of one copy does not hide another's.
  void CheckTree(const char* game, bool (*write)(const std::string&), const std::vector<std::string>& skip) {
    const fs::path tree = fs::path(work_) / game;
    ASSERT_TRUE(write(tree.string()));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), tree).generic_string();
      if (std::find(skip.begin(), skip.end(), relative) != skip.end()) continue;
      ++files;
      const std::string bytes = hako::testing::ReadFile(entry.path().string());
      const struct {
        const char* folder;
        long keep;  // -1: deleted
      } damages[] = {{"whole", static_cast<long>(bytes.size())},
                     {"deleted", -1},
                     {"few", 9},
                     {"half", static_cast<long>(bytes.size() / 2)}};
      for (const auto& damage : damages) {
        const fs::path copy = fs::path(work_) / damage.folder / game / relative;
        fs::create_directories(copy.parent_path());
        if (damage.keep >= 0) std::ofstream(copy, std::ios::binary) << bytes.substr(0, damage.keep);
        std::string name = std::string(damage.folder) + "/" + game + "/" + relative;
        std::replace(name.begin(), name.end(), '/', '\\');
        ::testing::internal::CaptureStderr();
        Load(name);
        Load(name);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The game library passes over an absent capture (every game asks for one; the game
        // that ships it names it itself).
        const bool silent = damage.keep < 0 && relative.ends_with(".cap");
        if (damage.keep == static_cast<long>(bytes.size()) || silent) {
          EXPECT_EQ(said, "") << name;
          continue;
        }
        const std::string line = "hako: cannot load " + name + ": ";
        const std::size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << name << ":\n" << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << name << " named twice:\n" << said;
        if (at != std::string::npos) {
          EXPECT_GT(said.find('\n', at), at + line.size()) << name << ": no reason";
        }
      }
    }
    EXPECT_GT(files, 0);
  }
};

TEST_F(DamagedDataTest, Vntr2PicturesSoundsTunesAndCaptureAreNamed) {
  CheckTree("vntr2", hako::standin::WriteVntr2Tree, {});
}

// rolno4.xxx is left damaged in the tree on purpose (the game falls back from it).
TEST_F(DamagedDataTest, RollomonLevelPicturesAreNamed) {
  CheckTree("rollomon", hako::standin::WriteRollomonTree, {"rolno4.xxx"});
}

}  // namespace
}  // namespace gamelib_test
