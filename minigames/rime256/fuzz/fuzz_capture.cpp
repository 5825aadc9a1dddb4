// Fuzz target: capture files of any bytes are refused unless they have the capture's size, and a
// loaded capture replays through both input classes (the game library's and the mini games').
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gamelib/input_device.h"
#include "minigames/rime256/twin_stick_input.h"
#include "platform/testing/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  // The file as given, which is refused unless it has exactly the capture's size.
  folder.Write("vntr2.cap", data, size);
  CInputDevice device;
  const int loaded = device.LoadCapture("vntr2.cap");
  if (loaded != (size == static_cast<std::size_t>(CAPTURE_BYTES))) std::abort();
  // The bytes cut or padded to the capture's size, which both classes load and replay.
  std::vector<std::uint8_t> capture(data, data + (size < CAPTURE_BYTES ? size : CAPTURE_BYTES));
  capture.resize(CAPTURE_BYTES);
  folder.Write("vntr2.cap", capture.data(), capture.size());
  if (!device.LoadCapture("vntr2.cap")) std::abort();
  CTwinStickInput sticks;
  std::int32_t block[48];
  std::int32_t counters[CTwinStickInput::kCounters];
  device.StartRecording();
  device.StopRecording();
  // Every frame and past the end when the first byte is odd, else the first frames only (quicker).
  const int frames = size > 0 && (data[0] & 1) ? CAPTURE_FRAMES + 2 : 64;
  for (int frame = 0; frame < frames; ++frame) {
    device.ReplayStep(block);
    sticks.ReplayStep(counters);
  }
  return 0;
}
