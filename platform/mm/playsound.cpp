// PlaySound through the mixer: the current sound is one voice, replaced by the next call.
#include "platform/mm/playsound.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/dsound/device.h"
#include "platform/mm/mmio.h"

namespace mm {

// Opens the image as a read-only memory file, finds its RIFF WAVE form, reads "fmt ", then
// searches the form again for "data".
bool ParseWaveImage(const void* image, std::size_t size, WAVEFORMATEX* format, const unsigned char** samples,
                    DWORD* bytes) {
  // cchBuffer is a LONG, so larger images are refused.
  if (!image || size < 12 || size > 0x7FFFFFFF) return false;
  MMIOINFO info;
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = static_cast<char*>(const_cast<void*>(image));
  info.cchBuffer = static_cast<LONG>(size);
  HMMIO h = mmioOpen(nullptr, &info, MMIO_READ);
  if (!h) return false;
  MMCKINFO riff, fmt, data;
  riff.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
  fmt.ckid = win::mmioFOURCC('f', 'm', 't', ' ');
  data.ckid = win::mmioFOURCC('d', 'a', 't', 'a');
  bool ok =
      mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) == 0 && mmioDescend(h, &fmt, &riff, MMIO_FINDCHUNK) == 0;
  if (ok) {
    WAVEFORMATEX f;
    // At most sizeof(WAVEFORMATEX) bytes are read. *format is zeroed first, so a 16-byte PCM
    // format chunk leaves cbSize and any later fields at 0.
    const LONG want = static_cast<LONG>(std::min<DWORD>(fmt.cksize, sizeof(WAVEFORMATEX)));
    ok = mmioRead(h, reinterpret_cast<char*>(&f), want) == want;
    if (format) {
      *format = WAVEFORMATEX{};
      std::memcpy(format, &f, static_cast<std::size_t>(want));
    }
    mmioAscend(h, &fmt, 0);
    // The data chunk may come before or after "fmt ": search the whole form.
    mmioSeek(h, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET);
    ok = ok && mmioDescend(h, &data, &riff, MMIO_FINDCHUNK) == 0;
  }
  mmioClose(h, 0);
  if (!ok) return false;
  // bytes is clamped to what lies between the data offset and the image's end, so a data chunk
  // that claims more than the image holds yields only the bytes present.
  const std::size_t available = size - std::min<std::size_t>(size, data.dwDataOffset);
  if (samples) *samples = static_cast<const unsigned char*>(image) + data.dwDataOffset;
  if (bytes) *bytes = static_cast<DWORD>(std::min<std::size_t>(data.cksize, available));
  return true;
}

namespace {

// lock serialises Play calls; current is the one voice that may be sounding; deviceOpen records
// that this player has opened the device.
struct Player {
  std::mutex lock;
  std::shared_ptr<hako::audio::Voice> current;
  bool deviceOpen = false;
};

Player& ThePlayer() {
  static Player* player = new Player;
  return *player;
}

// Caller holds p.lock.
void StopCurrent(Player& p) {
  if (p.current) hako::audio::DeviceMixer().Stop(p.current);
  p.current.reset();
}

// The voice's playing flag is read under the mixer's lock.
bool Playing(const std::shared_ptr<hako::audio::Voice>& v) {
  std::lock_guard lock(hako::audio::DeviceMixer().Lock());
  return v->playing;
}

}  // namespace

namespace {
// Declared here because PlaySound and PlaySoundImage call it before its definition.
BOOL Play(const char* sound, std::size_t knownSize, DWORD flags);
}

BOOL PlaySound(const char* sound, win::HMODULE, DWORD flags) { return Play(sound, 0, flags); }

BOOL PlaySoundImage(const void* image, std::size_t size, DWORD flags) {
  // A null image stops the current sound, as PlaySound(nullptr) does.
  if (!image) return Play(nullptr, 0, flags);
  // An image of at least 12 bytes has its size passed on as knownSize, which later clamps the size
  // read from the RIFF header.
  if (size < 12) return win::FALSE;
  return Play(static_cast<const char*>(image), size, flags | SND_MEMORY);
}

