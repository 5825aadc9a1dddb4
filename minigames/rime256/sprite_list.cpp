// CSpriteList: images, palette and motions; the BMP loader, drawing into planes, the sprite-data
// file and frame stepping. The sprite script reader is in sprite_script.cpp.
#include "minigames/rime256/sprite_list.h"

#include <cstring>
#include <new>

#include "minigames/rime256/sprite_list_texts.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"

namespace {

// The class-wide default plane.
std::uint8_t* g_DefaultPlane = nullptr;
// The default plane starts 320 x 240 with no buffer; DrawToPlane uses these whenever its caller
// passes a null buffer.
int g_DefaultPlaneWidth = 320;
int g_DefaultPlaneHeight = 240;
int g_DefaultPlaneSet = 0;

// Little-endian, independent of the host's byte order.
std::int32_t ReadInt32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadUint16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Writes value least significant byte first, matching ReadInt32.
void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

using namespace sprite_list_texts;

CSpriteList::CSpriteList() = default;

CSpriteList::CSpriteList(int count) { CreateDummys(count); }

// The sprite-data file of the same name is read only when the script reader returns 0.
CSpriteList::CSpriteList(const char* fileName) {
  if (!LoadFromScript(fileName)) LoadFromFile(fileName);
}

// Frees every image's pixel array along with the list.
CSpriteList::~CSpriteList() { FreeImages(); }

// Motions, palette and m_Initialised are left as they are.
void CSpriteList::FreeImages() {
  for (SpriteImage& image : m_Images) delete[] image.pixels;
  m_Images.clear();
  m_ImageCount = 0;
}

// The new images are built first, so a bad count or a failed allocation leaves the current list
// untouched. Each new image is 4 x 4 zeroed bytes, every motion is reset and motion and frame go
// back to 0. A count of 0 gives an empty but initialised list.
int CSpriteList::CreateDummys(int count) {
  if (count < 0 || count > kMaxImages) {
    win::OutputDebugString(kCreateDummysFailed.c_str());
    return 0;
  }
  std::vector<SpriteImage> images;
  try {
    images.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    win::OutputDebugString(kCreateDummysFailed.c_str());
    return 0;
  }
  for (SpriteImage& image : images) {
    image.width = image.height = 4;
    image.size = AllocateImageMemory(&image.pixels, 4, 4, 1);
  }
  for (SpriteMotion& motion : m_Motions) motion = SpriteMotion{};
  m_Motion = 0;
  m_Frame = 0;
  // The old images go with their pixels.
  FreeImages();
  m_Images = std::move(images);
  m_ImageCount = count;
  m_Initialised = 1;
  return 1;
}

// Frees the old array, then allocates width x height x bytesPerPixel zeroed bytes, for example 33
// x 10 x 1 = 330. A zero size still gets one byte, so the pointer is non-null. Returns the byte
// count, or -1 with *pixels null on a negative argument, a size above 0x7FFFFFFF or a failed
// allocation.
int CSpriteList::AllocateImageMemory(std::uint8_t** pixels, int width, int height, int bytesPerPixel) {
  delete[] * pixels;
  *pixels = nullptr;
  const long long size = static_cast<long long>(width) * height * bytesPerPixel;
  if (width < 0 || height < 0 || bytesPerPixel < 0 || size > 0x7FFFFFFF) {
    win::OutputDebugString(kAllocFailed.c_str());
    return -1;
  }
  *pixels = new (std::nothrow) std::uint8_t[size ? static_cast<std::size_t>(size) : 1]();
  if (!*pixels) {
    win::OutputDebugString(kAllocFailed.c_str());
    return -1;
  }
  return static_cast<int>(size);
}

// Reads an uncompressed 8-bit BMP whose palette sits at offset 54, so the file must hold at least
// the 14-byte file header and 1064 bytes after it. The image is built completely before the old
// pixels at index are freed, so any refusal leaves the old image in place.
int CSpriteList::GetImageforBMP(const char* fileName, int index, int hotX, int hotY, int usePalette) {
  if (!m_Initialised) {
    win::OutputDebugString(kBmpNotInit.c_str());
    return 0;
  }
  if (index < 0 || index >= m_ImageCount) {
    win::OutputDebugString(kBmpIndex.c_str());
    return 0;
  }
  auto file = hako::files::ReadWholeFile(fileName);
  if (!file || file->size() < 14 + 1064) return 0;
  const std::uint8_t* b = file->data();
  if (b[0] != 'B' || b[1] != 'M') return 0;
  const std::uint32_t pixelOffset = static_cast<std::uint32_t>(ReadInt32(b + 10));
  const std::int32_t pictureWidth = ReadInt32(b + 18);
  const std::int32_t height = ReadInt32(b + 22);
  if (ReadUint16(b + 28) != 8 || ReadInt32(b + 30) != 0) return 0;
  // Only bottom-up pictures whose rows all lie inside the file.
  if (pictureWidth <= 0 || pictureWidth > 0x10000 || height <= 0 || height > 0x10000) return 0;
  // Rows in the file are padded to four bytes, and the padded width becomes the image's width: a
  // 10-pixel wide picture gives a 12-pixel image.
  const std::int32_t width = (pictureWidth + 3) & ~3;
  const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // Compared by subtraction so that a large offset plus the pixel bytes cannot overflow.
  if (pixelOffset > file->size() || bytes > file->size() - pixelOffset) return 0;

  std::uint8_t* pixels = nullptr;
  const int size = AllocateImageMemory(&pixels, width, height, 1);
  if (size < 0) return 0;
  // The file's first (bottom) row becomes the image's last row.
  for (std::int32_t row = 0; row < height; ++row)
    std::memcpy(pixels + static_cast<std::size_t>(height - 1 - row) * width,
                b + pixelOffset + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width));
  if (usePalette == 1) {
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* q = b + 54 + 4 * i;
      // BMP entries are stored blue, green, red, reserved; they are reordered, and flags are set
      // to 4.
      m_Palette[i] = {q[2], q[1], q[0], 4};
    }
  }
  SpriteImage& image = m_Images[static_cast<std::size_t>(index)];
  delete[] image.pixels;
  image = {width, height, size, hotX, hotY, pixels};
  return 1;
}

