// The GDI services of a 256-colour palette display: device contexts, palettes, DIB sections,
// blits, pens, brushes, fonts and text, drawn into 8-bit (and 16/24/32-bit) pixel memory.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/wintypes.h"

namespace gdi {

using win::BOOL;
using win::BYTE;
using win::COLORREF;
using win::DWORD;
using win::FALSE;
using win::HBITMAP;
using win::HBRUSH;
using win::HDC;
using win::HFONT;
using win::HGDIOBJ;
using win::HPALETTE;
using win::HPEN;
using win::HWND;
using win::LONG;
using win::PALETTEENTRY;
using win::POINT;
using win::RECT;
using win::RGBQUAD;
using win::SIZE;
using win::TRUE;
using win::UINT;
using win::WORD;

// GetDeviceCaps indexes and bits.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// System palette use.
constexpr UINT SYSPAL_ERROR = 0;
constexpr UINT SYSPAL_STATIC = 1;
constexpr UINT SYSPAL_NOSTATIC = 2;
constexpr UINT SYSPAL_NOSTATIC256 = 3;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;

// GetObjectType results.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

// Raster operations (only these are drawn).
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// DIBs.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

// Pens, brushes, background modes.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Fonts.
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD ANSI_CHARSET = 0;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD SHIFTJIS_CHARSET = 128;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD DEFAULT_QUALITY = 0;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_DONTCARE = 0x00;
constexpr DWORD FF_ROMAN = 0x10;
constexpr DWORD FF_SWISS = 0x20;
constexpr DWORD FF_MODERN = 0x30;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the caller's block
};

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The colour table follows the header: RGBQUADs (DIB_RGB_COLORS), 16-bit palette indexes
// (DIB_PAL_COLORS) or three DWORD masks (BI_BITFIELDS).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType = 0x4D42;
  DWORD bfSize = 0;
  WORD bfReserved1 = 0;
  WORD bfReserved2 = 0;
  DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {};
  win::HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};
struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};
struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;
};
struct LOGFONT {
  LONG lfHeight = 0;  // < 0: character height; > 0: cell height; 0: default (16 pixels)
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // Shift-JIS
};
struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  BYTE tmFirstChar = 0x20;
  BYTE tmLastChar = 0xFC;
  BYTE tmDefaultChar = 0x81;
  BYTE tmBreakChar = 0x20;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

// Device capabilities of the display (all DCs report the display's, except HORZRES/VERTRES of a
// memory DC, which report its bitmap's size).
int GetDeviceCaps(HDC dc, int index);

// Device contexts. GetDC(nullptr) is the whole desktop; GetDC(window) draws into the window's client
// area of the desktop, clipped to it. CreateDC accepts only "DISPLAY" (the whole desktop).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData);
HDC CreateCompatibleDC(HDC dc);  // a memory DC with a 1x1 monochrome stand-in until a bitmap is selected
BOOL DeleteDC(HDC dc);
HWND WindowFromDC(HDC dc);

// Objects. SelectObject of a palette is refused (use SelectPalette), as on Windows.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);  // refused while selected; stock objects are never deleted
int GetObject(HGDIOBJ object, int size, void* out);  // palette: a WORD entry count
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the DC's logical palette into the hardware palette (display DCs) and returns the number of
// hardware entries it took; memory and surface DCs just keep the palette for colour lookups.
UINT RealizePalette(HDC dc);
UINT SetSystemPaletteUse(HDC dc, UINT use);
UINT GetSystemPaletteUse(HDC dc);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL ResizePalette(HPALETTE palette, UINT count);  // new entries are black, flags 0
// Squared RGB distance, lowest index on ties; CLR_INVALID for a bad palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
COLORREF GetNearestColor(HDC dc, COLORREF colour);
// Changes PC_RESERVED entries of the palette (and their hardware slots when realised).
BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);

// Bitmaps and DIB sections. The pixel memory belongs to the bitmap (rows padded to 4 bytes,
// bottom-up for a positive height). 1, 4, 8, 16, 24 and 32 bits are accepted; drawing works on 8,
// 16 (5-6-5 or 5-5-5 masks), 24 and 32 bits. DIB_PAL_COLORS takes 16-bit indexes into the palette
// selected into dc.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, win::HANDLE section,
                         DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);  // an 8-bit top-down bitmap
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours);

// Blits: colours are matched through the two DCs' colour tables (exact index kept when the colours
// agree, so identity palettes copy bytes unchanged). Negative sizes mirror in StretchBlt.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
// Source coordinates count from the DIB's lower-left corner for bottom-up DIBs, as on Windows; a
// negative destination height flips the picture. Returns the number of scan lines drawn (0 on error).
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Pixels. Colours: RGB (nearest colour of the DC's colour table), PALETTERGB (the same),
// PALETTEINDEX (that index of the DC's palette). SetPixel returns the colour written.
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// Pens, brushes and shapes (1-pixel pens; wider pens draw 1 pixel wide).
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);  // the end point is not drawn
// All four arc points 0, or start equal to end: the full ellipse outline.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// Text. Strings are Shift-JIS. Fixed-pitch faces use IPA Gothic, proportional ones IPA P Gothic.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face);
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format);  // length -1: up to the NUL
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

}  // namespace gdi

namespace hako::gdi {

// Pixel memory a DC can draw into, looked up at every drawing call (so a flip that moves buffers is
// followed). palette: 256 entries for 8-bit memory, or null for the hardware palette.
struct PixelTarget {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bitsPerPixel = 8;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // 16/24/32 bits; 0 = 8-8-8 / 5-6-5 defaults
  const win::PALETTEENTRY* palette = nullptr;
  bool desktop = false;          // the desktop framebuffer: drawing marks it for the next present
  int originX = 0, originY = 0;  // where logical (0,0) is in the memory
  win::RECT clip;                // drawing stays inside it; empty: the whole memory
};

// A DC over memory owned by someone else (a DirectDraw surface's GetDC).
win::HDC CreateTargetDC(std::function<PixelTarget()> target);
void DeleteTargetDC(win::HDC dc);

// Whether two entries hold the same colour (their flags aside).
inline bool SameColour(const win::PALETTEENTRY& a, const win::PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Nearest entry to r, g, b among count entries: squared distance, lowest index on ties.
int NearestIndex(const win::PALETTEENTRY* entries, int count, int r, int g, int b);

// The 20 static colours (0..9 and 246..255) with every other entry black.
const win::PALETTEENTRY* DefaultSystemPalette();

// Number of GDI objects and DCs alive (leak checks in tests).
int LiveObjects();
// Tests: drop every object and DC, reset the system palette and its use to the start state, and
// make the display a palette device again.
void ResetForTests();
// Tests: the display reports itself as a true-colour device without a palette (RASTERCAPS without
// RC_PALETTE, 32 bits per pixel, no palette size), as a desktop that was not switched to 256 colours.
void SetPaletteDeviceForTests(bool paletteDevice);
// The desktop is a true-colour one, as the user's own screen is for programs that never switch to a
// 256-colour mode (the installers): GDI reports no palette, and every colour drawn on the screen
// shows as itself (up to the 256 colours the framebuffer can hold at once), not snapped to the
// system palette's.
void UseTrueColourDesktop();

}  // namespace hako::gdi
