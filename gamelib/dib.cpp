// 8-bit DIB pictures and the shared identity palette.
#include "gamelib/dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/core/sync.h"

// Made by the first CDib::RealizePalette that gets a DC; it is deleted only by
// CDib::ReleasePalette.
CPalette* g_pSharedPalette = nullptr;

namespace hako::dib {

namespace {

// The top byte is made unsigned before its shift, so a byte of 0x80 or more does not shift into
// the sign bit of an int.
std::uint32_t Read32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Pictures beyond these sizes are refused: none of the games comes near them, and the limits keep
// every size computation far inside 32 bits.
constexpr std::int64_t kMaxSide = 16384;
// At this cap the largest picture is, for example, 8192 x 8192 at 64 MB; 16384 x 16384 would need
// 256 MB and is refused.
constexpr std::int64_t kMaxPixelBytes = 64 * 1024 * 1024;

}  // namespace

// Resets out first, so a refused picture leaves it all zero. Works in stages: the optional file
// header (type word, then the pixel offset at byte 10), the information header, size checks, the
// colour table, and last the pixel extent.
const char* ParsePicture(const std::uint8_t* data, std::size_t size, bool withFileHeader, win::WORD typeWord,
                         ParsedPicture& out) {
  out = ParsedPicture{};
  std::size_t infoAt = 0;
  std::uint32_t pixelOffset = 0;
  if (withFileHeader) {
    if (size < 14) return "file header too short";
    if (Read16(data) != typeWord) return "wrong type word";
    // Only a file names its pixel offset; a resource has its pixels right after the colour table.
    pixelOffset = Read32(data + 10);
    infoAt = 14;
  }
  if (size < infoAt + 40) return "information header too short";
  const std::uint8_t* h = data + infoAt;
  auto& hd = out.info.header;
  hd.biSize = Read32(h);
  hd.biWidth = static_cast<win::LONG>(Read32(h + 4));
  hd.biHeight = static_cast<win::LONG>(Read32(h + 8));
  hd.biPlanes = Read16(h + 12);
  hd.biBitCount = Read16(h + 14);
  hd.biCompression = Read32(h + 16);
  hd.biSizeImage = Read32(h + 20);
  hd.biXPelsPerMeter = static_cast<win::LONG>(Read32(h + 24));
  hd.biYPelsPerMeter = static_cast<win::LONG>(Read32(h + 28));
  hd.biClrUsed = Read32(h + 32);
  hd.biClrImportant = Read32(h + 36);

  // A larger header is accepted: the colour table is looked for after its full stated size, and
  // the fields past the first 40 bytes are ignored.
  if (hd.biSize < 40) return "unsupported information header";
  if (hd.biBitCount != 8) return "not an 8-bit picture";
  if (hd.biCompression != ::gdi::BI_RGB) return "compressed picture";
  // A negative height marks top-down rows. The magnitude is taken in 64 bits, so the lowest 32-bit
  // height does not overflow, and it then fails the size check.
  const std::int64_t rows = hd.biHeight < 0 ? -static_cast<std::int64_t>(hd.biHeight) : hd.biHeight;
  if (hd.biWidth <= 0 || rows == 0 || hd.biWidth > kMaxSide || rows > kMaxSide) return "bad picture size";
  if (hd.biClrUsed > 256) return "bad colour count";
  if (hd.biClrUsed == 0) hd.biClrUsed = 256;
  // Each row is padded to a multiple of 4 bytes: a width of 10 gives a stride of 12, a width of 8
  // stays 8.
  const std::int64_t stride = (static_cast<std::int64_t>(hd.biWidth) + 3) & ~std::int64_t{3};
  const std::int64_t full = stride * rows;
  if (full > kMaxPixelBytes) return "bad picture size";
  // The pixel memory holds stride x rows bytes; a larger stated image size is not read past it.
  if (hd.biSizeImage == 0 || hd.biSizeImage > full) hd.biSizeImage = static_cast<win::DWORD>(full);

  const std::uint64_t tableAt = infoAt + static_cast<std::uint64_t>(hd.biSize);
  if (tableAt > size) return "information header beyond the end of the data";
  // The table end uses the full colour count even when the data stops earlier; it feeds the pixel
  // start and the whole size.
  const std::uint64_t tableEnd = tableAt + 4ull * hd.biClrUsed;
  // Data cut short keeps the colours and pixels it holds; the rest of each stays zero.
  const std::uint64_t colours = std::min<std::uint64_t>(hd.biClrUsed, (size - tableAt) / 4);
  for (std::uint64_t i = 0; i < colours; ++i) {
    const std::uint8_t* c = data + tableAt + 4 * i;
    out.info.colours[i] = {c[0], c[1], c[2], c[3]};
  }
  // A file's pixels start at its stated offset wherever that is; a resource's start right after
  // the colour table.
  const std::uint64_t pixelsAt = withFileHeader ? pixelOffset : tableEnd;
  // Pixels may start where a cut file ended, but not past both its end and its colour table.
  if (pixelsAt > std::max<std::uint64_t>(size, tableEnd)) return "pixel offset beyond the end of the data";
  // The pixel bytes present are what lies between the start and the end of the data, capped at the
  // image size, and 0 when the start is at or past the end.
  const std::uint64_t pixels = pixelsAt < size ? std::min<std::uint64_t>(size - pixelsAt, hd.biSizeImage) : 0;
  // The information block holds the 40-byte header with the colour table right after it.
  hd.biSize = 40;
  // Clamped to size, so data plus this offset stays inside the data even when no pixel bytes
  // follow.
  out.pixelOffset = static_cast<std::size_t>(std::min<std::uint64_t>(pixelsAt, size));
  out.pixelBytes = static_cast<std::size_t>(pixels);
  out.stride = static_cast<int>(stride);
  // What the headers promise; a caller compares it with the data length to tell a cut file.
  out.wholeSize = std::max<std::uint64_t>(tableEnd, pixelsAt + hd.biSizeImage);
  return nullptr;
}

}  // namespace hako::dib

