// The older edition's screen-state file: palette, a run of layers and a run of shapes, written and
// read whole. A damaged file (wrong magic, counts that disagree with each other or the file's size)
// is refused before anything of the screen changes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "minigames/rime256/rime256.h"
#include "platform/core/files.h"
#include "platform/core/sync.h"

namespace {

// The first header word; LoadState refuses a file whose first word differs.
constexpr std::uint32_t kMagic = 0x34343434;  // "4444"
// Four little-endian 32-bit words: magic, layer count, shape count and the total bytes of the
// layer data.
constexpr int kHeaderBytes = 16;
// 256 palette entries of four bytes each, copied raw to and from m_Palette.
constexpr int kPaletteBytes = 1024;
// Six 32-bit words per shape: left, top, right, bottom, layer and used, in that order.
constexpr int kShapeBytes = 24;
constexpr int kMaxFileLayers = 4096;  // far beyond any real file; keeps the size arithmetic small

// Appends v least significant byte first, whatever the host's byte order.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Rebuilds a little-endian word and reinterprets it as signed, so header counts above 0x7FFFFFFF
// come out negative and are refused.
std::int32_t Get32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

// Owns one file handle, opened in the constructor and closed in the destructor; copying is deleted
// so the handle is closed once only.
class File {
 public:
  File(const char* name, bool write)
      : m_h(win::CreateFile(name, write ? win::GENERIC_WRITE : win::GENERIC_READ, 0, nullptr,
                            write ? win::OPEN_ALWAYS : win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  ~File() {
    if (Ok()) win::CloseHandle(m_h);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // Both a null handle and INVALID_HANDLE_VALUE count as failure.
  bool Ok() const { return m_h && m_h != win::INVALID_HANDLE_VALUE; }
  // Succeeds only when the whole size arrives, so a file ending early fails the read.
  bool Read(void* out, std::size_t size) {
    win::DWORD got = 0;
    return win::ReadFile(m_h, out, static_cast<win::DWORD>(size), &got, nullptr) && got == size;
  }
  bool Write(const void* data, std::size_t size) {
    win::DWORD put = 0;
    return win::WriteFile(m_h, data, static_cast<win::DWORD>(size), &put, nullptr) && put == size;
  }
  // Moves to an absolute offset from the start; true only when the position reported back equals
  // offset.
  bool Seek(std::uint32_t offset) {
    return win::SetFilePointer(m_h, static_cast<win::LONG>(offset), nullptr, win::FILE_BEGIN) == offset;
  }
  // Joins the high and low halves into one 64-bit size.
  std::uint64_t Size() const {
    win::DWORD high = 0;
    const win::DWORD low = win::GetFileSize(m_h, &high);
    return (static_cast<std::uint64_t>(high) << 32) | low;
  }

 private:
  win::HANDLE m_h;
};

// Prints the message and returns 0, so a caller can return its result as its failure value.
int Say(const char* text) {
  std::fputs(text, stdout);
  return 0;
}

}  // namespace

// Older edition only. Layers are written from firstLayer onward, and after layer 8 the next is 1,
// so layer 0 is never written again once passed: firstLayer 7 with four layers writes 7, 8, 1, 2.
// Shapes wrap back to 0 after the last slot.
int Rime256::SaveState(const char* fileName, int firstLayer, int firstShape, int layerCount, int shapeCount) {
  if (m_Edition != Rime256Edition::Older) return 0;
  if (firstLayer < 0 || firstLayer >= kLayers || firstShape < 0 || firstShape >= kShapes || layerCount < 0 ||
      layerCount > kLayers || shapeCount < 0 || shapeCount > kShapes)
    return 0;
  File file(fileName, true);
  if (!file.Ok()) return Say("open error.\n");

  std::vector<std::uint8_t> header;
  Put32(header, kMagic);
  Put32(header, static_cast<std::uint32_t>(layerCount));
  Put32(header, static_cast<std::uint32_t>(shapeCount));
  // The byte total lets LoadState cross-check the layer count against the data size.
  Put32(header, static_cast<std::uint32_t>(layerCount) * kStateLayerBytes);
  if (!file.Write(header.data(), header.size())) return Say("read error.\n");
  std::uint8_t palette[kPaletteBytes];
  std::memcpy(palette, m_Palette, sizeof(palette));
  if (!file.Write(palette, sizeof(palette))) return Say("palette save error.\n");

  std::vector<std::uint8_t> layer(kStateLayerBytes);
  for (int i = 0, n = firstLayer; i < layerCount; ++i, n = n >= 8 ? 1 : n + 1) {
    // A layer without a buffer is written as zeros.
    if (m_pLayer[n])
      std::memcpy(layer.data(), LayerRow(n, 0), layer.size());
    else
      std::fill(layer.begin(), layer.end(), 0);
    if (!file.Write(layer.data(), layer.size())) return Say("read error.\n");
  }
  for (int i = 0, s = firstShape; i < shapeCount; ++i, s = (s + 1) % kShapes) {
    std::vector<std::uint8_t> record;
    const ShapeEntry& e = m_Shapes[s];
    for (std::int32_t v : {e.left, e.top, e.right, e.bottom, e.layer, e.used})
      Put32(record, static_cast<std::uint32_t>(v));
    if (!file.Write(record.data(), record.size())) return Say("read error.\n");
  }
  return 1;
}

// Older edition only. Header and palette are read and every count checked against the others and
// against the file's size before the arguments are checked and before anything is changed.
int Rime256::LoadState(const char* fileName, int firstLayer, int firstShape, int layerCount, int shapeCount) {
  if (m_Edition != Rime256Edition::Older) return 0;
  File file(fileName, false);
  if (!file.Ok()) return Say("open error.\n");
  std::uint8_t header[kHeaderBytes];
  if (!file.Read(header, sizeof(header))) return Say("read error.\n");
  std::uint8_t palette[kPaletteBytes];
  if (!file.Read(palette, sizeof(palette))) return Say("palette load error.\n");

  // The header's counts must agree with each other and with the file's size.
  const auto magic = static_cast<std::uint32_t>(Get32(header));
  const std::int32_t fileLayers = Get32(header + 4);
  const std::int32_t fileShapes = Get32(header + 8);
  const std::int32_t layerBytes = Get32(header + 12);
  if (magic != kMagic || fileLayers < 0 || fileLayers > kMaxFileLayers || fileShapes < 0 ||
      static_cast<std::int64_t>(layerBytes) != static_cast<std::int64_t>(fileLayers) * kStateLayerBytes)
    return Say("read error.\n");
  // Shapes start after header, palette and the declared layer data; the file must hold all
  // fileShapes records even when fewer are taken.
  const std::uint64_t shapesAt = kHeaderBytes + kPaletteBytes + static_cast<std::uint64_t>(layerBytes);
  if (shapesAt + static_cast<std::uint64_t>(fileShapes) * kShapeBytes > file.Size())
    return Say("read error.\n");
  // Loading always starts on a picture layer from 1 to 8; layer 0 cannot be a first target.
  if (firstLayer < 1 || firstLayer > 8 || firstShape < 0 || firstShape >= kShapes || layerCount < 0 ||
      shapeCount < 0)
    return 0;
  // At most kLayers - 1 layers and kShapes shapes are taken, so no target repeats within one load.
  const int layers = std::min(std::min(layerCount, fileLayers), kLayers - 1);
  const int shapes = std::min(std::min(shapeCount, fileShapes), kShapes);

  // Everything is read before the screen changes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(layers) * kStateLayerBytes);
  if (layers > 0 && !file.Read(pixels.data(), pixels.size())) return Say("read error.\n");
  std::vector<std::uint8_t> records(static_cast<std::size_t>(shapes) * kShapeBytes);
  // When fewer layers are read than the file holds, the read position lies inside the layer data,
  // so the shapes are found by their offset.
  if (!file.Seek(static_cast<std::uint32_t>(shapesAt))) return Say("read error.\n");
  if (shapes > 0 && !file.Read(records.data(), records.size())) return Say("read error.\n");
  std::vector<std::uint8_t*> targets;
  // Missing buffers are allocated before any copy; if one fails, palette, layers and shapes stay
  // unchanged, though buffers already allocated are kept.
  for (int i = 0, n = firstLayer; i < layers; ++i, n = n >= 8 ? 1 : n + 1) {
    if (!m_pLayer[n]) m_pLayer[n] = AllocLayer(640, 480);
    if (!m_pLayer[n]) return Say("read error.\n");
    targets.push_back(LayerRow(n, 0));
  }

  // Every read has succeeded, so the remaining copies cannot fail part way.
  std::memcpy(m_Palette, palette, sizeof(palette));
  for (int i = 0; i < layers; ++i)
    std::memcpy(targets[i], pixels.data() + static_cast<std::size_t>(i) * kStateLayerBytes, kStateLayerBytes);
  // Shape words are stored as read, used included, so a loaded shape may hold any values.
  for (int i = 0, s = firstShape; i < shapes; ++i, s = (s + 1) % kShapes) {
    const std::uint8_t* p = records.data() + static_cast<std::size_t>(i) * kShapeBytes;
    m_Shapes[s] =
        ShapeEntry{Get32(p), Get32(p + 4), Get32(p + 8), Get32(p + 12), Get32(p + 16), Get32(p + 20)};
  }
  return 1;
}
