// The program's one sound output: the device mixer, the output pulling from it (the sound card, or the
// headless output's clock task when headless or when no sound card opens) and the HAKO_AUDIO_OUT
// recording.
#include "platform/dsound/device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/no_display.h"
#include "platform/dsound/output.h"

namespace hako::audio {

namespace {

struct Device {
  std::mutex opening;  // serialises opening and closing; outputs pull without it
  std::mutex lock;     // users and the recording
  int users = 0;
  bool missing = false;
  bool headless = false;
  const Output* output = nullptr;  // while open
  bool toldSilent = false;         // the run was told once that it has no sound
  std::FILE* out = nullptr;
  std::string outPath;
  std::uint64_t outFrames = 0;
  bool atExitRegistered = false;
  bool testsHear = false;
};

Device& TheDevice() {
  static Device* device = new Device;  // outlives static destruction: the exit hook uses it
  return *device;
}

Mixer& TheMixer() {
  static Mixer* mixer = new Mixer;
  return *mixer;
}

void PutU32(std::FILE* f, std::uint32_t v) {
  const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                             std::uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void WriteHeader(Device& d) {
  const std::uint32_t bytes =
      static_cast<std::uint32_t>(std::min<std::uint64_t>(d.outFrames * 4, 0xFFFFFFD0u));
  std::fseek(d.out, 0, SEEK_SET);
  std::fwrite("RIFF", 1, 4, d.out);
  PutU32(d.out, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, d.out);
  PutU32(d.out, 16);
  PutU32(d.out, 0x00020001u);  // PCM, two channels
  PutU32(d.out, kDeviceRate);
  PutU32(d.out, kDeviceRate * 4);
  PutU32(d.out, 0x00100004u);  // block 4, 16 bits
  std::fwrite("data", 1, 4, d.out);
  PutU32(d.out, bytes);
  std::fseek(d.out, 0, SEEK_END);
  std::fflush(d.out);
}

// Appends mixed frames to the recording (caller holds the device lock).
void Record(Device& d, const std::int16_t* stereo, int frames) {
  if (!d.out) return;
  std::fwrite(stereo, sizeof(std::int16_t), static_cast<std::size_t>(frames) * 2, d.out);
  d.outFrames += static_cast<std::uint64_t>(frames);
}

void StartRecording(Device& d) {
  if (d.out) return;
  d.outPath = env::Get("HAKO_AUDIO_OUT");
  if (d.outPath.empty()) return;
  d.out = std::fopen(d.outPath.c_str(), "wb+");
  d.outFrames = 0;
  if (d.out) WriteHeader(d);
}

// Headless: the recording is aligned with virtual time, silence filling the gaps.
void PadToNow(Device& d) {
  if (!d.out || !d.headless) return;
  const std::uint64_t now = static_cast<std::uint64_t>(clock::Peek()) * kDeviceRate / 1000;
  static const std::int16_t zeros[2 * 1024] = {};
  while (d.outFrames < now) {
    const int n = static_cast<int>(std::min<std::uint64_t>(now - d.outFrames, 1024));
    Record(d, zeros, n);
  }
}

// What every output pulls: the mixed frames, recorded when HAKO_AUDIO_OUT is set.
void PullMixed(std::int16_t* stereo, int frames) {
  std::int16_t local[kHeadlessChunk * 2];
  if (!stereo) {
    frames = std::min(frames, kHeadlessChunk);
    bool recording;
    {
      Device& d = TheDevice();
      std::lock_guard lock(d.lock);
      recording = d.out != nullptr;
    }
    // Sound nobody hears or records is not made; everything else moves on exactly as if it were.
    if (!recording) {
      TheMixer().Skip(frames);
      return;
    }
    stereo = local;
  }
  TheMixer().Render(stereo, frames);
  Device& d = TheDevice();
  std::lock_guard lock(d.lock);
  Record(d, stereo, frames);
}

void FlushAtExit() { FlushOutput(); }

}  // namespace

Mixer& DeviceMixer() { return TheMixer(); }

bool OpenDevice() {
  Device& d = TheDevice();
  std::lock_guard opening(d.opening);
  {
    std::lock_guard lock(d.lock);
    if (d.missing || env::Get("HAKO_AUDIO_DEVICE") == "none") return false;
    if (d.users > 0) {
      ++d.users;
      return true;
    }
    d.headless = env::Headless();
    d.users = 1;
    StartRecording(d);
    PadToNow(d);
    if (!d.atExitRegistered) {
      d.atExitRegistered = true;
      std::atexit(&FlushAtExit);
    }
  }
  if (!d.headless) nodisplay::CheckFirst();
  const Output* output = d.headless ? &HeadlessOutput() : &SdlOutput();
  std::string why;
  if (!output->open(&PullMixed, &why)) {
    // No sound card: the sound services keep their real-time pace on the clock, heard by nobody.
    output = &HeadlessOutput();
    output->open(&PullMixed, &why);
    std::lock_guard lock(d.lock);
    if (!d.toldSilent) {
      d.toldSilent = true;
      std::fprintf(stderr, "hako: no sound device could be opened (%s); running without sound\n",
                   why.c_str());
    }
  }
  d.output = output;
  return true;
}

void CloseDevice() {
  Device& d = TheDevice();
  std::lock_guard opening(d.opening);
  {
    std::lock_guard lock(d.lock);
    if (d.users == 0 || --d.users > 0) return;
  }
  if (const Output* output = std::exchange(d.output, nullptr)) output->close();
  FlushOutput();
}

bool DeviceOpen() {
  Device& d = TheDevice();
  std::lock_guard lock(d.lock);
  return d.users > 0;
}

void FlushOutput() {
  Device& d = TheDevice();
  std::lock_guard lock(d.lock);
  if (d.out) WriteHeader(d);
}

bool SoundIsHeard() {
  Device& d = TheDevice();
  std::lock_guard opening(d.opening);
  std::lock_guard lock(d.lock);
  return d.testsHear || d.out || (d.output && d.output != &HeadlessOutput());
}

void HearForTests() {
  Device& d = TheDevice();
  std::lock_guard lock(d.lock);
  d.testsHear = true;
}

void SetDeviceMissingForTests(bool missing) {
  Device& d = TheDevice();
  std::lock_guard lock(d.lock);
  d.missing = missing;
}

void ResetForTests() {
  Device& d = TheDevice();
  {
    std::lock_guard lock(d.lock);
    if (d.users > 0) d.users = 1;
  }
  CloseDevice();
  {
    std::lock_guard lock(d.lock);
    if (d.out) {
      WriteHeader(d);
      std::fclose(d.out);
      d.out = nullptr;
    }
    d.outFrames = 0;
    d.missing = false;
    d.toldSilent = false;
    d.testsHear = false;
  }
  TheMixer().Clear();
}

}  // namespace hako::audio
