// Starting a group item through the platform's process start.
#include "platform/dde/item_start.h"

#include <vector>

#include "platform/core/process.h"
#include "platform/win/window.h"

namespace hako::progman {

bool StartItem(const Item& item) {
  if (item.command.empty()) return false;
  std::vector<char> commandLine(item.command.begin(), item.command.end());
  commandLine.push_back('\0');
  win::STARTUPINFO startup;
  startup.dwFlags = win::STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<win::WORD>(item.minimize ? win::SW_SHOWMINNOACTIVE : win::SW_SHOWNORMAL);
  win::PROCESS_INFORMATION info;
  return win::CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, win::FALSE,
                            win::NORMAL_PRIORITY_CLASS, nullptr,
                            item.folder.empty() ? nullptr : item.folder.c_str(), &startup, &info) != 0;
}

std::string StartFailureText(const Item& item) {
  std::string text = "Cannot start \"" + item.command + "\"";
  if (!item.folder.empty()) text += " in \"" + item.folder + "\"";
  return text + ".\nCheck that the program and its folder exist.";
}

}  // namespace hako::progman
