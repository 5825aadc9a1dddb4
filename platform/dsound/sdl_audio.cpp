// The SDL output of the device mixer: SDL audio's callback pulls the mixed frames.
#include <SDL.h>

#include "platform/core/leak_scope.h"
#include "platform/core/sdl_thread.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/output.h"

namespace hako::audio {
namespace {

SDL_AudioDeviceID g_device = 0;
Pull g_pull = nullptr;

// SDL hands over interleaved 16-bit stereo, four bytes per frame, so the byte count divided by 4
// is the frame count: a 4096-byte stream is 1024 frames.
void Callback(void*, Uint8* stream, int bytes) { g_pull(reinterpret_cast<std::int16_t*>(stream), bytes / 4); }

// On the SDL thread, as everything that sets SDL up.
bool OpenOnSdlThread(Pull pull, std::string* why) {
  [[maybe_unused]] SystemLibraryAllocations systemLibraries;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *why = SDL_GetError();
    return false;
  }
  // The pull is stored before the device is opened and unpaused, so the callback never runs with a
  // null pull.
  g_pull = pull;
  SDL_AudioSpec want{}, have{};
  want.freq = kDeviceRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &Callback;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_device == 0) {
    *why = SDL_GetError();
    // Undoes the subsystem start above, so a failed open leaves audio as it found it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // The device opens paused; unpausing it starts the callbacks.
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

bool Open(Pull pull, std::string* why) {
  bool open = false;
  hako::sdlthread::Call([&] { open = OpenOnSdlThread(pull, why); });
  return open;
}

void Close() {
  // Does nothing when no device is open, so Close is harmless after a failed Open.
  if (g_device == 0) return;
  hako::sdlthread::Call([] {
    SDL_CloseAudioDevice(g_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device = 0;
  });
}

}  // namespace

const Output& SdlOutput() {
  static const Output output{"sdl", &Open, &Close};
  return output;
}

}  // namespace hako::audio
