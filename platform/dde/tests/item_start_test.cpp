// Starting a group item: the command line read as an installer's program start reads it, in the item's
// folder, with the program's own folder handed on (headless runs record the start).
#include "platform/dde/item_start.h"

#include <filesystem>
#include <fstream>

#include "platform/dde/tests/dde_fixture.h"
#include "platform/win/window.h"

namespace hako::progman {
namespace {

class ItemStartTest : public testing::DdeTest {
 protected:
  void SetUp() override {
    DdeTest::SetUp();
    // An installed copy in a folder whose name has blanks, as klopin32 leaves it.
    std::filesystem::create_directories(paths::ToHost(kFolder));
    std::ofstream(paths::ToHost(std::string(kFolder) + "\\qormgame.exe")) << "MZ";
    std::filesystem::create_directories(paths::ToHost("C:\\Saves"));
  }
  static constexpr const char* kFolder = "C:\\Program Files\\Qorm Game";
};

TEST_F(ItemStartTest, StartsTheInstalledProgramInItsFolderWithItsArguments) {
  struct Case {
    const char* command;
    const char* folder;
    int minimize;
    std::vector<std::string> arguments;
    const char* runsIn;  // Windows folder the program runs in
    int showCommand;
  };
  const Case cases[] = {
      // As klopin32 makes it: the path unquoted with its blanks, the working folder the install folder.
      {"C:\\Program Files\\Qorm Game\\qormgame.exe",
       "C:\\Program Files\\Qorm Game",
       0,
       {},
       kFolder,
       win::SW_SHOWNORMAL},
      {"C:\\Program Files\\Qorm Game\\qormgame.exe -w  \"two words\"",
       "",
       0,
       {"-w", "two words"},
       kFolder,
       win::SW_SHOWNORMAL},
      {"\"C:\\Program Files\\Qorm Game\\QORMGAME.EXE\"",
       "C:\\Saves",
       1,
       {},
       "C:\\Saves",
       win::SW_SHOWMINNOACTIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    process::ClearRecorded();
    Item item;
    item.name = "QORMGAME";
    item.command = c.command;
    item.folder = c.folder;
    item.minimize = c.minimize;
    ASSERT_TRUE(StartItem(item));
    const auto launches = process::Recorded();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].name, "qormgame");
    EXPECT_EQ(launches[0].arguments, c.arguments);
    EXPECT_EQ(launches[0].folder, paths::ToHost(c.runsIn));
    EXPECT_EQ(launches[0].programDir, paths::ToHost(kFolder));
    EXPECT_EQ(launches[0].showCommand, c.showCommand);
  }
}

TEST_F(ItemStartTest, ACommandThatCannotStartIsRefusedAndNamedInTheMessage) {
  struct Case {
    const char* command;
    const char* folder;
  };
  const Case cases[] = {
      {"C:\\Program Files\\Qorm Game\\vntr2.exe", ""},             // no such file installed
      {"C:\\Program Files\\Qorm Game\\qormgame.exe", "C:\\Gone"},  // no such working folder
      {"C:\\Program Files\\Qorm Game\\notepad.exe", ""},           // not a program of ours
      {"\"C:\\Program Files\\Qorm Game\\qormgame.exe", ""},        // unclosed quote
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Item item;
    item.name = "Broken";
    item.command = c.command;
    item.folder = c.folder;
    EXPECT_FALSE(StartItem(item));
    const std::string text = StartFailureText(item);
    EXPECT_NE(text.find(std::string("\"") + c.command + "\""), std::string::npos) << text;
    if (*c.folder) {
      EXPECT_NE(text.find(c.folder), std::string::npos) << text;
    }
  }
  EXPECT_TRUE(process::Recorded().empty());
}

// A long program path or folder (a 300-character one, a 16 KB command line) is named by its start.
TEST_F(ItemStartTest, AMessageNamesALongCommandOrFolderByItsStart) {
  const std::string path = "C:\\" + std::string(296, 'p') + ".exe";
  struct Case {
    std::string command, folder;
  };
  const Case cases[] = {{path, ""}, {path + " " + std::string(16 * 1024, 'a'), ""}, {"C:\\x.exe", path}};
  for (const Case& c : cases) {
    Item item;
    item.command = c.command;
    item.folder = c.folder;
    EXPECT_FALSE(StartItem(item));
    const std::string text = StartFailureText(item);
    EXPECT_LT(text.size(), 200u) << text;
    const std::string& named = c.folder.empty() ? c.command : c.folder;
    EXPECT_NE(text.find("\"" + named.substr(0, 80) + "...\""), std::string::npos) << text;
  }
}

TEST_F(ItemStartTest, ACommandLongerThanAProgramCanBeGivenIsRefusedWithAShortMessage) {
  Item item;
  item.name = "Long";
  const std::string program = std::string(kFolder) + "\\qormgame.exe ";
  item.command = program + std::string(32766 - program.size(), 'x');
  EXPECT_TRUE(StartItem(item));  // as long as Windows takes
  item.command += "\x83\x5Cx";
  EXPECT_FALSE(StartItem(item));
  EXPECT_EQ(process::Recorded().size(), 1u);
  const std::string text = StartFailureText(item);
  EXPECT_TRUE(text.starts_with("Cannot start \"" + program)) << text;
  EXPECT_NE(text.find("longer than the 32766 characters"), std::string::npos) << text;
  EXPECT_LT(text.size(), 200u);
  // Cut between characters, never inside a double-byte one.
  EXPECT_EQ(Shortened("ab\x83\x5C"
                      "cd",
                      3),
            "ab\x83\x5C...");
  EXPECT_EQ(Shortened("abc", 3), "abc");
}

}  // namespace
}  // namespace hako::progman
