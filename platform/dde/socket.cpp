// The group manager's local socket over a Unix-domain stream socket under the Windows folder.
#include "platform/dde/socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace hako::progman::sock {
namespace {

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  // Zeroed first so sun_path always ends in a zero byte; an empty path, or one leaving no room for
  // that byte, is refused.
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Loops until every byte is out. MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE,
// and on a non-blocking socket each full buffer is waited on for up to a second.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 1000) <= 0) return false;
      continue;
    }
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int Connect(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) return -1;
  // SOCK_CLOEXEC keeps the descriptor from passing into programs started later; this client socket
  // is blocking.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

std::optional<wire::Reply> Transact(int fd, char kind, std::string_view payload, std::uint32_t timeoutMs) {
  if (fd < 0 || !SendAll(fd, wire::EncodeRequest(kind, payload))) return std::nullopt;
  // The time-out is the real time the caller allows (this path only runs with real windows).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string buffer;
  for (;;) {
    wire::Reply reply;
    bool bad = false;
    // A reply may come in several reads, so the buffer is tried before each wait; malformed
    // framing ends the wait with nullopt.
    if (wire::TakeReply(&buffer, &reply, &bad)) return reply;
    if (bad) return std::nullopt;
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The deadline is checked before each wait, so a time-out of 0 never waits.
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    // Each poll waits only for the time left, so all waits together stay within timeoutMs; an
    // interrupted call goes round again with the time recomputed.
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes means the server closed the connection before replying.
    if (n <= 0) return std::nullopt;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
}

bool SendOnly(int fd, char kind, std::string_view payload) {
  return fd >= 0 && SendAll(fd, wire::EncodeRequest(kind, payload));
}

Listener::~Listener() { CloseAll(); }

bool Listener::Open(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, &address)) return false;
  // If a connect succeeds, another group manager already answers here, and the path is left to it.
  int other = Connect(path);
  if (other >= 0) {
    ::close(other);
    return false;
  }
  struct stat st;
  // lstat does not follow a symbolic link, so a link at the path is neither followed nor removed.
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return false;  // never remove anything but a stale socket
    ::unlink(path.c_str());
  }
  // The listener is non-blocking, so accept4 in Handle never blocks when a connection has gone
  // away again.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  mode_t old = ::umask(077);  // only this user may talk to the group manager
  int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::umask(old);
  if (bound != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  path_ = path;
  return true;
}

// The listener comes first, then the connections, in the order Poll builds its pollfd list.
std::vector<int> Listener::Descriptors() const {
  std::vector<int> fds;
  if (listenFd_ >= 0) fds.push_back(listenFd_);
  for (const Connection& c : connections_) fds.push_back(c.fd);
  return fds;
}

void Listener::Drop(std::size_t index) {
  ::close(connections_[index].fd);
  // Erasing shifts the later connections down, so an index must not be used again after a Drop.
  connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool Listener::Handle(int fd, Server& server) {
  if (fd == listenFd_) {
    int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client >= 0) connections_.push_back({client, {}});
    // A new connection changes no groups, so it never asks for a redraw.
    return false;
  }
  std::size_t index = 0;
  while (index < connections_.size() && connections_[index].fd != fd) ++index;
  // A descriptor dropped earlier in the same Poll round is no longer found and is skipped.
  if (index == connections_.size()) return false;
  // What has arrived, up to a whole largest frame in one go: a caller that polls between its window's
  // events must not take a read per event for a long command.
  constexpr int kChunks = static_cast<int>(wire::kMaxPayload / 4096) + 2;
  bool changed = false;
  for (int chunks = 0; chunks < kChunks; ++chunks) {
    char chunk[4096];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    // Nothing more to read for now: the reads so far are handled, and the connection waits for the
    // next Poll.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return changed;
    // Zero bytes (peer closed) or a read error drops the connection.
    if (n <= 0) {
      Drop(index);
      return changed;
    }
    // A false from Serve means the connection was dropped, so reading stops.
    if (!Serve(index, chunk, static_cast<std::size_t>(n), server, &changed)) return changed;
  }
  return changed;
}

// Appends what arrived and serves every complete request in the buffer; a partial one stays
// buffered for the next read. False only when the connection was dropped.
bool Listener::Serve(std::size_t index, const char* data, std::size_t size, Server& server, bool* changed) {
  Connection& c = connections_[index];
  const int fd = c.fd;
  c.buffer.append(data, size);
  for (;;) {
    char kind = 0;
    std::string payload;
    bool bad = false;
    if (!wire::TakeRequest(&c.buffer, &kind, &payload, &bad)) {
      if (bad) Drop(index);
      return !bad;
    }
    wire::Reply reply = wire::Serve(server, kind, payload);
    *changed = *changed || kind == wire::kExecute;
    if (!SendAll(fd, wire::EncodeReply(reply))) {
      Drop(index);
      return false;
    }
  }
}

// A time-out of -1 waits until something is ready, 0 only checks and returns at once.
bool Listener::Poll(Server& server, int timeoutMs) {
  std::vector<int> fds = Descriptors();
  std::vector<pollfd> polls;
  for (int fd : fds) polls.push_back({fd, POLLIN, 0});
  int ready = ::poll(polls.data(), polls.size(), timeoutMs);
  if (ready <= 0) return false;
  bool changed = false;
  for (const pollfd& p : polls) {
    // Any returned event, hang-ups and errors included, goes to Handle, whose recv then sees end
    // of stream or an error and drops the connection.
    if (p.revents != 0) changed = Handle(p.fd, server) || changed;
  }
  return changed;
}

void Listener::CloseAll() {
  while (!connections_.empty()) Drop(connections_.size() - 1);
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    ::unlink(path_.c_str());
  }
}

}  // namespace hako::progman::sock
