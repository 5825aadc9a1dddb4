// setup's group-manager client: connecting (starting the group manager when it does not answer),
// the command builders and their safety check, requests and the group listing's lines.
#include "installers/setup/progman_dde.h"

#include <cstdlib>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/sjis.h"
#include "platform/win/window.h"

namespace setup {
namespace {

// Every execute and request waits at most this many milliseconds for the group manager's answer.
constexpr dde::DWORD kTimeout = 5000;

// Whether the text holds one of the characters (single-byte, never a trail byte).
bool Holds(const char* text, std::string_view characters) {
  // A null text holds nothing, so the checks built on this accept a null argument.
  if (!text) return false;
  for (std::size_t i = 0; text[i]; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A lead byte with a byte after it is skipped together with that byte, so a trail byte equal
    // to a listed character is not matched; a lead byte at the very end is tested as a single
    // character.
    if (hako::sjis::IsLead(c) && text[i + 1]) {
      ++i;
      continue;
    }
    if (characters.find(static_cast<char>(c)) != std::string_view::npos) return true;
  }
  return false;
}

// A value that goes between double quotes must not end them or the command.
bool QuotedOk(const char* text) { return !Holds(text, "\"[]"); }
// The unquoted command line must not end its field or the command either.
bool BareOk(const char* text) { return !Holds(text, "\"[](),"); }

// A null text gives a pair of empty quotes, e.g. Quoted(nullptr) is "\"\"" and Quoted("Games") is
// "\"Games\"".
std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

}  // namespace

// Every transaction reaches this callback and gets a null answer.
dde::HDDEDATA DdeCallback(dde::UINT, dde::UINT, dde::HCONV, dde::HSZ, dde::HSZ, dde::HDDEDATA, dde::ULONG_PTR,
                          dde::ULONG_PTR) {
  return nullptr;
}

CProgmanDde::CProgmanDde() : Callback(&DdeCallback) {
  // The instance is opened as a client only.
  dde::DdeInitializeA(&Instance, Callback, dde::APPCMD_CLIENTONLY, 0);
}

CProgmanDde::~CProgmanDde() {
  Disconnect();
  // Disconnect runs first because the conversation belongs to the instance; the instance is
  // released only when DdeInitializeA left a nonzero id in it.
  if (Instance) dde::DdeUninitialize(Instance);
}

int CProgmanDde::Connect() {
  // An open conversation is kept and reported as connected, without a second connect.
  if (Conversation) return 1;
  StartedHere = 0;
  dde::HSZ service = dde::DdeCreateStringHandleA(Instance, "PROGMAN", dde::CP_WINANSI);
  dde::HSZ topic = dde::DdeCreateStringHandleA(Instance, "PROGMAN", dde::CP_WINANSI);
  Conversation = dde::DdeConnect(Instance, service, topic, nullptr);
  // When nothing answers, progman.exe is started hidden and the connect is tried once more.
  // StartedHere is set before that second try, so Disconnect still closes the started program when
  // the second connect also fails.
  if (!Conversation) {
    win::WinExec("progman.exe", win::SW_HIDE);
    StartedHere = 1;
    Conversation = dde::DdeConnect(Instance, service, topic, nullptr);
  }
  // Both string handles are freed on every path, after the last connect attempt that uses them.
  dde::DdeFreeStringHandle(Instance, service);
  dde::DdeFreeStringHandle(Instance, topic);
  return Conversation ? 1 : 0;
}

void CProgmanDde::Disconnect() {
  if (Conversation) {
    dde::DdeDisconnect(Conversation);
    Conversation = nullptr;
  }
  // Only a group manager this object started is closed, by posting WM_CLOSE to the first window of
  // class "Progman"; one that was already running is left open.
  if (StartedHere) {
    if (win::HWND progman = win::FindWindow("Progman", nullptr)) {
      win::PostMessage(progman, win::WM_CLOSE, 0, 0);
    }
    StartedHere = 0;
  }
}

int CProgmanDde::Execute(const std::string& command) {
  if (!Conversation) return 0;
  dde::DWORD result = 0;
  // The length includes the terminating NUL, so the group manager receives a complete C string.
  // The answer is 1 only when a data handle comes back within kTimeout.
  dde::HDDEDATA answer = dde::DdeClientTransaction(
      reinterpret_cast<const dde::BYTE*>(command.c_str()), static_cast<dde::DWORD>(command.size() + 1),
      Conversation, nullptr, dde::CF_TEXT, dde::XTYP_EXECUTE, kTimeout, &result);
  return answer ? 1 : 0;
}

int CProgmanDde::Request(const char* item, std::string& answer) {
  // The answer is cleared first, so it is empty on every 0 result.
  answer.clear();
  if (!Conversation) return 0;
  dde::HSZ name = dde::DdeCreateStringHandleA(Instance, item, dde::CP_WINANSI);
  dde::HDDEDATA data = dde::DdeClientTransaction(nullptr, 0, Conversation, name, dde::CF_TEXT,
                                                 dde::XTYP_REQUEST, kTimeout, nullptr);
  dde::DdeFreeStringHandle(Instance, name);
  if (!data) return 0;
  // A first DdeGetData call with no buffer returns the size; the second call copies that many
  // bytes, and then the handle is freed.
  const dde::DWORD size = dde::DdeGetData(data, nullptr, 0, 0);
  std::vector<dde::BYTE> bytes(size);
  dde::DdeGetData(data, bytes.data(), size, 0);
  dde::DdeFreeDataHandle(data);
  answer.assign(bytes.begin(), bytes.end());
  // Everything from the first NUL on is cut, so the terminator the text carries does not stay in
  // the answer.
  answer = answer.substr(0, answer.find('\0'));
  return 1;
}

int CProgmanDde::CreateGroup(const char* name, const char* path) {
  // A null path leaves out the second argument, e.g. "[CreateGroup(\"Games\")]" or
  // "[CreateGroup(\"Games\",\"C:\\G.GRP\")]".
  if (!QuotedOk(name) || !QuotedOk(path)) return 0;
  std::string command = "[CreateGroup(" + Quoted(name);
  if (path) command += "," + Quoted(path);
  return Execute(command + ")]");
}

int CProgmanDde::ShowGroup(const char* name, int showCommand) {
  if (!QuotedOk(name)) return 0;
  return Execute("[ShowGroup(" + Quoted(name) + "," + std::to_string(showCommand) + ")]");
}

int CProgmanDde::AddItem(const char* commandLine, const char* name, const char* iconPath, int iconIndex,
                         int x, int y, const char* defDir, unsigned hotKey, int minimize) {
  // Only the name is quoted; the command line, icon path and folder go in bare, which is why they
  // are held to the stricter BareOk check.
  if (!BareOk(commandLine) || !QuotedOk(name) || !BareOk(iconPath) || !BareOk(defDir)) return 0;
  std::string command = "[AddItem(";
  command += commandLine ? commandLine : "";
  command += ",";
  if (name) command += Quoted(name);
  command += ",";
  command += iconPath ? std::string(iconPath) : "\"\"";
  // An icon index of -1 is sent as 0.
  command += "," + std::to_string(iconIndex == -1 ? 0 : iconIndex) + ",";
  // With both x and y given, the text gets "x,y"; otherwise it gets one comma. Together with the
  // comma below, the field count is the same either way, e.g. "...,0,10,20,..." or "...,0,,,...".
  if (x != -1 && y != -1)
    command += std::to_string(x) + "," + std::to_string(y);
  else
    command += ",";
  command += ",";
  command += defDir ? std::string(defDir) : "\"\"";
  // A minimize value of -1 is sent as 0.
  command += "," + std::to_string(hotKey) + "," + std::to_string(minimize == -1 ? 0 : minimize) + ")]";
  return Execute(command);
}

int CProgmanDde::ReplaceItem(const char* name) {
  if (!QuotedOk(name)) return 0;
  return Execute("[ReplaceItem(" + Quoted(name) + ")]");
}

int CProgmanDde::DeleteGroup(const char* name) {
  if (!QuotedOk(name)) return 0;
  return Execute("[DeleteGroup(" + Quoted(name) + ")]");
}

int CProgmanDde::Reload(const char* name) {
  if (!QuotedOk(name)) return 0;
  return Execute("[Reload(" + Quoted(name) + ")]");
}

int CProgmanDde::DeleteItem(const char* name) {
  if (!QuotedOk(name)) return 0;
  return Execute("[DeleteItem(" + Quoted(name) + ")]");
}

// The argument is only a number, so no character check is needed.
int CProgmanDde::ExitProgman(int number) { return Execute("[ExitProgman(" + std::to_string(number) + ")]"); }

void CProgmanDde::ParseGroupInfo(const std::string& line, ProgmanItemInfo& info) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    // Commas are searched with sjis::Find from the field's start; the last field runs to the end
    // of the line.
    const std::size_t comma = hako::sjis::Find(line, ',', start);
    fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Lines with fewer than nine fields are padded with empty fields, and fields past the ninth are
  // dropped.
  fields.resize(9);
  // The first and last characters are removed whether or not they are quotes; a field shorter than
  // two characters gives an empty string.
  auto unquote = [](const std::string& text) {
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  };
  auto number = [](const std::string& text) {
    // An empty or non-numeric field reads as 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
  };
  // E.g. "\"Calc\",\"calc.exe\",C:\\,calc.exe,10,20,0,0,0" gives the name Calc, the command
  // calc.exe, the folder C:\, X 10 and Y 20.
  info.Name = unquote(fields[0]);
  info.Command = unquote(fields[1]);
  info.DefDir = fields[2];
  info.IconPath = fields[3];
  info.X = number(fields[4]);
  info.Y = number(fields[5]);
  info.IconIndex = number(fields[6]);
  info.HotKey = number(fields[7]);
  info.Minimize = number(fields[8]);
}

}  // namespace setup
