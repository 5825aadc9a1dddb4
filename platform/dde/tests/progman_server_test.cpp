// The group manager's command language and behaviour, and its group files.
#include "platform/dde/progman_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dde/group_store.h"
#include "platform/dde/tests/dde_fixture.h"

namespace hako::progman {
namespace {

using testing::DdeTest;

// The accepted cases cover these rules: the outer brackets are exact, nothing may stand outside
// them, and quoted arguments may hold commas and parentheses. Unquoted arguments may hold blanks
// but no quotes or parentheses. After a closing quote only ',' or ')' may follow, and a control
// character or a lone lead byte fails the text.
TEST(ParseCommandsTest, AcceptsWhatTheInstallersSendAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<std::string> arguments;  // of the last command
  };
  // A byte-wise scan would take these trail bytes for brackets. Accepting the name shows that each
  // double-byte pair is consumed as one unit.
  const std::string sjisBracket = "\x83\x5B\x83\x5D";  // two katakana whose trail bytes are '[' and ']'
  const Case cases[] = {
      {"[CreateGroup(\"Games\")]", true, {"Games"}},
      {"[ShowGroup(\"Games\",1)]", true, {"Games", "1"}},
      {"[AddItem(C:\\QORM\\qormgame.exe,\"Qorm\",\"\",0,,,\"\",0,0)]",
       true,
       {"C:\\QORM\\qormgame.exe", "Qorm", "", "0", "", "", "", "0", "0"}},
      {"[AddItem(C:\\A B\\x.exe,Title,,,,,C:\\A B)]",
       true,
       {"C:\\A B\\x.exe", "Title", "", "", "", "", "C:\\A B"}},
      {"[CreateGroup(\"a,(b)\")]", true, {"a,(b)"}},
      {"[CreateGroup(\"" + sjisBracket + "\")]", true, {sjisBracket}},
      {"[Reload()]", true, {}},
      {"[ExitProgman]", true, {}},
      {"[CreateGroup(\"A\")][ShowGroup(\"A\",1)]", true, {"A", "1"}},
      {"", false, {}},
      {"CreateGroup(\"A\")", false, {}},
      {"[CreateGroup(\"A\")", false, {}},
      {"[CreateGroup(\"A\")] ", false, {}},
      {" [CreateGroup(\"A\")]", false, {}},
      {"[CreateGroup(\"A\"B\")]", false, {}},
      {"[CreateGroup(\"A\")]\")]", false, {}},
      {"[CreateGroup(\"A[x]\")]", false, {}},
      {"[CreateGroup(\"A)][ExitProgman(1)]\")]", false, {}},
      {"[AddItem(x.exe\"\",T)]", false, {}},
      {"[AddItem(x(1).exe,T)]", false, {}},
      {"[AddItem(x.exe,T]", false, {}},
      {"[AddItem(\"C:\\A B\\q.exe\" -x,One)]", false, {}},
      {"[AddItem(\"x.exe\"T)]", false, {}},
      {"[ShowGroup(\"A\"1)]", false, {}},
      {"[CreateGroup(\"A\" )]", false, {}},
      {"[CreateGroup(\"A\nB\")]", false, {}},
      {"[CreateGroup(\"\x83\")]", false, {}},
      {"[(\"A\")]", false, {}},
  };
  // Refused texts only check that parsing failed. For accepted ones only the last command's
  // arguments are compared, so the two-command case checks ShowGroup's "A" and "1".
  for (const Case& c : cases) {
    auto parsed = ParseCommands(c.text);
    ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(parsed->back().arguments, c.arguments) << c.text;
    }
  }
}

// The fixture's fresh HAKO_ROOT means each Server starts without group files from other tests.
class ServerTest : public DdeTest {
 protected:
  // Unlike the server's case-insensitive lookup, this helper matches the group name exactly. It
  // returns the item names in stored order.
  std::vector<std::string> ItemNames(const Server& server, const std::string& group) {
    std::vector<std::string> names;
    for (const Group& g : server.Groups()) {
      if (g.name != group) continue;
      for (const Item& item : g.items) names.push_back(item.name);
    }
    return names;
  }
};

