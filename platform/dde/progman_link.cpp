// How the DDE client reaches the group manager, the in-process server of headless runs, and the
// group manager's window as other programs see it (FindWindow("Progman"), WM_CLOSE).
#include "platform/dde/progman_link.h"

#include <memory>
#include <mutex>

#include "platform/core/env.h"
#include "platform/core/paths.h"
#include "platform/core/process.h"
#include "platform/dde/link.h"
#include "platform/dde/socket.h"
#include "platform/win/foreign.h"
#include "platform/win/messages.h"

namespace hako::progman {
namespace {

// Holds the in-process server and every execute text and request item it has been sent; each field
// is read or written only while its mutex is held.
struct FakeState {
  std::mutex mutex;
  std::unique_ptr<Server> server;
  std::vector<std::string> commands;
  std::vector<std::string> requests;
};
// Allocated on first use and never deleted, so the state stays usable even from code that runs
// while static objects are being destroyed.
FakeState& Fake() {
  static FakeState* state = new FakeState;
  return *state;
}

std::mutex g_transportMutex;
// Changed only by SetTransport and read only through UsesSocket, both under g_transportMutex.
Transport g_transport = Transport::Automatic;

class InProcessLink : public Link {
 public:
  // The time-out is not used: the server runs inside this call under the state's mutex, so its
  // reply is there when the call returns.
  std::optional<wire::Reply> Transact(char kind, std::string_view payload, std::uint32_t) override {
    FakeState& f = Fake();
    std::lock_guard<std::mutex> lock(f.mutex);
    // A link kept after the server stopped, or before one was started, gets no reply, as a socket
    // link does when nobody answers.
    if (!f.server) return std::nullopt;
    (kind == wire::kExecute ? f.commands : f.requests).emplace_back(payload);
    wire::Reply reply = wire::Serve(*f.server, kind, payload);
    // An ExitProgman served here removes the server at once, so Running turns false and later
    // OpenLink calls return null.
    if (f.server->ExitRequested()) f.server.reset();
    return reply;
  }
};

class SocketLink : public Link {
 public:
  explicit SocketLink(int fd) : fd_(fd) {}
  // The link owns its descriptor and closes it when destroyed.
  ~SocketLink() override { sock::Close(fd_); }
  std::optional<wire::Reply> Transact(char kind, std::string_view payload, std::uint32_t timeoutMs) override {
    return sock::Transact(fd_, kind, payload, timeoutMs);
  }

 private:
  int fd_;
};

constexpr std::string_view kExitCommand = "[ExitProgman(1)]";

bool UsesSocket() {
  std::lock_guard<std::mutex> lock(g_transportMutex);
  // Socket is used when forced, or when Automatic and not headless; InProcess, and Automatic in a
  // headless run, use the in-process server.
  return g_transport == Transport::Socket || (g_transport == Transport::Automatic && !env::Headless());
}

}  // namespace

std::string SocketPath() { return paths::ToHost(paths::WindowsDir()) + "/progman.sock"; }

void SetTransport(Transport transport) {
  std::lock_guard<std::mutex> lock(g_transportMutex);
  g_transport = transport;
}


std::unique_ptr<Link> OpenLink() {
  if (UsesSocket()) {
    int fd = sock::Connect(SocketPath());
    // A failed connect means no group manager listens on the path, so there is no link.
    if (fd < 0) return nullptr;
    return std::make_unique<SocketLink>(fd);
  }
  if (!fake::Running()) return nullptr;
  return std::make_unique<InProcessLink>();
}

void RegisterWindow() {
  static std::once_flag once;
  std::call_once(once, [] {
    foreign::Provider provider;
    // Presence probe: a connection that succeeds is closed at once; Close ignores the -1 of a
    // failed connect, and the descriptor's sign gives the answer.
    provider.exists = [] {
      if (!UsesSocket()) return fake::Running();
      int fd = sock::Connect(SocketPath());
      sock::Close(fd);
      return fd >= 0;
    };
    provider.post = [](win::UINT message, win::WPARAM, win::LPARAM) {
      // Every message other than WM_CLOSE is reported as posted and does nothing.
      if (message != win::WM_CLOSE) return true;
      if (UsesSocket()) {
        // Posted, not waited for: the request is sent and the connection closed.
        int fd = sock::Connect(SocketPath());
        bool sent = sock::SendOnly(fd, wire::kExecute, kExitCommand);
        sock::Close(fd);
        return sent;
      }
      auto link = OpenLink();
      // With the in-process server, a time-out of 0 still yields a reply, since InProcessLink
      // ignores it.
      return link && link->Transact(wire::kExecute, kExitCommand, 0).has_value();
    };
    foreign::Register("Progman", std::move(provider));
    // In a headless run, launching "progman" starts the in-process server in place of a process.
    process::SetHeadlessStandIn("progman", [](const process::Launch&) { fake::Start(); });
  });
}

namespace fake {

bool Running() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.server != nullptr;
}

void Start() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  // A second Start keeps the running server, so its groups and active group survive.
  if (!f.server) f.server = std::make_unique<Server>();
}

void Stop() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.server.reset();
}

std::vector<std::string> Commands() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.commands;
}

std::vector<std::string> Requests() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.requests;
}

void ResetForTests() {
  FakeState& f = Fake();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.server.reset();
  f.commands.clear();
  f.requests.clear();
}

}  // namespace fake
}  // namespace hako::progman
