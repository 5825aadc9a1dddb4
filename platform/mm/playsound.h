// PlaySound: one sound at a time through the mixer, from memory or from a file.
#pragma once
#include "platform/mm/mmtypes.h"

namespace mm {

constexpr DWORD SND_SYNC = 0x0;
constexpr DWORD SND_ASYNC = 0x1;
constexpr DWORD SND_NODEFAULT = 0x2;
constexpr DWORD SND_MEMORY = 0x4;
constexpr DWORD SND_LOOP = 0x8;
constexpr DWORD SND_NOSTOP = 0x10;
constexpr DWORD SND_PURGE = 0x40;
constexpr DWORD SND_NOWAIT = 0x2000;
constexpr DWORD SND_FILENAME = 0x20000;

// A null sound stops the current one. SND_MEMORY takes a RIFF WAVE image; otherwise the name is a
// file. Synchronous play returns after the sound's length on the clock. False when the sound
// cannot be played (no device, a damaged image, SND_LOOP without SND_ASYNC).
BOOL PlaySound(const char* sound, win::HMODULE module, DWORD flags);
// PlaySound of an image whose size the caller knows: nothing past `size` bytes is read, whatever
// its RIFF header claims. Takes the same flags (SND_MEMORY implied).
BOOL PlaySoundImage(const void* image, std::size_t size, DWORD flags);

// Reads the format and the sample bytes of a RIFF WAVE image of `size` bytes; false when it has no
// PCM "fmt " and "data" chunk. A "fmt " chunk shorter than the record is read as far as it goes,
// the rest zero; a "data" chunk running past the image is cut at its end.
bool ParseWaveImage(const void* image, std::size_t size, WAVEFORMATEX* format, const unsigned char** samples,
                    DWORD* bytes);

}  // namespace mm