namespace {
BOOL Play(const char* sound, std::size_t knownSize, DWORD flags) {
  Player& p = ThePlayer();
  std::unique_lock lock(p.lock);
  // A null sound or SND_PURGE stops the current voice and succeeds.
  if (!sound || (flags & SND_PURGE)) {
    StopCurrent(p);
    return win::TRUE;
  }
  // A loop is refused unless it plays asynchronously.
  if ((flags & SND_LOOP) && !(flags & SND_ASYNC)) return win::FALSE;
  // SND_NOSTOP fails while the current voice is still sounding.
  if ((flags & SND_NOSTOP) && p.current && Playing(p.current)) return win::FALSE;

  std::vector<unsigned char> file;
  const unsigned char* image = reinterpret_cast<const unsigned char*>(sound);
  std::size_t size = 0;
  if (flags & SND_MEMORY) {
    if (std::memcmp(image, "RIFF", 4) != 0) return win::FALSE;
    // The image size is 8 plus the RIFF header's size, so a header size of 36 gives 44.
    // PlaySoundImage clamps it to the size it was given, while PlaySound with SND_MEMORY relies on
    // the header alone.
    size = 8 + (image[4] | (image[5] << 8) | (image[6] << 16) | (static_cast<std::size_t>(image[7]) << 24));
    if (knownSize) size = std::min(size, knownSize);
  } else {
    HMMIO h = mmioOpen(sound, nullptr, MMIO_READ);
    if (!h) return win::FALSE;
    // The end seek gives the file's length. A -1 becomes an empty image, which the parse then
    // rejects.
    const LONG length = mmioSeek(h, 0, SEEK_END);
    mmioSeek(h, 0, SEEK_SET);
    file.resize(static_cast<std::size_t>(std::max<LONG>(length, 0)));
    mmioRead(h, reinterpret_cast<char*>(file.data()), static_cast<LONG>(file.size()));
    mmioClose(h, 0);
    image = file.data();
    size = file.size();
  }
  WAVEFORMATEX format;
  const unsigned char* samples = nullptr;
  DWORD bytes = 0;
  // Only PCM with 1 or 2 channels, 8 or 16 bits per sample and 100 to 100000 Hz is accepted.
  if (!ParseWaveImage(image, size, &format, &samples, &bytes) || format.wFormatTag != WAVE_FORMAT_PCM ||
      (format.nChannels != 1 && format.nChannels != 2) ||
      (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) || format.nSamplesPerSec < 100 ||
      format.nSamplesPerSec > 100000)
    return win::FALSE;
  // The device is reopened if it was closed since this player opened it.
  if (!p.deviceOpen || !hako::audio::DeviceOpen()) {
    if (!hako::audio::OpenDevice()) return win::FALSE;
    p.deviceOpen = true;  // kept for the rest of the run
  }
  StopCurrent(p);
  auto& mixer = hako::audio::DeviceMixer();
  // The samples are copied into the voice's own buffer, so neither the file vector nor the
  // caller's image has to outlive the call.
  auto memory = std::make_shared<std::vector<std::uint8_t>>(samples, samples + bytes);
  auto voice = mixer.NewVoice(
      {static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample, format.nChannels}, std::move(memory));
  mixer.Play(voice, (flags & SND_LOOP) != 0);
  p.current = voice;
  // The lock is released before any wait, so other calls, such as a purge, can proceed while a
  // synchronous sound plays.
  lock.unlock();
  if (!(flags & SND_ASYNC)) {
    // align is at least 1 after the format checks. For example, 88200 bytes of 16-bit stereo make
    // 22050 frames, which at 22050 Hz is a 1000 ms sleep, followed by up to 100 polls.
    const DWORD align = static_cast<DWORD>(format.nChannels * format.wBitsPerSample / 8);
    const DWORD ms =
        static_cast<DWORD>(static_cast<std::uint64_t>(bytes / align) * 1000 / format.nSamplesPerSec);
    win::Sleep(ms);
    for (int guard = 0; guard < 100 && Playing(voice); ++guard) win::Sleep(hako::audio::kHeadlessPeriodMs);
  }
  return win::TRUE;
}
}  // namespace

}  // namespace mm
