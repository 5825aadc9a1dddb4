// Starting a group item through the platform's process start.
#include "platform/dde/item_start.h"

#include <vector>

#include "platform/core/process.h"
#include "platform/core/sjis.h"
#include "platform/win/window.h"

namespace hako::progman {

bool StartItem(const Item& item) {
  // An empty command returns false without calling CreateProcess.
  if (item.command.empty()) return false;
  // CreateProcess takes a writable, zero-terminated command line, so the command is copied into a
  // buffer.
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

std::string Shortened(const std::string& command, std::size_t bytes) {
  if (command.size() <= bytes) return command;
  std::size_t end = 0;
  while (end < bytes) end += sjis::IsLead(static_cast<unsigned char>(command[end])) ? 2 : 1;
  return command.substr(0, end) + "...";
}

std::string StartFailureText(const Item& item) {
  constexpr std::size_t kShown = 80;  // bytes of a command line or folder named in the message
  if (process::TooLong(item.command))
    return "Cannot start \"" + Shortened(item.command, kShown) + "\".\nIts command line is longer than the " +
           std::to_string(process::kMaxCommandLine - 1) + " characters a program can be given.";
  std::string text = "Cannot start \"" + Shortened(item.command, kShown) + "\"";
  if (!item.folder.empty()) text += " in \"" + Shortened(item.folder, kShown) + "\"";
  return text + ".\nCheck that the program and its folder exist.";
}

}  // namespace hako::progman