// --- CDib ---------------------------------------------------------------------------------------

CDib::CDib() = default;

// The result of the load is dropped; IsLoaded tells whether it worked.
CDib::CDib(win::HDC dc, int resourceId, win::HMODULE module, int remap) {
  LoadResource(dc, resourceId, module, remap);
}

CDib::CDib(win::HDC dc, const char* fileName, int remap, win::WORD typeWord) {
  LoadFile(dc, fileName, remap, typeWord);
}

CDib::~CDib() { Free(); }

// Parsing refuses any height beyond 16384 rows, so the negation stays in range.
int CDib::GetHeight() const {
  if (!m_pInfo) return 0;
  const win::LONG h = m_pInfo->header.biHeight;
  return h < 0 ? -h : h;
}

// Runs the parse, keeps a copy of the header and colours, realises the shared palette, makes a DIB
// section indexed into that palette, copies the pixels, zero-fills the rest and can then remap.
// Any failure frees all of it and returns 0.
int CDib::Build(win::HDC dc, const std::uint8_t* data, std::size_t size, bool withFileHeader,
                win::WORD typeWord, int remap) {
  hako::dib::ParsedPicture parsed;
  if (hako::dib::ParsePicture(data, size, withFileHeader, typeWord, parsed) != nullptr) return 0;

  m_pInfo = new DibInfo(parsed.info);
  m_Stride = parsed.stride;
  // The palette must be realised first: with DIB_PAL_COLORS, the section's colour table holds
  // indexes into the palette selected in dc.
  if (!RealizePalette(dc)) {
    Free();
    return 0;
  }
  DibPaletteIndexInfo indexInfo;
  MakePaletteIndexInfo(m_pInfo, &indexInfo);
  void* bits = nullptr;
  m_hBitmap = gdi::CreateDIBSection(dc, reinterpret_cast<const gdi::BITMAPINFO*>(&indexInfo),
                                    gdi::DIB_PAL_COLORS, &bits, nullptr, 0);
  if (!m_hBitmap || !bits) {
    Free();
    return 0;
  }
  m_pBits = static_cast<win::BYTE*>(bits);
  // The pixel bytes never exceed this size, because parsing caps the image size at stride x rows.
  const std::size_t full = static_cast<std::size_t>(m_Stride) * GetHeight();
  std::memcpy(m_pBits, data + parsed.pixelOffset, parsed.pixelBytes);
  // The rows a cut picture lacks are set to zero.
  if (parsed.pixelBytes < full) std::memset(m_pBits + parsed.pixelBytes, 0, full - parsed.pixelBytes);
  if (remap) RemapToPalette();
  m_hDC = dc;
  m_Loaded = 1;
  return 1;
}

