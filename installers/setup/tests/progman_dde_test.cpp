// The group-manager client: the exact command texts, names that could leave their quotes refused
// before anything is sent, starting and closing the group manager, and the step's error boxes.
#include "installers/setup/progman_dde.h"

#include "installers/setup/tests/setup_fixture.h"

namespace setuptest {
namespace {

using Seq = std::vector<std::string>;

// Each test gets SetupTest's fresh headless run, with the recorded launches cleared before it
// starts.
class ProgmanDde : public SetupTest {};

TEST_F(ProgmanDde, CommandTextsAreExactlyAsBuilt) {
  // Starting the fake group manager before Connect means Connect finds one already running, so
  // StartedHere stays 0 below.
  hako::progman::fake::Start();
  setup::CProgmanDde dde;
  ASSERT_EQ(dde.Connect(), 1);
  EXPECT_EQ(dde.StartedHere, 0);
  EXPECT_EQ(dde.Connect(), 1);          // already open
  // ShowGroup on a group that does not exist yet returns 0, but its command is still sent: it is
  // the first entry of the expected list.
  EXPECT_EQ(dde.ShowGroup("G", 1), 0);  // missing
  EXPECT_EQ(dde.CreateGroup("G"), 1);
  // The two-argument form adds the group file path as a second quoted argument.
  dde.CreateGroup("H", "C:\\WINDOWS\\H.GRP");
  EXPECT_EQ(dde.ShowGroup("G", 1), 1);
  // A failed ReplaceItem is sent and recorded all the same; it returns 0 because no item A exists
  // yet.
  EXPECT_EQ(dde.ReplaceItem("A"), 0);  // no such item yet
  EXPECT_EQ(dde.AddItem("C:\\A.EXE", "A"), 1);
  // Traced against the expected text: command, icon path and folder go unquoted, the name goes
  // quoted, and hot key 0x41 is written in decimal as 65, giving
  // AddItem(C:\B.EXE,"B",C:\B.ICO,2,10,20,C:\,65,1).
  dde.AddItem("C:\\B.EXE", "B", "C:\\B.ICO", 2, 10, 20, "C:\\", 0x41, 1);
  // A null name leaves its field empty with no quotes, a null icon becomes "", and y = -1 blanks
  // both coordinates even though x is 10, so the text reads 3,,,.
  dde.AddItem("C:\\C.EXE", nullptr, nullptr, 3, 10, -1);
  dde.DeleteItem("B");
  dde.Reload("G");
  dde.DeleteGroup("H");
  std::string groups;
  // Request reads a reply instead of sending a command, so nothing is added to the command list;
  // the reply only has to mention G.
  EXPECT_EQ(dde.Request("GROUPS", groups), 1);
  EXPECT_NE(groups.find("G"), std::string::npos);
  dde.ExitProgman(0);
  // The list holds every command in the order it was sent, including those whose calls returned 0.
  EXPECT_EQ(
      hako::progman::fake::Commands(),
      (Seq{"[ShowGroup(\"G\",1)]", "[CreateGroup(\"G\")]", "[CreateGroup(\"H\",\"C:\\WINDOWS\\H.GRP\")]",
           "[ShowGroup(\"G\",1)]", "[ReplaceItem(\"A\")]", "[AddItem(C:\\A.EXE,\"A\",\"\",0,,,\"\",0,0)]",
           "[AddItem(C:\\B.EXE,\"B\",C:\\B.ICO,2,10,20,C:\\,65,1)]",
           "[AddItem(C:\\C.EXE,,\"\",3,,,\"\",0,0)]", "[DeleteItem(\"B\")]", "[Reload(\"G\")]",
           "[DeleteGroup(\"H\")]", "[ExitProgman(0)]"}));
}

TEST_F(ProgmanDde, NamesThatCouldLeaveTheirQuotesAreNotSent) {
  hako::progman::fake::Start();
  setup::CProgmanDde dde;
  ASSERT_EQ(dde.Connect(), 1);
  const std::string longBar = hako::sjis::FromUtf8("ゲーム");  // its long bar's trail byte is '['
  ASSERT_NE(longBar.find('['), std::string::npos);
  EXPECT_EQ(dde.CreateGroup(longBar.c_str()), 1);
  // Each name holds a quote, parenthesis or bracket that would end its quoted argument or command
  // early and let further text through, so every command that takes a name must return 0 without
  // sending anything.
  for (const char* bad : {"A\"),(\"B", "X)][DeleteGroup(\"G", "[", "]"}) {
    EXPECT_EQ(dde.CreateGroup(bad), 0) << bad;
    EXPECT_EQ(dde.ShowGroup(bad, 1), 0) << bad;
    EXPECT_EQ(dde.ReplaceItem(bad), 0) << bad;
    EXPECT_EQ(dde.AddItem("C:\\A.EXE", bad), 0) << bad;
    EXPECT_EQ(dde.DeleteGroup(bad), 0) << bad;
  }
  // Command paths go unquoted, so a parenthesis, bracket, comma or quote in a path is refused as
  // well, even in an ordinary-looking name such as C:\(A).EXE.
  for (const char* bad : {"C:\\A.EXE)][DeleteGroup(\"G\")", "C:\\A.EXE,\"X\"", "C:\\(A).EXE"}) {
    EXPECT_EQ(dde.AddItem(bad, "A"), 0) << bad;
  }
  // The accepted multi-byte group is the only command sent. Its '[' trail byte is not taken for a
  // bracket, so the check walks characters rather than single bytes.
  EXPECT_EQ(hako::progman::fake::Commands(), (Seq{"[CreateGroup(\"" + longBar + "\")]"}));
}

TEST_F(ProgmanDde, AGroupManagerStartedHereIsClosedAgain) {
  {
    setup::CProgmanDde dde;
    ASSERT_EQ(dde.Connect(), 1);
    // No group manager was running, so Connect launched one, and the launcher records exactly one
    // progman launch.
    EXPECT_EQ(dde.StartedHere, 1);
    EXPECT_TRUE(hako::progman::fake::Running());
    dde.Disconnect();
    EXPECT_EQ(dde.Conversation, nullptr);
  }
  // Once dde is gone, the group manager it launched is no longer running.
  EXPECT_FALSE(hako::progman::fake::Running());
  ASSERT_EQ(hako::process::Recorded().size(), 1u);
  EXPECT_EQ(hako::process::Recorded()[0].name, "progman");
  // One that was running stays.
  hako::progman::fake::Start();
  {
    setup::CProgmanDde dde;
    ASSERT_EQ(dde.Connect(), 1);
    EXPECT_EQ(dde.StartedHere, 0);
  }
  // A group manager that was running before Connect is left running after dde is gone.
  EXPECT_TRUE(hako::progman::fake::Running());
}

TEST_F(ProgmanDde, TheStepReportsABadGroupOrItemAndGoesOn) {
  setup::SetupTables& t = setup::Tables();
  // Tables() is shared state, so it is reset to defaults before it is filled for this test.
  t = setup::SetupTables{};
  t.Settings.AppDir = "C:\\APP";
  t.Settings.GroupCount = 2;
  // The quote refuses the whole group: its item X is never sent either.
  t.Groups[0].Name = "BAD\"GROUP";
  t.Groups[0].ItemCount = 1;
  t.Groups[0].ItemName[0] = "X";
  t.Groups[0].Command[0] = "%AppDir%\\X.EXE";
  t.Groups[1].Name = "GOOD";
  t.Groups[1].ItemCount = 2;
  // The bracket refuses only this item; Z in the same group is still added.
  t.Groups[1].ItemName[0] = "BAD]ITEM";
  t.Groups[1].Command[0] = "%AppDir%\\Y.EXE";
  t.Groups[1].ItemName[1] = "Z";
  t.Groups[1].Command[1] = "%AppDir%\\Z.EXE";
  setup::CSetupApp app;
  // The step returns 0 even though a group and an item were refused.
  EXPECT_EQ(app.MakeProgmanItems(), 0);
  // After dialog 138, one box is shown for the refused group and then one for the refused item, in
  // table order.
  EXPECT_EQ(Seen(), (Seq{"138", "box:ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｸﾞﾙｰﾌﾟ作成要求に失敗しました。",
                         "box:ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｱｲﾃﾑ作成要求に失敗しました。"}));
  // %AppDir% is expanded to C:\APP before the command is sent. Nothing from the refused group or
  // item appears, and the step ends with ExitProgman(1).
  EXPECT_EQ(hako::progman::fake::Commands(),
            (Seq{"[ShowGroup(\"GOOD\",1)]", "[CreateGroup(\"GOOD\")]", "[ReplaceItem(\"Z\")]",
                 "[AddItem(C:\\APP\\Z.EXE,\"Z\",\"\",0,,,\"\",0,0)]", "[ExitProgman(1)]"}));
  // Without groups no conversation is made at all.
  hako::progman::fake::ResetForTests();
  hako::process::ClearRecorded();
  // With no groups, MakeProgmanItems neither launches the group manager nor sends any command.
  t.Settings.GroupCount = 0;
  EXPECT_EQ(app.MakeProgmanItems(), 0);
  EXPECT_TRUE(hako::process::Recorded().empty());
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
}

TEST_F(ProgmanDde, AGroupListingLineSplitsIntoItsNineFields) {
  setup::ProgmanItemInfo info;
  // The line splits on commas in the order name, command, folder, icon path, x, y, icon index, hot
  // key and minimize. The quotes around the first two fields are stripped, and the last five
  // become numbers.
  setup::CProgmanDde::ParseGroupInfo("\"Game\",\"C:\\APP\\GAME.EXE\",C:\\APP,C:\\APP\\GAME.EXE,10,20,1,65,0",
                                     info);
  EXPECT_EQ(info.Name, "Game");
  EXPECT_EQ(info.Command, "C:\\APP\\GAME.EXE");
  EXPECT_EQ(info.DefDir, "C:\\APP");
  EXPECT_EQ(info.IconPath, "C:\\APP\\GAME.EXE");
  EXPECT_EQ(info.X, 10);
  EXPECT_EQ(info.Y, 20);
  EXPECT_EQ(info.IconIndex, 1);
  EXPECT_EQ(info.HotKey, 65);
  EXPECT_EQ(info.Minimize, 0);
}

}  // namespace
}  // namespace setuptest
