// The presented-frame counter and what a headless run records of each frame: the trace line,
// the screenshots, the frame limit; the script's input events are applied after each frame.
#include "platform/core/frames.h"

#include <png.h>
#include <sys/stat.h>

// The hashing state lives on the stack; on x86 the library picks the widest vector unit the
// processor has (the hash is the same on every one).
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xxh_x86dispatch.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/input.h"

namespace hako::frames {
namespace {

constexpr long kTraceBlock = 64;  // frames whose trace lines are written out together

std::mutex g_mutex;
long g_presented = 0;
bool g_quitCalled = false;
std::function<void()> g_quit;
FILE* g_trace = nullptr;
bool g_traceOpened = false;
// Pictures watched for changes (WatchPictures): the last one's hash, and the count of changes.
bool g_watch = false;
bool g_watchHave = false;
std::uint64_t g_watchHash = 0;
long g_changes = 0;

void MakeDirs(const std::string& path) {
  for (std::size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') ::mkdir(path.substr(0, pos).c_str(), 0755);
  }
}

struct PngWriter {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (file != nullptr) std::fclose(file);
  }
};

}  // namespace

std::uint64_t Hash(const Picture& picture) {
  XXH3_state_t state;
  XXH3_INITSTATE(&state);
  XXH3_64bits_reset(&state);
  const int width = picture.width > 0 ? picture.width : 0;
  const int height = picture.height > 0 ? picture.height : 0;
  std::uint8_t size[8];
  for (int i = 0; i < 4; ++i) {
    size[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (8 * i));
    size[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (8 * i));
  }
  XXH3_64bits_update(&state, size, sizeof size);
  if (picture.pixels != nullptr && width > 0) {
    if (picture.pitch == width) {
      XXH3_64bits_update(&state, picture.pixels, static_cast<std::size_t>(width) * height);
    } else {
      for (int y = 0; y < height; ++y)
        XXH3_64bits_update(&state, picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch,
                           static_cast<std::size_t>(width));
    }
  }
  std::uint8_t colours[256 * 3] = {};
  if (picture.palette != nullptr) {
    for (int i = 0; i < 256; ++i) {
      colours[3 * i] = picture.palette[i].peRed;
      colours[3 * i + 1] = picture.palette[i].peGreen;
      colours[3 * i + 2] = picture.palette[i].peBlue;
    }
  }
  XXH3_64bits_update(&state, colours, sizeof colours);
  return XXH3_64bits_digest(&state);
}

bool WritePng(const Picture& picture, const std::string& hostPath) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 || picture.pitch < picture.width)
    return false;
  PngWriter w;
  w.file = std::fopen(hostPath.c_str(), "wb");
  if (w.file == nullptr) return false;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (w.png == nullptr) return false;
  w.info = png_create_info_struct(w.png);
  if (w.info == nullptr) return false;
  std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* src = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.pitch;
    for (int x = 0; x < picture.width; ++x) {
      win::PALETTEENTRY e = picture.palette != nullptr ? picture.palette[src[x]] : win::PALETTEENTRY{};
      row[static_cast<std::size_t>(x) * 3] = e.peRed;
      row[static_cast<std::size_t>(x) * 3 + 1] = e.peGreen;
      row[static_cast<std::size_t>(x) * 3 + 2] = e.peBlue;
    }
    png_write_row(w.png, row.data());
  }
  png_write_end(w.png, nullptr);
  return std::fflush(w.file) == 0;
}

void OnPresented(const Picture& picture) {
  clock::NoteCall();  // a presented frame ends a run of clock reads
  long frame;
  bool quit = false;
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    frame = ++g_presented;
    if (!g_traceOpened) {
      const std::string tracePath = env::Get("HAKO_TRACE");
      if (!tracePath.empty()) {
        g_traceOpened = true;
        g_trace = std::fopen(tracePath.c_str(), "wb");  // a run's trace starts empty
        if (g_trace == nullptr) std::fprintf(stderr, "hako: cannot write trace %s\n", tracePath.c_str());
      }
    }
    const std::uint64_t hash = g_trace != nullptr || g_watch ? Hash(picture) : 0;
    if (g_watch) {
      if (!g_watchHave || hash != g_watchHash) ++g_changes;  // the first one watched is new too
      g_watchHash = hash;
      g_watchHave = true;
    }
    if (g_trace != nullptr) {
      std::fprintf(g_trace, "%ld %u %016llx\n", frame, static_cast<unsigned>(clock::Peek()),
                   static_cast<unsigned long long>(hash));
      // Written out in blocks of frames (a write per frame costs more than its hash), from the
      // frame limit on at every frame, and at the end of the run (Flush).
      const long limit = env::FramesLimit();
      if (frame % kTraceBlock == 0 || (limit > 0 && frame >= limit)) std::fflush(g_trace);
    }
    const std::string shots = env::Get("HAKO_SHOTS");
    if (!shots.empty()) {
      long every = std::strtol(env::Get("HAKO_SHOT_EVERY").c_str(), nullptr, 10);
      if (every <= 0) every = 1;
      if (frame % every == 0) {
        MakeDirs(shots);
        char name[64];
        std::snprintf(name, sizeof name, "/frame_%06ld.png", frame);
        if (!WritePng(picture, shots + name))
          std::fprintf(stderr, "hako: cannot write %s%s\n", shots.c_str(), name);
      }
    }
    const long limit = env::FramesLimit();
    if (limit > 0 && frame >= limit && !g_quitCalled) {
      g_quitCalled = true;
      quit = true;
      handler = g_quit;
    }
  }
  input::ApplyDue(frame);
  if (quit) {
    if (handler) {
      handler();
    } else {
      input::Event e;
      e.kind = input::Event::Kind::Quit;
      e.frame = frame;
      input::Feed(e);
    }
  }
}

void Flush() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_trace != nullptr) std::fflush(g_trace);
}

long Presented() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_presented;
}

void SetQuitHandler(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_quit = std::move(handler);
}

void WatchPictures(bool on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!on) g_watchHave = false;
  g_watch = on;
}

long PictureChanges() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_changes;
}

void ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_presented = 0;
  g_watch = g_watchHave = false;
  ++g_changes;  // a new run shows a new picture: a streak of prompts does not run on into it
  g_quitCalled = false;
  g_quit = nullptr;
  if (g_trace != nullptr) std::fclose(g_trace);
  g_trace = nullptr;
  g_traceOpened = false;
}

}  // namespace hako::frames
