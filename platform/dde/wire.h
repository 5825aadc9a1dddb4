// The group manager's conversation protocol over its local socket, and the one place where an
// execute or request is answered (the socket server and the in-process server both answer here).
//
// A request frame is a kind byte ('E' execute, 'R' request), a 32-bit little-endian length and that
// many bytes (the command text without its terminating zero, or the request item). A reply frame is
// a status byte (1 done, 0 refused), a length and the answer's bytes (a request's text).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dde/progman_server.h"

namespace hako::progman::wire {

constexpr char kExecute = 'E';
constexpr char kRequest = 'R';
constexpr std::uint32_t kMaxPayload = 1u << 20;  // larger frames end the conversation

struct Reply {
  bool ok = false;
  std::string data;
};

std::string EncodeRequest(char kind, std::string_view payload);
std::string EncodeReply(const Reply& reply);

// Takes one whole frame from the front of `buffer`: true and the frame when there is one, false
// while it is incomplete; `*bad` is set for a frame that can never be valid.
bool TakeRequest(std::string* buffer, char* kind, std::string* payload, bool* bad);
bool TakeReply(std::string* buffer, Reply* reply, bool* bad);

// Answers one frame with the server.
Reply Serve(Server& server, char kind, std::string_view payload);

}  // namespace hako::progman::wire
