// CRime16: layer buffers and the BMP loader of the Rime256 screen. Every size in a picture file is
// checked against the file before anything is read into a layer or the palette.
#include "minigames/rime256/rime16.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/heap.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoBytes = 40;  // the information header; the colour table follows it

// Closes the file on every return.
class FileReader {
 public:
  explicit FileReader(const char* name)
      : m_h(win::CreateFile(name, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING,
                            win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
  ~FileReader() {
    if (Ok()) win::CloseHandle(m_h);
  }
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  bool Ok() const { return m_h && m_h != win::INVALID_HANDLE_VALUE; }
  bool Read(void* out, std::size_t size) {
    win::DWORD got = 0;
    return win::ReadFile(m_h, out, static_cast<win::DWORD>(size), &got, nullptr) && got == size;
  }
  std::uint64_t Size() const {
    win::DWORD high = 0;
    const win::DWORD low = win::GetFileSize(m_h, &high);
    return (static_cast<std::uint64_t>(high) << 32) | low;
  }
  bool Seek(std::uint32_t offset) {
    return win::SetFilePointer(m_h, static_cast<win::LONG>(offset), nullptr, win::FILE_BEGIN) == offset;
  }

 private:
  win::HANDLE m_h;
};

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

CRime16::~CRime16() { FreeLayers(); }

std::uint8_t* CRime16::AllocLayer(int width, int height) {
  if (width <= 0 || height <= 0 || width > 640 || height > 480) return nullptr;
  // Zero pages of a mapping of its own: a layer's memory is only made where it is drawn on, and the
  // part past kLayerBytes never is.
  return static_cast<std::uint8_t*>(hako::heap::AllocateUntouched(kLayerAlloc));
}

int CRime16::FreeLayer(std::uint8_t* layer) {
  if (!layer) return 0;
  hako::heap::FreeUntouched(layer);
  return 1;
}

int CRime16::AllocLayers() {
  for (auto*& layer : m_pLayer) {
    if (!layer) layer = AllocLayer(640, 480);
    if (!layer) return 0;
  }
  return 1;
}

void CRime16::FreeLayers() {
  for (auto*& layer : m_pLayer) {
    FreeLayer(layer);
    layer = nullptr;
  }
}

int CRime16::CheckInitialisedForLoad() const {
  if (!m_Initialised) win::OutputDebugString("Rime256 error:Can't use method(No Initialised)\n");
  return m_Initialised;
}

int CRime16::InitDIB(const char* fileName, int layer, int firstColour, int colourCount) {
  if (m_Edition != Rime256Edition::Current) return 0;
  return LoadPicture(fileName, layer, firstColour, colourCount, -1);
}

int CRime16::InitDIB(const char* fileName, int layer, int usePalette) {
  if (m_Edition != Rime256Edition::Older) return 0;
  return LoadPicture(fileName, layer, usePalette ? 0 : -1, usePalette ? 256 : 0, usePalette);
}

// first/count: the palette range an 8-bit picture sets (first -1: none). olderBase: the older
// edition's third argument, the first palette entry of a 4-bit picture (-1 in the current edition).
int CRime16::LoadPicture(const char* fileName, int layer, int first, int count, int olderBase) {
  const bool older = m_Edition == Rime256Edition::Older;
  CheckInitialisedForLoad();  // reported, then carried on as far as a layer buffer exists
  if (layer < 0 || layer >= kLayers) {
    win::OutputDebugString("Rime256 error:Illegal Layer No(over)");
    return 0;
  }
  if (!m_pLayer[layer] || !fileName) return 0;

  // A picture file that cannot be used is named on stderr with the reason.
  auto refuse = [fileName](const char* why) {
    hako::files::ReportUnloadable(fileName, why);
    return 0;
  };
  FileReader file(fileName);
  if (!file.Ok()) return refuse(hako::files::OpenFailure());
  std::uint8_t head[kFileHeaderBytes];
  if (!file.Read(head, sizeof(head)) || U16(head) != 0x4D42) return refuse("not a BMP picture");
  // The information header and a 256-entry colour table (16 entries for a 4-bit picture).
  std::uint8_t info[kInfoBytes + 256 * 4];
  if (!file.Read(info, kInfoBytes)) return refuse("cut short in its header");

  const std::uint32_t headerSize = U32(info);
  const std::int32_t width = static_cast<std::int32_t>(U32(info + 4));
  const std::int32_t height = static_cast<std::int32_t>(U32(info + 8));
  const int bitCount = U16(info + 14);
  const std::uint32_t compression = U32(info + 16);
  const bool fourBit = older && bitCount == 4;
  if (!file.Read(info + kInfoBytes, fourBit ? 16 * 4 : 256 * 4)) return refuse("cut short in its colours");
  if ((bitCount != 8 && !fourBit) || compression != 0)
    return refuse("not an uncompressed 256-colour picture");
  // Sizes against the file: a top-down or empty picture, or rows beyond the file's end, are refused.
  if (headerSize < 40 || width <= 0 || height <= 0 || width > 0x100000 || height > 0x100000)
    return refuse("bad picture size");
  const std::uint32_t dataOffset = U32(head + 10);
  const std::uint64_t rowBytes = fourBit ? ((static_cast<std::uint64_t>(width) + 1) / 2 + 3) & ~3ull
                                         : (static_cast<std::uint64_t>(width) + 3) & ~3ull;
  if (static_cast<std::uint64_t>(dataOffset) + rowBytes * static_cast<std::uint64_t>(height) > file.Size())
    return refuse("its rows run past the end of the file");
  if (fourBit && (olderBase < 0 || olderBase > 240)) {
    win::OutputDebugString(
        hako::sjis::FromUtf8("CRime16::InitDIB - パレットデータ読み込み失敗（もしくは無視）しました\n")
            .c_str());
    return 0;
  }

  const int rowsTaken = std::min(height, 480);
  const int skipRows = height - rowsTaken;
  const int pixelsTaken =
      static_cast<int>(std::min<std::int64_t>(fourBit ? width : static_cast<std::int64_t>(rowBytes), 640));
  const std::size_t bytesTaken =
      fourBit ? static_cast<std::size_t>((pixelsTaken + 1) / 2) : static_cast<std::size_t>(pixelsTaken);

  // Read every row first, so that a short read changes nothing.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(rowsTaken) * bytesTaken);
  for (int r = 0; r < rowsTaken; ++r) {
    const std::uint64_t at = dataOffset + rowBytes * static_cast<std::uint64_t>(skipRows + r);
    if (!file.Seek(static_cast<std::uint32_t>(at)) || !file.Read(rows.data() + r * bytesTaken, bytesTaken))
      return refuse("a read failed");
  }

  // Palette: the file's colour table (blue, green, red, reserved) right after the 40-byte header.
  const std::uint8_t* colours = info + 40;
  auto takeColour = [&](int entry, int fileIndex) {
    m_Palette[entry].peRed = colours[fileIndex * 4 + 2];
    m_Palette[entry].peGreen = colours[fileIndex * 4 + 1];
    m_Palette[entry].peBlue = colours[fileIndex * 4 + 0];
    m_Palette[entry].peFlags = 4;
  };
  if (fourBit) {
    for (int i = 0; i < 16; ++i) takeColour(olderBase + i, i);
    win::OutputDebugString("succeed16");
  } else if (first < 0 || first + count > 256 || count < 0) {
    if (!older)
      win::OutputDebugString(
          hako::sjis::FromUtf8("CRime16::InitDIB - パレットデータ読み込み失敗（もしくは無視）しました\n")
              .c_str());
  } else {
    for (int i = first; i < first + count; ++i) takeColour(i, i);
  }

  // The first row of the file (the picture's bottom row) goes to picture row 479, and upwards.
  for (int r = 0; r < rowsTaken; ++r) {
    std::uint8_t* out = LayerRow(layer, 479 - r);
    const std::uint8_t* in = rows.data() + r * bytesTaken;
    if (fourBit) {
      for (int c = 0; c < pixelsTaken; ++c) {
        const int nibble = (c & 1) ? (in[c >> 1] & 15) : (in[c >> 1] >> 4);
        out[c] = static_cast<std::uint8_t>(olderBase + nibble);
      }
    } else {
      std::memcpy(out, in, bytesTaken);
    }
  }
  return 1;
}