// Stores the plane in this list only.
void CSpriteList::SetPlane(std::uint8_t* buffer, int width, int height) {
  m_PlaneBuffer = buffer;
  m_PlaneWidth = width;
  m_PlaneHeight = height;
  m_PlaneSet = 1;
}

// Sets the globals, so the change reaches every list that draws with a null buffer.
int CSpriteList::SetDefaultPlane(std::uint8_t* buffer, int width, int height) {
  g_DefaultPlane = buffer;
  g_DefaultPlaneWidth = width;
  g_DefaultPlaneHeight = height;
  g_DefaultPlaneSet = 1;
  return 1;
}

// Centres the image on (x, y), offset by the hot spot, which is mirrored with the image. With a 16
// x 8 image, hot spot (3, 0) and (x, y) = (100, 50), the top-left is (95, 46); mirrored left to
// right it is (89, 46), reading each row from column 15 backwards. Clipping on the left or top
// moves the source start by the cut amount in the reading direction.
int CSpriteList::DrawToPlane(int x, int y, int index, std::uint32_t flags, std::uint8_t* buffer,
                             int planeWidth, int planeHeight) {
  if (!m_Initialised) {
    win::OutputDebugString(kDrawNotInit.c_str());
    return 0;
  }
  if (index < 0 || index >= m_ImageCount) {
    win::OutputDebugString(kDrawIndex.c_str());
    return 0;
  }
  if (!buffer) {
    buffer = g_DefaultPlane;
    planeWidth = g_DefaultPlaneWidth;
    planeHeight = g_DefaultPlaneHeight;
  }
  const SpriteImage& image = m_Images[static_cast<std::size_t>(index)];
  int w = image.width;
  int h = image.height;
  if (w == 0 || h == 0) return 1;
  // Nowhere to draw, or nothing to draw from.
  if (!buffer || planeWidth <= 0 || planeHeight <= 0 || !image.pixels || image.size < 0) return 0;

  const int sx = (flags & SPRITE_MIRROR_LR) ? -1 : 1;
  const int sy = (flags & SPRITE_MIRROR_TB) ? -1 : 1;
  int srcX = sx < 0 ? w - 1 : 0;
  int srcY = sy < 0 ? h - 1 : 0;
  // The hot spot is the offset from (x, y) to the image's centre, mirrored with the image.
  int left = x - w / 2 + sx * image.hotX;
  int top = y - h / 2 + sy * image.hotY;
  if (left < 0) {
    srcX += -left * sx;
    w += left;
    left = 0;
  }
  if (left + w >= planeWidth) w = planeWidth - left;
  if (top < 0) {
    srcY += -top * sy;
    h += top;
    top = 0;
  }
  if (top + h >= planeHeight) h = planeHeight - top;
  if (w <= 0 || h <= 0) return 1;

  const bool keyed = (flags & SPRITE_KEY_ON) != 0;
  // The key is the image's top-left pixel, whatever the mirroring.
  const std::uint8_t key = image.pixels[0];
  for (int r = 0; r < h; ++r) {
    // image.width is the full row length, so clipping changes only the start and count, not the
    // row step.
    const std::uint8_t* src = image.pixels + static_cast<std::ptrdiff_t>(srcY + r * sy) * image.width + srcX;
    std::uint8_t* dst = buffer + static_cast<std::ptrdiff_t>(top + r) * planeWidth + left;
    for (int c = 0; c < w; ++c) {
      const std::uint8_t s = src[c * sx];
      if (!keyed || s != key) dst[c] = s;
    }
  }
  return 1;
}

