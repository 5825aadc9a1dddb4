// The group manager's local socket: the client's connection and the server's listener.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/progman_server.h"
#include "platform/dde/wire.h"

namespace hako::progman::sock {

// A connected client socket, -1 when no server listens there.
int Connect(const std::string& path);
void Close(int fd);
// Sends one request and waits up to `timeoutMs` for its reply; nullopt on a time-out or a broken
// connection.
std::optional<wire::Reply> Transact(int fd, char kind, std::string_view payload, std::uint32_t timeoutMs);
// Sends one request and does not wait for the answer.
bool SendOnly(int fd, char kind, std::string_view payload);

// The server side: listens on `path` (only there: a Unix-domain socket, no network), serves each
// connection's frames through the Server, and removes the socket file when it ends.
class Listener {
 public:
  ~Listener();
  // False when another server answers there already or the socket cannot be made. A stale socket
  // file (nobody answers) is replaced.
  bool Open(const std::string& path);
  // Descriptors to watch for reading: the listener and every connection.
  std::vector<int> Descriptors() const;
  // Handles what is waiting on `fd`; returns true when the server changed (a command ran).
  bool Handle(int fd, Server& server);
  // Waits up to `timeoutMs` (-1: for ever) and handles everything ready; true when the server changed.
  bool Poll(Server& server, int timeoutMs);
  void CloseAll();

 private:
  struct Connection {
    int fd = -1;
    std::string buffer;
  };
  void Drop(std::size_t index);
  // Adds bytes read from connection `index` and answers every whole frame they complete; false once
  // the connection is dropped (a bad frame, or its answer could not be sent).
  bool Serve(std::size_t index, const char* data, std::size_t size, Server& server, bool* changed);
  int listenFd_ = -1;
  std::string path_;
  std::vector<Connection> connections_;
};

}  // namespace hako::progman::sock