TEST_F(ServerTest, CommandsAnswerAsTheInstallersRelyOn) {
  Server server;
  struct Step {
    std::string command;
    bool ok;
  };
  const Step steps[] = {
      {"[ShowGroup(\"Games\",1)]", false},  // missing group
      {"[AddItem(a.exe,\"A\")]", false},    // no active group yet
      {"[CreateGroup(\"Games\")]", true},
      {"[AddItem(C:\\G\\a.exe,\"A\",\"\",0,,,\"\",0,0)]", true},
      {"[AddItem(C:\\G\\b.exe,\"B\",\"\",0,,,\"\",0,0)]", true},
      {"[AddItem(C:\\G\\c.exe,\"C\",\"\",0,,,\"\",0,0)]", true},
      {"[ReplaceItem(\"Z\")]", false},  // absent
      {"[ReplaceItem(\"b\")]", true},   // names compare without regard to case
      {"[AddItem(C:\\G\\b2.exe,\"B\",\"\",0,,,\"\",0,0)]", true},
      {"[AddItem(C:\\G\\d.exe,\"D\",\"\",0,,,\"\",0,0)]", true},  // a new item goes to the end
      {"[CreateGroup(\"Tools\")]", true},
      {"[AddItem(C:\\T\\t.exe)]", true},  // name from the program
      {"[ShowGroup(\"games\",1)]", true},
      {"[DeleteItem(\"A\")]", true},
      {"[DeleteItem(\"A\")]", false},
      {"[DeleteGroup(\"Tools\")]", true},
      {"[DeleteGroup(\"Tools\")]", false},
      {"[AddItem(x.exe,\"X\",\"\",0,5,,\"\",0,0)]", false},  // x without y
      {"[AddItem(x.exe,\"X\",\"\",zero)]", false},           // not a number
      {"[AddItem(x.exe,\"nul\")]", false},                   // a device name
      {"[AddItem(\"C:\\G\\q.exe\" -x,C)]", false},           // text after a quote: no item "-x"
      {"[CreateGroup(\"..\")]", false},
      {"[Frobnicate(1)]", false},
  };
  // Traced end state: A was deleted and B was replaced by b2.exe in its old place. D was appended,
  // and Tools was deleted, leaving only Games.
  for (const Step& step : steps) EXPECT_EQ(server.Execute(step.command), step.ok) << step.command;
  EXPECT_EQ(ItemNames(server, "Games"), (std::vector<std::string>{"B", "C", "D"}));
  EXPECT_EQ(server.Groups().size(), 1u);
  EXPECT_EQ(server.Request("GROUPS"), "Games\r\n");
  // The listing uses the group name case-insensitively. Empty icon path, folder and position come
  // out as empty fields.
  EXPECT_EQ(server.Request("games"),
            "\"B\",\"C:\\G\\b2.exe\",,,,,0,0,0\r\n"
            "\"C\",\"C:\\G\\c.exe\",,,,,0,0,0\r\n"
            "\"D\",\"C:\\G\\d.exe\",,,,,0,0,0\r\n");
  EXPECT_EQ(server.Request("Tools"), std::nullopt);
  EXPECT_FALSE(server.ExitRequested());
  EXPECT_TRUE(server.Execute("[ExitProgman(1)]"));
  EXPECT_TRUE(server.ExitRequested());
}

// AddItem's order is command, name, icon, index, x, y, folder, hot key, minimize. The listing
// writes name, command, folder, icon, x, y, index, hot key, minimize, e.g. index 3 moves from
// fourth to seventh. Only name and command are quoted.
TEST_F(ServerTest, ItemListingCarriesAllNineFields) {
  Server server;
  ASSERT_TRUE(server.Execute(
      "[CreateGroup(\"G\")][AddItem(C:\\P\\p.exe /x,\"Pee\",C:\\P\\p.ico,3,10,20,C:\\P,1601,1)]"));
  EXPECT_EQ(server.Request("G"), "\"Pee\",\"C:\\P\\p.exe /x\",C:\\P,C:\\P\\p.ico,10,20,3,1601,1\r\n");
}

// CreateGroup("A") stays applied after ShowGroup("B") fails, and CreateGroup("C") never runs.
TEST_F(ServerTest, AFailingCommandStopsTheRestOfItsText) {
  Server server;
  EXPECT_FALSE(server.Execute("[CreateGroup(\"A\")][ShowGroup(\"B\",1)][CreateGroup(\"C\")]"));
  EXPECT_EQ(server.Request("GROUPS"), "A\r\n");
}

// A new Server reads its groups back from the files. The listing puts Empty before Games although
// Games was made first.
TEST_F(ServerTest, GroupsAndOrderSurviveARestart) {
  {
    Server server;
    ASSERT_TRUE(server.Execute("[CreateGroup(\"Games\")][AddItem(a.exe,\"A\")][AddItem(b.exe,\"B\")]"));
    ASSERT_TRUE(server.Execute("[AddItem(c.exe,\"C\")][ReplaceItem(\"A\")][AddItem(a2.exe,\"A\")]"));
    ASSERT_TRUE(server.Execute("[CreateGroup(\"Empty\")]"));
  }
  Server again;
  EXPECT_EQ(again.Request("GROUPS"), "Empty\r\nGames\r\n");
  // ReplaceItem marks the removed item's place for the next AddItem, so the new A comes back first
  // rather than after C.
  EXPECT_EQ(ItemNames(again, "Games"), (std::vector<std::string>{"A", "B", "C"}));
  // The first 14 characters show the kept A carries the replacing command a2.exe.
  EXPECT_EQ(again.Request("Games")->substr(0, 14), "\"A\",\"a2.exe\",,");
  // The active group is not kept: ShowGroup must come first.
  EXPECT_FALSE(again.Execute("[AddItem(d.exe,\"D\")]"));
}

