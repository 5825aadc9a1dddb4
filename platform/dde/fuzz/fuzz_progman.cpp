// Fuzz target: any bytes arriving on the group manager's socket are taken as frames and answered,
// or end the conversation, and the listener goes on serving; the desktop entries it keeps on disk
// parse or are refused. The first byte picks the socket or an entry.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "platform/dde/group_store.h"
#include "platform/dde/progman_server.h"
#include "platform/dde/socket.h"
#include "platform/testing/fuzz_folder.h"

namespace {

namespace progman = hako::progman;

// The listener, opened once in the run's folder.
progman::sock::Listener& Listening(const std::string& path) {
  static progman::sock::Listener* listener = [&] {
    auto* made = new progman::sock::Listener;
    if (!made->Open(path)) std::abort();
    return made;
  }();
  return *listener;
}

// Reads what the server has answered so far, without waiting.
void Drain(int fd) {
  char reply[4096];
  while (::recv(fd, reply, sizeof reply, MSG_DONTWAIT) > 0) {
  }
}

// Sends the bytes on a new connection in pieces of the given size, serving after each piece.
void Converse(const std::string& path, const std::uint8_t* data, std::size_t size, std::size_t piece) {
  progman::sock::Listener& listener = Listening(path);
  // Every conversation starts on an empty set of groups.
  std::error_code ignored;
  std::filesystem::remove_all(hako::paths::ToHost(hako::paths::WindowsDir() + "\\progman"), ignored);
  progman::Server server;
  const int fd = progman::sock::Connect(path);
  if (fd < 0) std::abort();
  listener.Poll(server, 0);  // accepts
  for (std::size_t at = 0; at < size; at += piece) {
    const std::size_t n = size - at < piece ? size - at : piece;
    if (::send(fd, data + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
    listener.Poll(server, 0);
    Drain(fd);
  }
  progman::sock::Close(fd);
  listener.Poll(server, 0);  // sees the end and drops the connection
  if (listener.Descriptors().size() != 1) std::abort();
}

// Whether p is dir or lies below it.
bool Within(const std::filesystem::path& p, const std::filesystem::path& dir) {
  const std::filesystem::path rel = p.lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

// Whether anything exists below the root but outside the group folder, the game folder, the
// temporary folder and the socket (and the folders on the way to them, and the empty System
// folder): a command must never write elsewhere.
bool WroteOutside(const hako::testing::FuzzFolder& folder) {
  const std::filesystem::path groups = hako::paths::ToHost(hako::paths::WindowsDir() + "\\progman");
  const std::filesystem::path game = folder.Game();
  char temp[win::MAX_PATH];
  win::GetTempPath(sizeof temp, temp);
  const std::filesystem::path system = hako::paths::ToHost(hako::paths::SystemDir());
  std::filesystem::path temporary = hako::paths::ToHost(temp);
  if (!temporary.has_filename()) temporary = temporary.parent_path();  // the trailing separator
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Root())) {
    const std::filesystem::path& p = entry.path();
    if (Within(p, groups) || Within(p, game) || Within(p, temporary) || Within(groups, p) ||
        Within(game, p) || Within(temporary, p))
      continue;
    if (p == system && entry.is_directory()) continue;
    if (p.filename() != "progman.sock") return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  // Larger inputs would fill the socket's buffer before the server reads.
  if (size < 1 || size > 32768) return 0;
  if (data[0] & 1) {
    progman::Item item;
    progman::store::ParseEntry(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), &item);
    return 0;
  }
  const std::size_t piece = 1 + (data[0] >> 1) * 37;
  Converse(folder.Root() + "/progman.sock", data + 1, size - 1, piece);
  if (WroteOutside(folder)) std::abort();
  return 0;
}
