// Icons from the program's resources: the group directory, the choice of an image, its decoding
// into a picture with its mask, and the classes' icons.
#include "platform/win/icon.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/kernel.h"
#include "platform/core/sync.h"
#include "platform/win/internal.h"

namespace hako::icons {

namespace {

// Little-endian reads, low byte first. Get32 joins two 16-bit halves, so bytes 01 02 03 04 give
// 0x04030201.
std::uint32_t Get16(const std::uint8_t* p) { return p[0] | static_cast<std::uint32_t>(p[1]) << 8; }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }

// Smallest information header accepted. A larger header is allowed, and the colour table then
// starts after headerSize bytes.
constexpr std::size_t kInfoHeaderSize = 40;
// Largest width or height decoded. The stored height may reach twice this, because it counts the
// mask rows as well.
constexpr int kMaxSide = 256;
// A group directory is a 6-byte header followed by 14-byte entries, so entry i starts at 6 + 14 *
// i.
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;
constexpr int kWantedSide = 32;  // the size of a window's icon

// The handle LoadIcon returns is the address of one of these, and PictureOf finds it by comparing
// addresses.
struct Icon {
  std::vector<std::uint8_t> source;  // the image resource it was made from
  IconPicture picture;
};

// Guards g_icons, g_replaced and g_systemIcons. It is separate from the window family's lock.
std::mutex g_mutex;
// Icons by the image resource they were made from, so one resource gives one handle. A resource
// replaced by another at the same place (tests) makes a new icon; the old handle stays valid.
std::map<const void*, std::unique_ptr<Icon>> g_icons;
// Icons pushed out of g_icons by a newer decode of the same resource. They are kept alive so that
// handles given out earlier still resolve in PictureOf.
std::vector<std::unique_ptr<Icon>> g_replaced;
// The system's icons: handles without a picture.
std::map<std::uintptr_t, std::unique_ptr<char>> g_systemIcons;

// The number of the group's image to show: nearest to 32x32, then the most colours.
bool ChooseImage(const std::uint8_t* group, std::size_t size, std::uint32_t* id) {
  // The header must hold a reserved 0 and then type 1; the entry count follows at offset 4.
  if (size < kGroupHeaderSize || Get16(group) != 0 || Get16(group + 2) != 1) return false;
  const std::size_t count = Get16(group + 4);
  // Every entry must fit: a count of 3 needs 6 + 3 * 14 = 48 bytes.
  if (count == 0 || size < kGroupHeaderSize + count * kGroupEntrySize) return false;
  int bestDistance = 0, bestBits = 0;
  bool found = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = group + kGroupHeaderSize + i * kGroupEntrySize;
    // A stored side of 0 means 256.
    const int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    int bits = static_cast<int>(Get16(e + 6));
    // When the entry names no bit depth, it is derived from the colour count byte: up to 2 colours
    // give 1 bit, up to 16 give 4, and none or more give 8.
    if (bits == 0) bits = e[2] == 0 ? 8 : e[2] <= 2 ? 1 : e[2] <= 16 ? 4 : 8;
    // The distance adds both sides' gaps from 32, so 48x48 and 16x16 both score 32. A tie goes to
    // more bits, and on a full tie the earlier entry stays.
    const int distance = std::abs(w - kWantedSide) + std::abs(h - kWantedSide);
    if (!found || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
      found = true;
      bestDistance = distance;
      bestBits = bits;
      *id = Get16(e + 12);
    }
  }
  // The first entry is always taken, so this is true whenever count is above zero.
  return found;
}

}  // namespace

