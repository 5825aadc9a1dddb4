// Fuzz target: MIDI stream files (.mds) of any bytes load into stream buffers that each hold
// their events within the buffer size the file names, or leave the player empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/testing/fuzz_folder.h"
#include "qormgame/midi_stream_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  folder.Write("tune.mds", data, size);
  CMidiStreamPlayer player;
  if (player.LoadFile("tune.mds") != player.IsLoaded()) std::abort();
  for (std::uint32_t k = 0; k < player.BufferCount(); ++k) {
    const mm::MIDIHDR* header = player.Header(k);
    if (header == nullptr || header->dwBytesRecorded > header->dwBufferLength) std::abort();
  }
  player.Unload();
  return 0;
}
