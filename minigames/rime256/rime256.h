// The Rime256 screen library serves zelkou and wispo, in the game library's member conventions
// (m_-prefixed members).
//
// Rime256: the layered 256-colour screen of the mini games. Pictures live in nine byte layers;
// blits, fills, shapes, the bitmap font and a sorted draw list compose layer 0, and Flip shows it
// through DirectDraw (full screen or window) or GDI alone (DIB mode). Both editions in one class.
#pragma once
#include <cstdint>
#include <memory>

#include "minigames/rime256/rime16.h"
#include "platform/core/wintypes.h"
#include "platform/ddraw/ddraw.h"

class CSpriteList;

// One numbered rectangle on a picture layer: columns left..right-1, rows top..bottom-1.
struct ShapeEntry {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t layer = 0;
  std::int32_t used = 0;
};

// Kinds of a queued draw request (the older edition has only shape blits).
enum DrawRequestKind : std::int32_t {
  DRAW_NOTHING = 0,
  DRAW_SHAPE = 2,
  DRAW_SHAPE_OPAQUE = 4,
  DRAW_SPRITE_LIST = 0x8000,
};

struct DrawRequest {
  std::int32_t kind = DRAW_NOTHING;
  std::int32_t priority = 0;  // higher is drawn earlier, further back
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t layer = 0;  // kind DRAW_SPRITE_LIST: the image number
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::uint32_t flags = 0;
  CSpriteList* sprite = nullptr;
};

// BltFlags.
enum : std::uint32_t {
  BLT_KEY_MASK = 0x000000FFu,
  BLT_KEY_ON = 0x00000100u,
  BLT_MIRROR_LR = 0x00001000u,
  BLT_MIRROR_TB = 0x00002000u,
  BLT_ANCHOR_X_MASK = 0x00030000u,
  BLT_ANCHOR_RIGHT = 0x00010000u,
  BLT_ANCHOR_CENTRE_X = 0x00020000u,
  BLT_ANCHOR_Y_MASK = 0x00C00000u,
  BLT_ANCHOR_BOTTOM = 0x00400000u,
  BLT_ANCHOR_CENTRE_Y = 0x00800000u,
  BLT_BLEND_MASK = 0x03000000u,
  BLT_BLEND_HALF = 0x01000000u,
  BLT_BLEND_ADD = 0x02000000u,
  BLT_BLEND_NONE = 0x03000000u,
};

// Rime256Mode: display-mode codes. Current edition: the low 20 bits choose the mode, bit
// RIME256_DIB_MODE presents through GDI without DirectDraw. Older edition: the decimal codes.
enum Rime256Mode : int {
  RIME256_320x240 = 0x3224,
  RIME256_640x480_CENTRED = 0x4824,
  RIME256_640x480_STRETCHED = 0x6432,
  RIME256_640x480 = 0x6448,
  RIME256_WINDOW_320x240 = 0x13224,
  RIME256_WINDOW_640x480 = 0x16448,
  RIME256_DIB_MODE = 0x100000,
  RIME256_OLD_640x480 = 640480,
  RIME256_OLD_320x240 = 320240,
  RIME256_OLD_WINDOW_640x480 = 1640480,
  RIME256_OLD_WINDOW_320x240 = 1320240,
};

class Rime256 : public CRime16 {
 public:
  static constexpr int kShapes = 640;
  static constexpr int kDrawListCurrent = 800;
  static constexpr int kDrawListOlder = 640;
  static constexpr int kStateLayerBytes = 640 * 480;  // a layer in the screen-state file

  // Older edition: fields set, no Init.
  explicit Rime256(Rime256Edition edition);
  // Both editions: then Init (its result is not kept).
  Rime256(Rime256Edition edition, win::HWND window, int mode);
  ~Rime256() override;

  int Init(win::HWND window, int mode);
  void Release();
  int ChangeMode(int mode);  // current edition
  // deviceContext (older edition): when given, the picture is copied there instead of presented.
  int Flip(win::HWND window, int showFps, win::HDC deviceContext = nullptr);
  int RestoreSurface();  // current edition

