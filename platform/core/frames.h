// Counts presented frames and writes what a headless run records of them: the trace
// (HAKO_TRACE), screenshots (HAKO_SHOTS, HAKO_SHOT_EVERY), the frame limit (HAKO_FRAMES).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/wintypes.h"

namespace hako::frames {

struct Picture {
  const std::uint8_t* pixels = nullptr;  // 8-bit indexes, top row first
  int width = 0;
  int height = 0;
  int pitch = 0;
  const win::PALETTEENTRY* palette = nullptr;  // 256 entries
};

// Called by the display for every presented frame: counts it, writes its trace line
// ("<frame> <virtual ms> <hash of pixels and palette, 16 hex digits>") and screenshot, applies the
// input script's events due next, and calls the quit handler once the frame limit is reached.
void OnPresented(const Picture& picture);
long Presented();
// Writes out the trace lines still buffered; called when a program's run ends (the lines are
// written in blocks of frames).
void Flush();
// The trace hash: XXH3-64 of the width and height (32-bit little-endian), the picture's rows
// (without the pitch's padding) and the palette's red, green and blue bytes.
std::uint64_t Hash(const Picture& picture);
// Writes the picture as an RGB PNG; false on failure.
bool WritePng(const Picture& picture, const std::string& hostPath);

// While on, each presented frame is compared with the one before: PictureChanges counts the frames
// that showed a different picture (hash of pixels and palette), the first frame watched included.
// Off by default; costs a hash a frame.
void WatchPictures(bool on);
long PictureChanges();

void SetQuitHandler(std::function<void()> handler);
void ResetForTests();

}  // namespace hako::frames
