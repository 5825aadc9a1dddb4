// setup's client of the group manager: one DDE conversation with "PROGMAN" and its execute and
// request commands.
#pragma once
#include <string>

#include "platform/dde/dde.h"

namespace setup {

// One line of a group's item listing.
struct ProgmanItemInfo {
  std::string Name, Command, DefDir, IconPath;
  int X = 0, Y = 0, IconIndex = 0, HotKey = 0, Minimize = 0;
};

class CProgmanDde {
 public:
  CProgmanDde();
  ~CProgmanDde();
  CProgmanDde(const CProgmanDde&) = delete;
  CProgmanDde& operator=(const CProgmanDde&) = delete;

  // 1 when a conversation is open (the group manager is started hidden when it does not answer).
  int Connect();
  // Ends the conversation; a group manager started by Connect is asked to close.
  void Disconnect();
  // Sends the command text; 1 when the group manager accepted it within 5000 ms.
  int Execute(const std::string& command);
  // Asks for an item ("GROUPS", or a group's name); 0 when no data came.
  int Request(const char* item, std::string& answer);

  // Names and paths go between double quotes; one that holds a quote or a bracket, and a command line
  // that holds a quote, bracket, parenthesis or comma, is not sent: the command answers 0.
  int CreateGroup(const char* name, const char* path = nullptr);
  int ShowGroup(const char* name, int showCommand);
  int AddItem(const char* commandLine, const char* name = nullptr, const char* iconPath = nullptr,
              int iconIndex = -1, int x = -1, int y = -1, const char* defDir = nullptr, unsigned hotKey = 0,
              int minimize = -1);
  int ReplaceItem(const char* name);
  int DeleteGroup(const char* name);
  int Reload(const char* name);
  int DeleteItem(const char* name);
  int ExitProgman(int number);

  // Splits one line of a group listing into its nine fields.
  static void ParseGroupInfo(const std::string& line, ProgmanItemInfo& info);

  dde::DWORD Instance = 0;
  dde::PFNCALLBACK Callback;
  dde::HCONV Conversation = nullptr;
  int StartedHere = 0;
};

// Takes every transaction and answers 0.
dde::HDDEDATA DdeCallback(dde::UINT type, dde::UINT format, dde::HCONV conv, dde::HSZ hsz1, dde::HSZ hsz2,
                          dde::HDDEDATA data, dde::ULONG_PTR data1, dde::ULONG_PTR data2);

}  // namespace setup