  // Drawing (all onto layer 0; the destination layer is only range-tested).
  int Bltlayer(int x, int y, int destinationLayer, int x1, int y1, int x2, int y2, int sourceLayer,
               std::uint32_t flags);
  int BltlayerOpaque(int x, int y, int destinationLayer, int x1, int y1, int x2, int y2, int sourceLayer);
  int StretchBltlayer(int dx1, int dy1, int dx2, int dy2, int destinationLayer, int sx1, int sy1, int sx2,
                      int sy2, int sourceLayer, std::uint32_t flags);  // older edition
  // Current edition: (colour, blend flags) over layer 0's drawing area. Older edition: (layer,
  // colour) over the whole buffer of that layer, guard rows included.
  void FillLayer(int first, std::uint32_t second);
  int SetupPalette(int buildTables);

  int Shape(int index, int left, int top, int right, int bottom, int layer, int useIndex);
  int ShapeSize(int index, int left, int top, int width, int height, int layer);
  int SetFont(int layer, int originX, int originY, int cellWidth, int cellHeight);
  int PutChar(int x, int y, int c);
  int PutString(int x, int y, const char* text);

  int RequestDraw(int priority, int x, int y, int shape, std::uint32_t flags);
  int RequestCopy(int priority, int x, int y, int shape, std::uint32_t flags);  // current edition
  int FlushDrawList();
  void ClearDrawList();
  void SortDrawList();
  static void MergeDrawList(DrawRequest* records, int count, DrawRequest* workBuffer);

  // Screen-state file (older edition).
  int SaveState(const char* fileName, int firstLayer, int firstShape, int layerCount, int shapeCount);
  int LoadState(const char* fileName, int firstLayer, int firstShape, int layerCount, int shapeCount);

  // What tests, programs and the draw list's sprite requests see.
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  int IsFullScreen() const { return m_FullScreen; }
  int UsesDirectDraw() const { return m_DirectDraw; }
  int ScaleMode() const { return m_ScaleMode; }
  win::HWND Window() const { return m_hWnd; }
  const std::uint8_t* BlendHalf() const { return m_BlendHalf; }
  const std::uint8_t* BlendAdd() const { return m_BlendAdd; }
  const ShapeEntry* Shapes() const { return m_Shapes; }
  DrawRequest* DrawList() { return m_DrawList; }
  int DrawListCount() const { return m_DrawCount; }
  int DrawListCapacity() const {
    return m_Edition == Rime256Edition::Current ? kDrawListCurrent : kDrawListOlder;
  }
  dd::IDirectDrawSurface* PrimarySurface() const { return m_pPrimary; }
  dd::IDirectDrawSurface* BackSurface() const { return m_pBack; }
  dd::IDirectDrawSurface* WorkSurface() const { return m_pWork; }

 private:
  int InitSurfaces(win::HWND window);
  int FailInit(const char* utf8Text);
  void ReleaseSurfaces();
  int CheckInitialised() const;
  int PresentDib(win::HDC dc, int left, int top, int clientWidth, int clientHeight);
  int DrawFps(dd::IDirectDrawSurface* surface);
  int ClipSpan(int& d, long long& w, int& s, int step, int limit) const;
  void DrawSpriteRequest(const DrawRequest& request);

  ShapeEntry m_Shapes[kShapes];
  DrawRequest m_DrawList[kDrawListCurrent];
  std::unique_ptr<DrawRequest[]> m_SortWork;  // the merge sort's buffer, made at the first sort
  dd::IDirectDraw* m_pDirectDraw = nullptr;
  dd::IDirectDrawSurface* m_pPrimary = nullptr;
  dd::IDirectDrawSurface* m_pBack = nullptr;
  dd::IDirectDrawSurface* m_pWork = nullptr;
  dd::IDirectDrawClipper* m_pClipper = nullptr;
  std::uint8_t m_BlendHalf[256 * 256] = {};
  std::uint8_t m_BlendAdd[256 * 256] = {};
  int m_Width = 320;
  int m_Height = 240;
  win::HWND m_hWnd = nullptr;
  int m_FullScreen = 0;
  int m_DirectDraw = 1;
  int m_ScaleMode = 0;
  win::DWORD m_LastFlipTime = 0;
  int m_HasFlipped = 0;
  int m_DrawCount = 0;
  int m_FontLayer = 0;
  int m_FontOriginX = 0;
  int m_FontOriginY = 0;
  int m_FontCellWidth = 0;
  int m_FontCellHeight = 0;
};
