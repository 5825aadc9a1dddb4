// How the DDE client reaches the group manager: over its local socket, or (headless) the server
// running in this process. Test hooks for the in-process server live here too.
#pragma once
#include <string>
#include <vector>

namespace hako::progman {

// The socket a running group manager listens on: "<Windows folder>/progman.sock" (host path). The
// socket file is the group manager's presence: FindWindow("Progman") finds a window when a
// connection to it succeeds, and WM_CLOSE posted to that window becomes "[ExitProgman(1)]".
std::string SocketPath();

enum class Transport {
  Automatic,  // headless runs use the in-process server, others the socket
  InProcess,
  Socket,
};
// Tests choose the transport; Automatic is the default.
void SetTransport(Transport transport);

// The in-process server (headless). It serves the same commands as the progman program, keeps its
// groups in the same files, and records every command string it is sent.
namespace fake {
// Whether it answers connections; "progman.exe" started through WinExec/CreateProcess in a headless
// run starts it, ExitProgman (or WM_CLOSE to its window) stops it.
bool Running();
void Start();
void Stop();
// Every execute text received (without the terminating zero), in order.
std::vector<std::string> Commands();
// Every request item received, in order.
std::vector<std::string> Requests();
// Stops the server and forgets the recorded commands (the group files stay on disk).
void ResetForTests();
}  // namespace fake

}  // namespace hako::progman
