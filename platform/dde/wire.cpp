// The group manager's conversation protocol: frames and answers.
#include "platform/dde/wire.h"

namespace hako::progman::wire {
namespace {

// Appends `n` as four bytes, lowest first, as every frame's length is sent: 300 (0x12C) becomes 2C
// 01 00 00.
void PutLength(std::string* out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// The header of a frame at the front of `buffer`; false while incomplete.
bool TakeFrame(std::string* buffer, char* head, std::string* payload, bool* bad) {
  *bad = false;
  // A header is one leading byte plus four length bytes, so with fewer than five there is no
  // length yet; the buffer is left untouched for more bytes to arrive.
  if (buffer->size() < 5) return false;
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i)
    length |= static_cast<std::uint32_t>(static_cast<unsigned char>((*buffer)[1 + i])) << (8 * i);
  // The length is checked before the payload has arrived, so an oversized frame is refused at once
  // instead of being buffered; nothing is taken from the buffer.
  if (length > kMaxPayload) {
    *bad = true;
    return false;
  }
  // A frame is taken only when whole: a length of 3 needs 8 bytes in the buffer.
  if (buffer->size() < 5 + std::size_t{length}) return false;
  *head = (*buffer)[0];
  payload->assign(*buffer, 5, length);
  // Removing exactly this frame puts the next frame's header at the front, so callers can loop
  // until false.
  buffer->erase(0, 5 + std::size_t{length});
  return true;
}

}  // namespace

std::string EncodeRequest(char kind, std::string_view payload) {
  std::string out(1, kind);
  PutLength(&out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
  return out;
}

std::string EncodeReply(const Reply& reply) {
  std::string out(1, reply.ok ? '\1' : '\0');
  PutLength(&out, static_cast<std::uint32_t>(reply.data.size()));
  out += reply.data;
  return out;
}

bool TakeRequest(std::string* buffer, char* kind, std::string* payload, bool* bad) {
  if (!TakeFrame(buffer, kind, payload, bad)) return false;
  // By now the frame is already gone from the buffer; any other kind byte is marked bad rather
  // than skipped.
  if (*kind != kExecute && *kind != kRequest) {
    *bad = true;
    return false;
  }
  return true;
}

bool TakeReply(std::string* buffer, Reply* reply, bool* bad) {
  char status = 0;
  if (!TakeFrame(buffer, &status, &reply->data, bad)) return false;
  // Only 0 and 1 are statuses; any other byte marks the stream bad.
  if (status != '\0' && status != '\1') {
    *bad = true;
    return false;
  }
  reply->ok = status == '\1';
  return true;
}

// A kind other than execute or request leaves the reply refused with no data, and a request with
// no answer is refused too.
Reply Serve(Server& server, char kind, std::string_view payload) {
  Reply reply;
  if (kind == kExecute) {
    reply.ok = server.Execute(payload);
  } else if (kind == kRequest) {
    auto answer = server.Request(payload);
    reply.ok = answer.has_value();
    if (answer) reply.data = std::move(*answer);
  }
  return reply;
}

}  // namespace hako::progman::wire
