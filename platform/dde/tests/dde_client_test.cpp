// The DDE client calls against the in-process group manager: connection, the exact command texts,
// requests, starting the group manager and closing it through its window.
#include <cstring>

#include "platform/dde/dde.h"
#include "platform/dde/tests/dde_fixture.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace dde {
namespace {

// The instance is client-only, so this callback only has to exist for DdeInitializeA; it returns
// no data for any transaction it is handed.
HDDEDATA Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

// Each test gets its own DDEML instance and one "PROGMAN" string handle. Connect passes that
// handle as both service and topic, on top of the fixture's fresh root and stopped group manager.
class DdeClientTest : public hako::testing::DdeTest {
 protected:
  void SetUp() override {
    DdeTest::SetUp();
    // An ASSERT in SetUp ends the test there, so the tests never run on a failed instance or a
    // null service handle.
    ASSERT_EQ(DdeInitializeA(&instance_, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    service_ = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
    ASSERT_NE(service_, nullptr);
  }
  void TearDown() override {
    DdeUninitialize(instance_);
    DdeTest::TearDown();
  }
  HCONV Connect() { return DdeConnect(instance_, service_, service_, nullptr); }
  bool Execute(HCONV conv, const std::string& text, DWORD timeout = 5000) {
    // Seeded with 7 so the check below proves the call wrote it: the execute result must be 1 when
    // a data handle came back and 0 when none did.
    DWORD result = 7;
    // The length counts the terminating NUL of the CF_TEXT execute string, so "[ExitProgman(1)]"
    // is sent as 17 bytes.
    HDDEDATA data =
        DdeClientTransaction(reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1),
                             conv, nullptr, CF_TEXT, XTYP_EXECUTE, timeout, &result);
    EXPECT_EQ(result, data ? 1u : 0u);
    return data != nullptr;
  }
  // Returns the reply without its terminator, or nullopt when the server gives no data for the
  // item.
  std::optional<std::string> Request(HCONV conv, const char* item) {
    HSZ hsz = DdeCreateStringHandleA(instance_, item, CP_WINANSI);
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conv, hsz, CF_TEXT, XTYP_REQUEST, 5000, nullptr);
    DdeFreeStringHandle(instance_, hsz);
    if (!data) return std::nullopt;
    // A null buffer makes DdeGetData report the full size, NUL included. The string is filled with
    // '?' so any byte the copy leaves unwritten shows up in a comparison.
    DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string text(size, '?');
    EXPECT_EQ(DdeGetData(data, reinterpret_cast<BYTE*>(text.data()), size, 0), size);
    EXPECT_TRUE(DdeFreeDataHandle(data));
    // Every CF_TEXT reply must end in NUL; it is dropped here so callers compare plain text.
    EXPECT_EQ(text.back(), '\0');
    text.pop_back();
    return text;
  }

  DWORD instance_ = 0;
  HSZ service_ = nullptr;
};

TEST_F(DdeClientTest, ConnectFailsUntilProgmanIsStartedAndWmCloseEndsIt) {
  // Before anything is started, connecting fails with DMLERR_NO_CONV_ESTABLISHED and no "Progman"
  // window exists.
  EXPECT_EQ(Connect(), nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), DMLERR_NO_CONV_ESTABLISHED);
  EXPECT_EQ(win::FindWindow("Progman", nullptr), nullptr);

  // A WinExec result above 31 means success. Under the fixture the launch is only recorded, yet
  // the connection below succeeds, so recording the progman launch is what brings the in-process
  // group manager up.
  EXPECT_GT(win::WinExec("progman.exe", win::SW_HIDE), 31u);
  auto launches = hako::process::Recorded();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].name, "progman");
  EXPECT_EQ(launches[0].showCommand, win::SW_HIDE);

  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  win::HWND progman = win::FindWindow("Progman", nullptr);
  ASSERT_NE(progman, nullptr);
  EXPECT_TRUE(DdeDisconnect(conv));
  // Posting WM_CLOSE stops the group manager at once. It reaches the server as the command
  // "[ExitProgman(1)]", which is the only command recorded.
  EXPECT_TRUE(win::PostMessage(progman, win::WM_CLOSE, 0, 0));
  EXPECT_FALSE(hako::progman::fake::Running());
  EXPECT_EQ(win::FindWindow("Progman", nullptr), nullptr);
  EXPECT_EQ(Connect(), nullptr);
  EXPECT_EQ(hako::progman::fake::Commands(), (std::vector<std::string>{"[ExitProgman(1)]"}));
}

