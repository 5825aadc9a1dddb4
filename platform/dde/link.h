// Internal to the dde family: one conversation's connection to the group manager.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/dde/wire.h"

namespace hako::progman {

class Link {
 public:
  virtual ~Link() = default;
  // One request and its reply; nullopt when no reply came in time or the server is gone.
  virtual std::optional<wire::Reply> Transact(char kind, std::string_view payload,
                                              std::uint32_t timeoutMs) = 0;
};

// A connection to the running group manager (socket or in-process), null when none answers.
std::unique_ptr<Link> OpenLink();
// Makes the group manager's window known to FindWindow/PostMessage and its program to the headless
// launcher; done once, when a DDE instance is first made.
void RegisterWindow();

}  // namespace hako::progman