// Writes the reserved word, the image count, the palette, one 20-byte record per image (width,
// height, size, hotX, hotY), the motion table and then each image's pixels, all words
// little-endian.
int CSpriteList::SaveToFile(const char* fileName) {
  std::vector<std::uint8_t> out;
  PutInt32(out, m_Reserved);
  PutInt32(out, m_ImageCount);
  for (const SpritePaletteEntry& e : m_Palette) out.insert(out.end(), {e.red, e.green, e.blue, e.flags});
  for (const SpriteImage& image : m_Images) {
    PutInt32(out, image.width);
    PutInt32(out, image.height);
    PutInt32(out, image.size);
    PutInt32(out, image.hotX);
    PutInt32(out, image.hotY);
  }
  for (const SpriteMotion& motion : m_Motions) {
    for (std::int32_t v : {motion.image, motion.duration, motion.next, motion.reserved}) PutInt32(out, v);
    for (std::int32_t v : motion.values) PutInt32(out, v);
  }
  // width x height bytes per image, as the reader takes them (zeros where pixels are missing).
  for (const SpriteImage& image : m_Images) {
    // The pixel count is width x height, the same count LoadFromFile skips per image.
    const std::size_t bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.pixels && image.size >= 0)
      out.insert(out.end(), image.pixels, image.pixels + bytes);
    else
      out.insert(out.end(), bytes, 0);
  }
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                                     win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString(kSaveFailed.c_str());
    return 0;
  }
  win::DWORD written = 0;
  win::WriteFile(file, out.data(), static_cast<win::DWORD>(out.size()), &written, nullptr);
  win::CloseHandle(file);
  return 1;
}

// Every count and size is checked before CreateDummys changes the list, so a refused file leaves
// the current list untouched.
int CSpriteList::LoadFromFile(const char* fileName) {
  auto file = hako::files::ReadWholeFile(fileName);
  if (!file) {
    win::OutputDebugString(kLoadOpen.c_str());
    return 0;
  }
  // Every size and count is checked against the file before the list changes.
  const std::vector<std::uint8_t>& b = *file;
  if (b.size() < kFileHeaderBytes) {
    win::OutputDebugString(kLoadRecord.c_str());
    return 0;
  }
  const std::int32_t count = ReadInt32(b.data() + 4);
  // With count 3, the file must hold the header, three 20-byte records and the whole motion table.
  if (count < 0 || count > kMaxImages ||
      b.size() - kFileHeaderBytes <
          static_cast<std::size_t>(count) * kFileImageRecordBytes + kFileMotionBytes) {
    win::OutputDebugString(kLoadRecord.c_str());
    return 0;
  }
  const std::uint8_t* records = b.data() + kFileHeaderBytes;
  const std::size_t pixelStart =
      kFileHeaderBytes + static_cast<std::size_t>(count) * kFileImageRecordBytes + kFileMotionBytes;
  std::uint64_t pixelBytes = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t width = ReadInt32(records + 20 * i);
    const std::int32_t height = ReadInt32(records + 20 * i + 4);
    // Each image is capped at 0x7FFFFFFF bytes and the sum is kept in 64 bits, so the total cannot
    // wrap before it is compared with the file.
    if (width < 0 || height < 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > 0x7FFFFFFF) {
      win::OutputDebugString(kLoadRecord.c_str());
      return 0;
    }
    pixelBytes += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  }
  if (pixelBytes > b.size() - pixelStart) {
    win::OutputDebugString(kLoadPixels.c_str());
    return 0;
  }

  // CreateDummys resets motions and frame; the file's motions overwrite them below.
  if (!CreateDummys(count)) return 0;
  m_Reserved = ReadInt32(b.data());
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* q = b.data() + 8 + 4 * i;
    // Entries are stored raw as red, green, blue, flags, unlike the BMP order.
    m_Palette[i] = {q[0], q[1], q[2], q[3]};
  }
  const std::uint8_t* pixels = b.data() + pixelStart;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* r = records + 20 * i;
    SpriteImage& image = m_Images[static_cast<std::size_t>(i)];
    image.width = ReadInt32(r);
    image.height = ReadInt32(r + 4);
    image.hotX = ReadInt32(r + 12);
    image.hotY = ReadInt32(r + 16);
    // The byte size becomes width x height whatever the file says.
    image.size = AllocateImageMemory(&image.pixels, image.width, image.height, 1);
    // The record's size word is not read; the copy is exactly width x height bytes.
    if (image.size > 0) std::memcpy(image.pixels, pixels, static_cast<std::size_t>(image.size));
    pixels += static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  }
  const std::uint8_t* m = records + 20 * static_cast<std::size_t>(count);
  for (SpriteMotion& motion : m_Motions) {
    motion.image = ReadInt32(m);
    motion.duration = ReadInt32(m + 4);
    motion.next = ReadInt32(m + 8);
    motion.reserved = ReadInt32(m + 12);
    for (int v = 0; v < 32; ++v) motion.values[v] = ReadInt32(m + 16 + 4 * v);
    m += sizeof(SpriteMotion);
  }
  return 1;
}