// Each group is a folder and each item a .desktop file named after it. ".order" lists the item
// names in their order.
TEST_F(ServerTest, FilesAreOneFolderAGroupAndOneLauncherAnItem) {
  Server server;
  ASSERT_TRUE(
      server.Execute("[CreateGroup(\"Games\")][AddItem(C:\\Q\\q.exe,\"Qorm\")][AddItem(b.exe,\"B\")]"));
  const std::string folder = GroupsFolder() + "/Games";
  EXPECT_EQ(Read(folder + "/Qorm.desktop"), store::FormatEntry(server.Groups()[0].items[0]));
  EXPECT_NE(Read(folder + "/Qorm.desktop").find("X-Hako-CommandLine=C:\\Q\\q.exe\n"), std::string::npos);
  EXPECT_EQ(Read(folder + "/.order"), "Qorm\nB\n");
  // Rewrites go to a new file renamed into place: a second link to the old file keeps the old text.
  ASSERT_EQ(::link((folder + "/Qorm.desktop").c_str(), (temp_ + "/old.desktop").c_str()), 0);
  const std::string before = Read(temp_ + "/old.desktop");
  ASSERT_TRUE(server.Execute("[ReplaceItem(\"Qorm\")][AddItem(C:\\Q\\q2.exe,\"Qorm\")]"));
  EXPECT_EQ(Read(temp_ + "/old.desktop"), before);
  EXPECT_NE(Read(folder + "/Qorm.desktop"), before);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++entries;
  }
  // Three entries are two launchers and ".order".
  EXPECT_EQ(entries, 3);  // no temporary file left behind
  ASSERT_TRUE(server.Execute("[DeleteGroup(\"Games\")]"));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// Characters a file name cannot hold become '%' and two hex digits, and '%' itself becomes "%25".
// For example, "Qorm:Uninstall 100%" is stored as "Qorm%3AUninstall 100%25.desktop"; the blanks
// are kept.
TEST_F(ServerTest, ItemNamesAFileNameCannotHoldAreKeptUnderAnEncodedLauncherName) {
  {
    Server server;
    ASSERT_TRUE(
        server.Execute("[CreateGroup(\"Games\")][AddItem(q.exe,\"Qorm\")]"
                       "[AddItem(u.exe,\"Qorm:Uninstall 100%\")][AddItem(s.exe,\"a/b?\")]"));
    ASSERT_TRUE(
        server.Execute("[ReplaceItem(\"Qorm:Uninstall 100%\")][AddItem(u2.exe,\"Qorm:Uninstall 100%\")]"));
  }
  const std::string folder = GroupsFolder() + "/Games";
  EXPECT_TRUE(std::filesystem::exists(folder + "/Qorm%3AUninstall 100%25.desktop"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/a%2Fb%3F.desktop"));
  Server again;
  // Reading back decodes the launcher names to the original item names, in the stored order.
  EXPECT_EQ(ItemNames(again, "Games"), (std::vector<std::string>{"Qorm", "Qorm:Uninstall 100%", "a/b?"}));
  ASSERT_TRUE(again.Execute("[ShowGroup(\"Games\",1)][DeleteItem(\"a/b?\")]"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/a%2Fb%3F.desktop"));
  // Names that stay refused: empty, control characters, a device name.
  EXPECT_FALSE(again.Execute("[AddItem(x.exe,\"con\")]"));
  EXPECT_FALSE(again.Execute("[AddItem(x.exe,\"a\tb\")]"));
}

// "Games" is a symlink to a folder outside the groups folder. Both texts fail, and the link's
// target stays empty.
TEST_F(ServerTest, ALinkedGroupFolderIsNotWrittenThrough) {
  std::filesystem::create_directories(GroupsFolder());
  std::filesystem::create_directories(temp_ + "/elsewhere");
  std::filesystem::create_directory_symlink(temp_ + "/elsewhere", GroupsFolder() + "/Games");
  Server server;
  EXPECT_FALSE(server.Execute("[CreateGroup(\"Games\")][AddItem(a.exe,\"A\")]"));
  EXPECT_FALSE(server.Execute("[CreateGroup(\"Other\")][AddItem(a.exe,\"A\")][DeleteGroup(\"Games\")]"));
  EXPECT_TRUE(std::filesystem::is_empty(temp_ + "/elsewhere"));
}

// A format, parse and format round trip must give the same text for a double-byte name, a negative
// x, a hot key and minimize. A text holding only a Name line fails to parse.
TEST(GroupStoreTest, EntriesReadBackExactly) {
  Item item;
  item.name = "\x83\x51\x81\x5B\x83\x80";  // Shift-JIS with a '[' trail byte
  item.command = "C:\\x\\y.exe /a";
  item.iconPath = "C:\\x\\y.ico";
  item.iconIndex = 2;
  item.hasPosition = true;
  item.x = -4;
  item.y = 7;
  item.folder = "C:\\x";
  item.hotKey = 1601;
  item.minimize = 1;
  Item back;
  ASSERT_TRUE(store::ParseEntry(store::FormatEntry(item), &back));
  EXPECT_EQ(store::FormatEntry(back), store::FormatEntry(item));
  EXPECT_FALSE(store::ParseEntry("Name=x\n", &back));
}

}  // namespace
}  // namespace hako::progman
