// Starting a group item: what the group manager does when the user double-clicks an item or
// presses Enter on it.
#pragma once
#include <string>

#include "platform/dde/progman_server.h"

namespace hako::progman {

// Starts the item's command line through CreateProcess, as an installer's own program start reads it
// (an unquoted path with blanks is tried word by word, then the arguments), in the item's working
// folder when it has one; a program given with its folder runs with HAKO_PROGRAM_DIR set to that
// folder. A "run minimised" item is started minimised. False when it cannot be started.
bool StartItem(const Item& item);
// The command line as shown: its first `bytes` bytes (or one more, not to split a character) and
// "..." when it is longer.
std::string Shortened(const std::string& command, std::size_t bytes);
// The message shown when an item cannot be started; it names the command line and the working
// folder (Shift-JIS), only their start when they are long.
std::string StartFailureText(const Item& item);

}  // namespace hako::progman
