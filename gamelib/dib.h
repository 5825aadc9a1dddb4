// 8-bit pictures held as GDI DIB sections (CDib), loaded from bitmap resources or picture files,
// and the program's one logical palette (CPalette), made an identity palette on a palette display.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/gdi.h"

// Header and colour table of a picture: the 1,064-byte information block of a CDib.
struct DibInfo {
  gdi::BITMAPINFOHEADER header;  // colours used always holds the real count (0 in a file means 256)
  win::RGBQUAD colours[256];     // entries beyond the count are zero
};
static_assert(sizeof(DibInfo) == 1064);

// A BITMAPINFO whose colour table is 256 16-bit palette indexes (for DIB_PAL_COLORS).
struct DibPaletteIndexInfo {
  gdi::BITMAPINFOHEADER header;
  win::WORD indexes[256];
};

class CDib {
 public:
  // File type words: 0x10, 0xAB in the vntr2 picture folder; "BM" in ordinary BMP files.
  static constexpr win::WORD kTypeWordAB10 = 0xAB10;
  static constexpr win::WORD kTypeWordBM = 0x4D42;

  CDib();
  CDib(win::HDC dc, int resourceId, win::HMODULE module, int remap);
  CDib(win::HDC dc, const char* fileName, int remap, win::WORD typeWord = kTypeWordAB10);
  virtual ~CDib();
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Return 1 after a successful load, else 0 with the picture left empty. Only 8-bit uncompressed
  // pictures are accepted; every read is bounded by the file or resource length.
  int LoadResource(win::HDC dc, int resourceId, win::HMODULE module, int remap);
  int LoadFile(win::HDC dc, const char* fileName, int remap, win::WORD typeWord = kTypeWordAB10);

  void Draw(win::HDC dc, int x, int y, int realise);
  void DrawRect(win::HDC dc, int x, int y, int sourceX, int sourceY, int width, int height, int realise);
  // Copies rows of the picture (top row first whatever the storage order) into memory of the
  // given pitch. The rectangle is limited to the picture.
  void CopyRows(void* destination, int pitch, int sourceX, int sourceY, int width, int rows) const;
  int GetPaletteEntries(win::PALETTEENTRY* entries) const;  // 256 entries out
  win::BYTE GetFirstPixel() const;
  int RealizePalette(win::HDC dc);
  int RemapToPalette();
  void Free();

  static void ReleasePalette();
  static void MakePaletteIndexInfo(const DibInfo* source, DibPaletteIndexInfo* out);

  int IsLoaded() const { return m_Loaded; }
  const DibInfo* GetInfo() const { return m_pInfo; }
  const win::BYTE* GetBits() const { return m_pBits; }
  win::HBITMAP GetBitmap() const { return m_hBitmap; }
  int GetStride() const { return m_Stride; }
  int GetWidth() const { return m_pInfo ? m_pInfo->header.biWidth : 0; }
  // Rows of the picture (the header's height without its sign).
  int GetHeight() const;
  // The image size of the header in bytes (stride x rows when the picture names none).
  int GetImageSize() const { return m_pInfo ? static_cast<int>(m_pInfo->header.biSizeImage) : 0; }
  int GetColourCount() const { return m_pInfo ? static_cast<int>(m_pInfo->header.biClrUsed) : 0; }

 private:
  int Build(win::HDC dc, const std::uint8_t* data, std::size_t size, bool withFileHeader, win::WORD typeWord,
            int remap);

  win::HBITMAP m_hBitmap = nullptr;
  DibInfo* m_pInfo = nullptr;
  win::BYTE* m_pBits = nullptr;
  int m_Stride = 0;
  win::HDC m_hDC = nullptr;
  int m_Loaded = 0;
};

class CPalette {
 public:
  CPalette();
  explicit CPalette(const CDib* picture);
  virtual ~CPalette();
  CPalette(const CPalette&) = delete;
  CPalette& operator=(const CPalette&) = delete;

  int Create(const CDib* picture);
  int MakeIdentity(win::HDC dc);
  int GetEntryCount() const;
  win::HPALETTE GetHandle() const { return m_hPalette; }

 private:
  win::HPALETTE m_hPalette = nullptr;
};

// The program's one palette: made by the first picture realised, kept until CDib::ReleasePalette.
extern CPalette* g_pSharedPalette;

namespace hako::dib {

// What a picture file or bitmap resource holds, checked against its length.
struct ParsedPicture {
  DibInfo info{};               // header as stored, colours used and image size filled in
  std::size_t pixelOffset = 0;  // where the pixel rows start in the data
  std::size_t pixelBytes = 0;   // bytes of pixels the data holds (up to the image size); the rest is 0
  int stride = 0;
  std::uint64_t wholeSize = 0;  // bytes the headers promise: through the colour table and the pixels
};

// Parses a picture file (withFileHeader: a 14-byte file header with the given type word first) or
// a bitmap resource (the same from the information header on). Returns null on success, else a
// short reason; nothing is read beyond size.
const char* ParsePicture(const std::uint8_t* data, std::size_t size, bool withFileHeader, win::WORD typeWord,
                         ParsedPicture& out);
// True when the file is an 8-bit picture with the given type word that holds all its pixels (a
// picture cut short loads with zeros in their place; a program that wants a fallback asks this).
// A file that is not is named on stderr with the reason.
bool IsCompletePictureFile(const char* fileName, win::WORD typeWord);

}  // namespace hako::dib
