// Input capture files: 8,000 frames of two input-bit bytes (player 1, player 2), no header.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace hako::standin {

constexpr std::size_t kCaptureFrames = 8000;
constexpr std::size_t kCaptureBytes = 2 * kCaptureFrames;

// Input bits of a frame.
constexpr std::uint8_t kInputLeft = 0x01;
constexpr std::uint8_t kInputRight = 0x02;
constexpr std::uint8_t kInputUp = 0x04;
constexpr std::uint8_t kInputDown = 0x08;
constexpr std::uint8_t kInputButton1 = 0x10;
constexpr std::uint8_t kInputButton2 = 0x20;
constexpr std::uint8_t kInputButton3 = 0x40;

// Frames beyond 8,000 are dropped, missing frames are zero; bit 0x80 is cleared.
std::vector<std::uint8_t> MakeCapture(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& frames);
// An attract-demo capture: player 1 weaves left and right, moves up and down and fires.
std::vector<std::uint8_t> MakeDemoCapture();

}  // namespace hako::standin