// All header fields are checked, and the whole layout is checked to fit in size, before out is
// touched. On false, out is unchanged.
bool DecodeIconImage(const std::uint8_t* data, std::size_t size, IconPicture* out) {
  if (data == nullptr || size < kInfoHeaderSize) return false;
  const std::uint32_t headerSize = Get32(data);
  const std::int32_t width = static_cast<std::int32_t>(Get32(data + 4));
  // The stored height counts colour rows plus mask rows, so it must be even, and the picture is
  // half as tall.
  const std::int32_t doubled = static_cast<std::int32_t>(Get32(data + 8));
  const int bits = static_cast<int>(Get16(data + 14));
  const std::uint32_t compression = Get32(data + 16);
  const std::uint32_t used = Get32(data + 32);
  if (headerSize < kInfoHeaderSize || headerSize > size || compression != 0) return false;
  if (width <= 0 || width > kMaxSide || doubled <= 0 || doubled > 2 * kMaxSide || doubled % 2 != 0)
    return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  const int height = doubled / 2;
  // The colour table: 2^bits entries unless fewer are named; deeper images may carry one too.
  std::size_t colours = used;
  // At 8 bits or fewer, a used count of 0 or above 2^bits becomes 2^bits; for example, 4 bits with
  // used 0 gives 16 entries. At 24 and 32 bits, used stays as given and must not exceed 256.
  if (bits <= 8 && (used == 0 || used > (1u << bits))) colours = std::size_t{1} << bits;
  if (colours > 256) return false;
  const std::size_t tableAt = headerSize;
  // Rows are padded to 4 bytes. Width 32 at 4 bits gives (128 + 31) / 32 * 4 = 16 bytes, and a
  // 20-wide mask row takes 4 bytes.
  const std::size_t colourStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t colourAt = tableAt + colours * 4;
  const std::size_t maskAt = colourAt + colourStride * height;
  // For 32x32 at 8 bits with a 40-byte header, the colour rows start at 40 + 1024 = 1064 and the
  // mask at 1064 + 1024 = 2088, so the image ends at 2088 + 128 = 2216.
  if (maskAt + maskStride * height > size) return false;

  out->width = width;
  out->height = height;
  out->argb.assign(static_cast<std::size_t>(width) * height, 0);
  bool ownAlpha = false;  // a 32-bit image with an alpha channel of its own
  // Any nonzero fourth byte anywhere means the image's own alpha is used and the mask is ignored.
  // An all-zero alpha channel falls back to the mask.
  if (bits == 32)
    for (int r = 0; r < height && !ownAlpha; ++r)
      for (int x = 0; x < width && !ownAlpha; ++x)
        ownAlpha = data[colourAt + colourStride * r + 4 * x + 3] != 0;
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* row = data + colourAt + colourStride * r;
    const std::uint8_t* mask = data + maskAt + maskStride * r;
    // Rows are stored bottom-up, so source row r is written to picture row height - 1 - r.
    std::uint32_t* dest = out->argb.data() + static_cast<std::size_t>(height - 1 - r) * width;
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb = 0, alpha = 255;
      if (bits <= 8) {
        // The leftmost pixel sits in the high bits. At 4 bits, x = 3 reads byte 1 shifted by 8 - 4
        // - 4 = 0, which is its low nibble.
        const int perByte = 8 / bits;
        const std::uint32_t index =
            (row[x / perByte] >> (8 - bits - (x % perByte) * bits)) & ((1u << bits) - 1);
        // An index past the table leaves the pixel black.
        if (index < colours) rgb = Get32(data + tableAt + 4 * index) & 0xFFFFFF;
      } else {
        const std::uint8_t* p = row + x * (bits / 8);
        // The bytes are blue, green, red, which makes 0x00RRGGBB.
        rgb = p[0] | p[1] << 8 | static_cast<std::uint32_t>(p[2]) << 16;
        if (ownAlpha) alpha = p[3];
      }
      // Mask bits run from the most significant bit first, and a set bit makes the pixel
      // transparent.
      if (!ownAlpha && (mask[x / 8] >> (7 - x % 8)) & 1) alpha = 0;
      // Fully transparent pixels become 0 whatever their colour.
      dest[x] = alpha == 0 ? 0 : alpha << 24 | rgb;
    }
  }
  return true;
}

// Searches both collections under g_mutex. System icon handles live elsewhere, so they yield null.
const IconPicture* PictureOf(win::HICON icon) {
  if (icon == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& [source, made] : g_icons)
    if (made.get() == icon) return &made->picture;
  for (const auto& made : g_replaced)
    if (made.get() == icon) return &made->picture;
  return nullptr;
}

win::HICON ClassIconOf(win::HWND window) {
  using namespace hako::winimpl;
  // Takes the window family's lock, not g_mutex.
  Lock lock(S().mutex);
  WindowData* w = Find(window);
  return w && w->cls ? w->cls->icon : nullptr;
}

}  // namespace hako::icons

namespace win {

HICON LoadIcon(HINSTANCE instance, const char* name) {
  using namespace hako::icons;
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(name);
  // With no instance, integer names 32512 to 32517 each get one allocated char, made once, whose
  // address is the handle.
  if (instance == nullptr && IS_INTRESOURCE(name) && number >= 32512 && number <= 32517) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& slot = g_systemIcons[number];
    if (!slot) slot = std::make_unique<char>('i');
    return slot.get();
  }
  // Otherwise the instance is ignored, and resources always come from the program's own module.
  HMODULE module = GetModuleHandle(nullptr);
  HRSRC group = FindResource(module, name, RT_GROUP_ICON);
  if (group == nullptr) return nullptr;
  std::uint32_t id = 0;
  if (!ChooseImage(static_cast<const std::uint8_t*>(LockResource(LoadResource(module, group))),
                   SizeofResource(module, group), &id)) {
    // A damaged directory sets resource-name-not-found. A missing group or image returns null
    // without setting an error here.
    SetLastError(hako::kernel::kErrorResourceNameNotFound);
    return nullptr;
  }
  HRSRC image = FindResource(module, MAKEINTRESOURCE(id), RT_ICON);
  if (image == nullptr) return nullptr;
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, image)));
  // The bytes are copied so that a later call can compare contents.
  std::vector<std::uint8_t> source(bytes, bytes + SizeofResource(module, image));
  std::lock_guard<std::mutex> lock(g_mutex);
  // Keyed by the image resource. The same bytes return the existing handle, while different bytes
  // are decoded into a new icon and the old one moves to g_replaced.
  auto& slot = g_icons[image];
  if (slot && slot->source == source) return slot.get();
  auto made = std::make_unique<Icon>();
  // A failed decode returns null and leaves any icon already held for this resource in place.
  if (!DecodeIconImage(source.data(), source.size(), &made->picture)) {
    SetLastError(hako::kernel::kErrorResourceNameNotFound);
    return nullptr;
  }
  made->source = std::move(source);
  if (slot) g_replaced.push_back(std::move(slot));
  slot = std::move(made);
  return slot.get();
}

}  // namespace win