// A resource has no file header, so it is parsed from the information header onwards, and
// SizeofResource bounds every read. The old picture is freed first, so a failed load leaves the
// object empty.
int CDib::LoadResource(win::HDC dc, int resourceId, win::HMODULE module, int remap) {
  m_Loaded = 0;
  Free();
  win::HRSRC found = win::FindResource(module, win::MAKEINTRESOURCE(static_cast<std::uintptr_t>(resourceId)),
                                       win::RT_BITMAP);
  if (!found) return 0;
  win::HGLOBAL handle = win::LoadResource(module, found);
  if (!handle) return 0;
  const auto* data = static_cast<const std::uint8_t*>(win::LockResource(handle));
  const win::DWORD size = win::SizeofResource(module, found);
  int result = 0;
  if (data) result = Build(dc, data, size, false, 0, remap);
  // The resource can go once Build has copied the pixels into the section.
  win::FreeResource(handle);
  return result;
}

namespace {

// A file's bytes, every one of them read (the block is not cleared first).
struct FileBytes {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t length = 0;
  const std::uint8_t* data() const { return bytes.get(); }
  std::size_t size() const { return length; }
};

// The whole file (at most 80 MB), read first so that every field is checked against its real
// length; nothing when it cannot be opened or read.
std::optional<FileBytes> ReadPictureFile(const char* fileName) {
  if (!fileName) return std::nullopt;
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING,
                                     win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == win::INVALID_HANDLE_VALUE || file == nullptr) {
    hako::files::ReportUnloadable(fileName, hako::files::OpenFailure());
    return std::nullopt;
  }
  win::DWORD high = 0;
  const win::DWORD length = win::GetFileSize(file, &high);
  // A file over 80 MB, or of 4 GB and more (a non-zero high part), is refused before anything is
  // allocated.
  constexpr win::DWORD kMaxFile = 80u * 1024 * 1024;
  if (length == win::INVALID_FILE_SIZE || high != 0 || length > kMaxFile) {
    win::CloseHandle(file);
    hako::files::ReportUnloadable(fileName, "larger than a picture can be");
    return std::nullopt;
  }
  // At least one byte is allocated. An empty file skips ReadFile and is later refused by the parse
  // as too short.
  FileBytes bytes{std::make_unique_for_overwrite<std::uint8_t[]>(length ? length : 1), length};
  win::DWORD got = 0;
  const bool ok =
      length == 0 || (win::ReadFile(file, bytes.bytes.get(), length, &got, nullptr) && got == length);
  win::CloseHandle(file);
  if (!ok) {
    hako::files::ReportUnloadable(fileName, "a read failed");
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// The file is parsed twice: once inside Build and again here only for the reason text and the
// promised size. A picture that builds but holds fewer bytes than its headers promise still
// returns 1 and is reported as cut short.
int CDib::LoadFile(win::HDC dc, const char* fileName, int remap, win::WORD typeWord) {
  m_Loaded = 0;
  Free();
  const auto bytes = ReadPictureFile(fileName);
  if (!bytes) return 0;
  const int built = Build(dc, bytes->data(), bytes->size(), true, typeWord, remap);
  hako::dib::ParsedPicture parsed;
  const char* why = hako::dib::ParsePicture(bytes->data(), bytes->size(), true, typeWord, parsed);
  if (!built)
    hako::files::ReportUnloadable(fileName, why ? why : "the picture cannot be made");
  else if (parsed.wholeSize > bytes->size())
    hako::files::ReportUnloadable(fileName, hako::files::CutShort(bytes->size(), parsed.wholeSize).c_str());
  return built;
}

// Only the count of pixel bytes present decides completeness: it must equal the image size after
// parsing.
bool hako::dib::IsCompletePictureFile(const char* fileName, win::WORD typeWord) {
  const auto bytes = ReadPictureFile(fileName);
  if (!bytes) return false;
  ParsedPicture parsed;
  if (const char* why = ParsePicture(bytes->data(), bytes->size(), true, typeWord, parsed)) {
    hako::files::ReportUnloadable(fileName, why);
    return false;
  }
  if (parsed.pixelBytes == parsed.info.header.biSizeImage) return true;
  hako::files::ReportUnloadable(fileName, hako::files::CutShort(bytes->size(), parsed.wholeSize).c_str());
  return false;
}

void CDib::Draw(win::HDC dc, int x, int y, int realise) {
  DrawRect(dc, x, y, 0, 0, GetWidth(), GetHeight(), realise);
}

// The memory DC is compatible with the screen. Only a realise value of exactly 1 selects the
// shared palette into dc. The old bitmap goes back into the memory DC before the DC is deleted, so
// the section is not left selected there.
void CDib::DrawRect(win::HDC dc, int x, int y, int sourceX, int sourceY, int width, int height, int realise) {
  if (!m_hBitmap) return;
  win::HDC memory = gdi::CreateCompatibleDC(nullptr);
  if (!memory) return;
  win::HGDIOBJ old = gdi::SelectObject(memory, m_hBitmap);
  if (realise == 1 && g_pSharedPalette) {
    gdi::SelectPalette(dc, g_pSharedPalette->GetHandle(), win::FALSE);
    gdi::RealizePalette(dc);
  }
  gdi::BitBlt(dc, x, y, width, height, memory, sourceX, sourceY, gdi::SRCCOPY);
  gdi::SelectObject(memory, old);
  gdi::DeleteDC(memory);
}

// A negative or out-of-range origin copies nothing. Width and row count are cut at the picture's
// edge: a picture 100 wide, copied from x 90 with width 20, gives 10 bytes per row.
void CDib::CopyRows(void* destination, int pitch, int sourceX, int sourceY, int width, int rows) const {
  if (!m_pBits || !m_pInfo || !destination) return;
  const int pictureWidth = GetWidth();
  const int pictureHeight = GetHeight();
  if (sourceX < 0 || sourceY < 0 || sourceX >= pictureWidth || sourceY >= pictureHeight) return;
  width = std::min(width, pictureWidth - sourceX);
  rows = std::min(rows, pictureHeight - sourceY);
  if (width <= 0 || rows <= 0) return;
  const bool bottomUp = m_pInfo->header.biHeight > 0;
  auto* out = static_cast<win::BYTE*>(destination);
  for (int i = 0; i < rows; ++i) {
    const int y = sourceY + i;
    // In a bottom-up picture the top row is stored last: with 4 rows, y 0 reads memory row 3.
    const int memoryRow = bottomUp ? pictureHeight - y - 1 : y;
    std::memcpy(out, m_pBits + static_cast<std::ptrdiff_t>(memoryRow) * m_Stride + sourceX, width);
    out += pitch;
  }
}

// Only as many entries as the picture has colours are written, each with its flags set to 0.
int CDib::GetPaletteEntries(win::PALETTEENTRY* entries) const {
  const int count = GetColourCount();
  if (count <= 0 || !entries) return 0;
  for (int i = 0; i < count; ++i) {
    const auto& c = m_pInfo->colours[i];
    entries[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
  }
  return 1;
}

win::BYTE CDib::GetFirstPixel() const { return m_pBits ? m_pBits[0] : 0; }

// Only the first call makes the shared palette, from this picture's colours; later pictures reuse
// it whatever their own colours.
int CDib::RealizePalette(win::HDC dc) {
  if (!m_pInfo || !dc) return 0;
  if (!g_pSharedPalette) {
    g_pSharedPalette = new CPalette(this);
    // On failure the palette stays, so the next realisation goes on with it.
    if (!g_pSharedPalette->MakeIdentity(dc)) return 0;
  }
  gdi::SelectPalette(dc, g_pSharedPalette->GetHandle(), win::FALSE);
  gdi::RealizePalette(dc);
  return 1;
}

// The lookup table starts as identity, then maps each colour in use to its nearest entry of the
// shared palette; indexes past the colour count, or with no valid match, map to themselves. Every
// byte of the image is then rewritten through the table.
int CDib::RemapToPalette() {
  if (!g_pSharedPalette || !m_pInfo || !m_pBits) return 0;
  win::BYTE table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<win::BYTE>(i);
  const int count = GetColourCount();
  for (int i = 0; i < count; ++i) {
    const auto& c = m_pInfo->colours[i];
    const win::UINT index = gdi::GetNearestPaletteIndex(g_pSharedPalette->GetHandle(),
                                                        win::PALETTERGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    if (index < 256) table[i] = static_cast<win::BYTE>(index);
  }
  const std::size_t bytes = m_pInfo->header.biSizeImage;
  // The image size is at most stride x rows, so the loop stays inside the section.
  for (std::size_t i = 0; i < bytes; ++i) m_pBits[i] = table[m_pBits[i]];
  return 1;
}

// Deleting the section also frees its pixel memory, so the pointer is only cleared; the shared
// palette is left alone.
void CDib::Free() {
  if (m_hBitmap) {
    gdi::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
  }
  m_pBits = nullptr;
  delete m_pInfo;
  m_pInfo = nullptr;
  m_Loaded = 0;
}

// The next RealizePalette then makes a new palette from the first picture realised.
void CDib::ReleasePalette() {
  delete g_pSharedPalette;
  g_pSharedPalette = nullptr;
}

// All 256 indexes are written, whatever the colour count.
void CDib::MakePaletteIndexInfo(const DibInfo* source, DibPaletteIndexInfo* out) {
  out->header = source->header;
  out->header.biSize = 40;  // the indexes follow this header directly
  for (int i = 0; i < 256; ++i) out->indexes[i] = static_cast<win::WORD>(i);
}

// --- CPalette -----------------------------------------------------------------------------------

CPalette::CPalette() = default;

CPalette::CPalette(const CDib* picture) { Create(picture); }

CPalette::~CPalette() {
  if (m_hPalette) gdi::DeleteObject(m_hPalette);
}

// LOGPALETTE declares room for one entry, so the block adds 255 more to hold up to 256. Any
// earlier handle is deleted before it is replaced.
int CPalette::Create(const CDib* picture) {
  if (!picture || !picture->GetInfo()) return 0;
  const int count = picture->GetColourCount();
  if (count <= 0) return 0;
  // LOGPALETTE with room for 256 entries after its header.
  struct {
    gdi::LOGPALETTE head;
    win::PALETTEENTRY more[255];
  } block{};
  block.head.palVersion = 0x300;
  block.head.palNumEntries = static_cast<win::WORD>(count);
  picture->GetPaletteEntries(block.head.palPalEntry);
  if (m_hPalette) gdi::DeleteObject(m_hPalette);
  m_hPalette = gdi::CreatePalette(&block.head);
  return 1;
}

// Works only on a palette device. It realises this palette, then the previous one, reads the
// system palette back and makes it this palette's content. Half of NUMCOLORS at each end counts as
// static: with 20 and a size of 256, entries 0-9 and 246-255 get flags 0, and the rest get
// PC_NOCOLLAPSE.
int CPalette::MakeIdentity(win::HDC dc) {
  if (!m_hPalette || !dc) return 0;
  if (!(gdi::GetDeviceCaps(dc, gdi::RASTERCAPS) & gdi::RC_PALETTE)) return 0;
  const int statics = gdi::GetDeviceCaps(dc, gdi::NUMCOLORS);
  if (statics < 0 || statics > 256) return 0;

  gdi::SetSystemPaletteUse(dc, gdi::SYSPAL_NOSTATIC);
  gdi::SetSystemPaletteUse(dc, gdi::SYSPAL_STATIC);
  win::HPALETTE previous = gdi::SelectPalette(dc, m_hPalette, win::FALSE);
  gdi::RealizePalette(dc);
  gdi::SelectPalette(dc, previous, win::TRUE);
  gdi::RealizePalette(dc);

  // The size is clamped to 0..256, so the 256-entry array is never overrun.
  const int size = std::clamp(gdi::GetDeviceCaps(dc, gdi::SIZEPALETTE), 0, 256);
  win::PALETTEENTRY entries[256] = {};
  gdi::GetSystemPaletteEntries(dc, 0, static_cast<win::UINT>(size), entries);
  for (int i = 0; i < size; ++i) {
    const bool isStatic = i < statics / 2 || i >= size - statics / 2;
    entries[i].peFlags = isStatic ? 0 : win::PC_NOCOLLAPSE;
  }
  gdi::ResizePalette(m_hPalette, static_cast<win::UINT>(size));
  gdi::SetPaletteEntries(m_hPalette, 0, static_cast<win::UINT>(size), entries);
  return 1;
}

// For a palette handle, GetObject writes the entry count as a WORD.
int CPalette::GetEntryCount() const {
  if (!m_hPalette) return 0;
  win::WORD count = 0;
  if (!gdi::GetObject(m_hPalette, sizeof(count), &count)) return 0;
  return count;
}