// Copies count records into consecutive slots from motion; the test is written as motion >
// kMotions - count so that motion + count is never computed.
int CSpriteList::SetAnimationData(int motion, const SpriteMotion* records, int count) {
  if (!records || count < 0 || motion < 0 || motion > kMotions - count) {
    win::OutputDebugString(kMotionOver.c_str());
    return 0;
  }
  for (int i = 0; i < count; ++i) m_Motions[motion + i] = records[i];
  return 1;
}

// Clears the slot, then sets image, duration and next.
int CSpriteList::SetAnimationData(int motion, int image, int duration, int following) {
  if (motion < 0 || motion >= kMotions) {
    win::OutputDebugString(kMotionOver.c_str());
    return 0;
  }
  SpriteMotion& m = m_Motions[motion];
  m = SpriteMotion{};
  m.image = image;
  m.duration = duration;
  m.next = following;
  return 1;
}

int CSpriteList::GetMotion(SpriteMotion* out) const { return GetMotion(m_Motion, out); }

int CSpriteList::GetMotion(int motion, SpriteMotion* out) const {
  if (!out || motion < 0 || motion >= kMotions) return 0;
  *out = m_Motions[motion];
  return 1;
}

// Draws the current motion's image onto the default plane.
int CSpriteList::Draw(int x, int y, std::uint32_t flags) {
  return DrawToPlane(x, y, m_Motions[m_Motion].image, flags, nullptr, 0, 0);
}

int CSpriteList::StepAndDraw(int x, int y, std::uint32_t flags) {
  FrameStep(1);
  return Draw(x, y, flags);
}

// Each step adds one to the frame; once it exceeds the motion's duration, the motion's next is
// followed and the frame restarts at 0. With duration 2 and frame 2, one step gives frame 3, so
// the next motion starts at frame 0. The work is done on copies and stored only at the end. Zero
// steps jump to the next motion at once and return 0 even when the jump is made.
int CSpriteList::FrameStep(int steps) {
  if (steps < 0 || steps > kMaxFrameStep) {
    win::OutputDebugString(kStepValue.c_str());
    return 0;
  }
  // A chain that leads outside the motion table is refused and changes nothing.
  int motion = m_Motion;
  int frame = m_Frame;
  auto follow = [&]() {
    const int next = m_Motions[motion].next;
    if (next < 0 || next >= kMotions) {
      win::OutputDebugString(kStepMotion.c_str());
      return false;
    }
    motion = next;
    frame = 0;
    return true;
  };
  if (steps == 0) {
    if (follow()) {
      m_Motion = motion;
      m_Frame = frame;
    }
    return 0;
  }
  for (int i = 0; i < steps; ++i) {
    // Added as unsigned so the increment wraps instead of overflowing a signed int.
    frame = static_cast<int>(static_cast<unsigned>(frame) + 1u);
    if (frame > m_Motions[motion].duration && !follow()) return 0;
  }
  m_Motion = motion;
  m_Frame = frame;
  return 1;
}

int CSpriteList::SetFrame(int motion, int frame) {
  if (motion < 0 || motion >= kMotions) {
    win::OutputDebugString(kFrameMotion.c_str());
    return 0;
  }
  if (frame < 0 || frame > kMaxFrameStep) {
    win::OutputDebugString(kFrameValue.c_str());
    return 0;
  }
  m_Motion = motion;
  m_Frame = frame;
  return 1;
}

// out must have room for two values: the motion, then the frame.
int CSpriteList::GetFrame(std::int32_t* out) const {
  if (!out) return 0;
  out[0] = m_Motion;
  out[1] = m_Frame;
  return 1;
}