TEST_F(DdeClientTest, CommandTextsArriveExactlyAndAnswerAsTheServerDoes) {
  hako::progman::fake::Start();
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  const std::vector<std::string> texts = {
      "[ShowGroup(\"\x83\x51\x81\x5B\x83\x80\",1)]",
      "[CreateGroup(\"\x83\x51\x81\x5B\x83\x80\")]",
      "[ReplaceItem(\"Qorm\")]",
      "[AddItem(C:\\QORM\\qormgame.exe,\"Qorm\",\"\",0,,,\"\",0,0)]",
      "[ShowGroup(\"\x83\x51\x81\x5B\x83\x80\",1)]",
      "[ReplaceItem(\"Qorm\")]",
  };
  // Traced: ShowGroup fails before the group exists; CreateGroup succeeds; the first ReplaceItem
  // fails because "Qorm" is not there yet; after AddItem, ShowGroup and ReplaceItem both succeed.
  const bool answers[] = {false, true, false, true, true, true};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(Execute(conv, texts[i]), answers[i]) << texts[i];
    // A refused execute leaves DMLERR_NOTPROCESSED, not a time-out or parameter error.
    if (!answers[i]) {
      EXPECT_EQ(DdeGetLastError(instance_), DMLERR_NOTPROCESSED);
    }
  }
  // Every text is recorded byte for byte, the refused ones included.
  EXPECT_EQ(hako::progman::fake::Commands(), texts);
  // GROUPS ends each group name with CRLF.
  EXPECT_EQ(Request(conv, "GROUPS"), "\x83\x51\x81\x5B\x83\x80\r\n");
  // The group itself answers with an empty string, because the last ReplaceItem removed its only
  // item. An unknown item answers with no data at all.
  EXPECT_EQ(Request(conv, "\x83\x51\x81\x5B\x83\x80"), "");
  EXPECT_EQ(Request(conv, "nothing"), std::nullopt);
  EXPECT_EQ(hako::progman::fake::Requests().front(), "GROUPS");
  EXPECT_TRUE(DdeDisconnect(conv));
  // A conversation can be ended only once; the second disconnect fails.
  EXPECT_FALSE(DdeDisconnect(conv));
}

TEST_F(DdeClientTest, BadCallsAreRefused) {
  DWORD second = 0;
  EXPECT_EQ(DdeInitialize(&second, Callback, 0, 0), DMLERR_INVALIDPARAMETER);  // servers are not offered
  DWORD nonzero = 5;
  // The instance id must be zero on entry; a nonzero one is refused.
  EXPECT_EQ(DdeInitialize(&nonzero, Callback, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
  // Only CP_WINANSI string handles are made; code page 932 yields null.
  EXPECT_EQ(DdeCreateStringHandle(instance_, "PROGMAN", 932), nullptr);
  HSZ other = DdeCreateStringHandle(instance_, "OTHER", CP_WINANSI);
  hako::progman::fake::Start();
  // A service other than PROGMAN gets no conversation, even while the group manager runs.
  EXPECT_EQ(DdeConnect(instance_, other, service_, nullptr), nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), DMLERR_NO_CONV_ESTABLISHED);
  HCONV conv = Connect();
  ASSERT_NE(conv, nullptr);
  // sizeof counts both commands, the NUL between them and the final NUL. The execute is refused
  // whole with DMLERR_INVALIDPARAMETER, so neither command reaches the server.
  const char embedded[] = "[CreateGroup(\"A\")]\0[ExitProgman(1)]";
  EXPECT_EQ(DdeClientTransaction(reinterpret_cast<const BYTE*>(embedded), sizeof embedded, conv, nullptr,
                                 CF_TEXT, XTYP_EXECUTE, 5000, nullptr),
            nullptr);
  EXPECT_EQ(DdeGetLastError(instance_), DMLERR_INVALIDPARAMETER);
  EXPECT_TRUE(hako::progman::fake::Commands().empty());
  // A request in a format other than CF_TEXT gives no data.
  EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, other, 2, XTYP_REQUEST, 5000, nullptr), nullptr);
  // A conversation handle passed as a data handle is rejected rather than freed.
  EXPECT_FALSE(DdeFreeDataHandle(reinterpret_cast<HDDEDATA>(conv)));
  EXPECT_TRUE(DdeFreeStringHandle(instance_, other));
  // A string handle is freed once; the second free fails.
  EXPECT_FALSE(DdeFreeStringHandle(instance_, other));
  // After the server has gone, the open conversation's transactions fail.
  EXPECT_TRUE(Execute(conv, "[ExitProgman(1)]"));
  EXPECT_FALSE(Execute(conv, "[CreateGroup(\"A\")]"));
  EXPECT_EQ(DdeGetLastError(instance_), DMLERR_EXECACKTIMEOUT);
}

}  // namespace
}  // namespace dde
