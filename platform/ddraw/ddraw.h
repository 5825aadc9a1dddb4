// DirectDraw over the emulated 8-bit desktop: software surfaces, palettes, clippers, blits and
// flips, with the result codes and edge cases of the original (refused rectangles, lost surfaces).
#pragma once
#include <cstdint>

#include "platform/core/wintypes.h"

namespace dd {

using win::BOOL;
using win::DWORD;
using win::HDC;
using win::HRESULT;
using win::HWND;
using win::LONG;
using win::PALETTEENTRY;
using win::RECT;
using win::ULONG;

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};
using REFIID = const GUID&;
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
extern const GUID IID_IDirectDraw;
extern const GUID IID_IDirectDraw2;
extern const GUID IID_IDirectDrawSurface;
extern const GUID IID_IDirectDrawSurface2;
extern const GUID IID_IDirectDrawSurface3;
extern const GUID IID_IDirectDrawPalette;
extern const GUID IID_IDirectDrawClipper;

// Result codes.
constexpr HRESULT MakeDdError(DWORD code) { return static_cast<HRESULT>(0x88760000u | code); }
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DD_FALSE = win::S_FALSE;
constexpr HRESULT DDERR_GENERIC = win::E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = win::E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = win::E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_ALREADYINITIALIZED = MakeDdError(5);
constexpr HRESULT DDERR_CURRENTLYNOTAVAIL = MakeDdError(40);
constexpr HRESULT DDERR_INVALIDCAPS = MakeDdError(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDdError(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDdError(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDdError(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDdError(150);
constexpr HRESULT DDERR_NOCLIPLIST = MakeDdError(205);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDdError(210);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDdError(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDdError(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDdError(255);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MakeDdError(410);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDdError(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDdError(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDdError(460);
constexpr HRESULT DDERR_TOOBIGSIZE = MakeDdError(480);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDdError(540);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MakeDdError(561);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDdError(564);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDdError(568);
constexpr HRESULT DDERR_NOHWND = MakeDdError(569);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDdError(572);
constexpr HRESULT DDERR_EXCLUSIVEMODEALREADYSET = MakeDdError(581);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDdError(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDdError(584);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDdError(585);
constexpr HRESULT DDERR_NODC = MakeDdError(586);
constexpr HRESULT DDERR_WRONGMODE = MakeDdError(587);
constexpr HRESULT DDERR_NOTPALETTIZED = MakeDdError(589);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDdError(590);
constexpr HRESULT DDERR_DCALREADYCREATED = MakeDdError(620);

// DirectDrawCreate driver choice (besides a GUID from DirectDrawEnumerate).
inline GUID* const DDCREATE_HARDWAREONLY = reinterpret_cast<GUID*>(std::uintptr_t{1});
inline GUID* const DDCREATE_EMULATIONONLY = reinterpret_cast<GUID*>(std::uintptr_t{2});

// SetCooperativeLevel.
constexpr DWORD DDSCL_FULLSCREEN = 0x0001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x0002;
constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x0004;
constexpr DWORD DDSCL_NORMAL = 0x0008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x0010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x0040;

// Surface description fields.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_ZBUFFERBITDEPTH = 0x00000040;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
constexpr DWORD DDSD_REFRESHRATE = 0x00040000;
constexpr DWORD DDSD_ALL = 0x00fff9ee;

// Surface capabilities.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PALETTE = 0x00000100;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
constexpr DWORD DDSCAPS_MODEX = 0x00200000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;
constexpr DWORD DDSCAPS_NONLOCALVIDMEM = 0x20000000;

// Pixel format flags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
constexpr DWORD DDPF_RGB = 0x00000040;
constexpr DWORD DDPF_ZBUFFER = 0x00000400;

// Lock.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDLOCK_READONLY = 0x00000010;
constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x00000800;

// Blt.
constexpr DWORD DDBLT_ASYNC = 0x00000200;
constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_DDFX = 0x00000800;
constexpr DWORD DDBLT_KEYDEST = 0x00002000;
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x00010000;
constexpr DWORD DDBLT_ROP = 0x00020000;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDBLTFX_ARITHSTRETCHY = 0x00000001;
constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x00000002;
constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x00000004;
constexpr DWORD DDBLTFX_NOTEARING = 0x00000008;

// BltFast.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x00000002;
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;

// Flip, colour keys, palettes, vertical blank, display modes.
constexpr DWORD DDFLIP_WAIT = 0x00000001;
constexpr DWORD DDCKEY_COLORSPACE = 0x00000001;
constexpr DWORD DDCKEY_DESTBLT = 0x00000002;
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;
constexpr DWORD DDPCAPS_4BIT = 0x00000001;
constexpr DWORD DDPCAPS_8BITENTRIES = 0x00000002;
constexpr DWORD DDPCAPS_8BIT = 0x00000004;
constexpr DWORD DDPCAPS_INITIALIZE = 0x00000008;
constexpr DWORD DDPCAPS_PRIMARYSURFACE = 0x00000010;
constexpr DWORD DDPCAPS_ALLOW256 = 0x00000040;
constexpr DWORD DDWAITVB_BLOCKBEGIN = 0x00000001;
constexpr DWORD DDWAITVB_BLOCKBEGINEVENT = 0x00000002;
constexpr DWORD DDWAITVB_BLOCKEND = 0x00000004;
constexpr DWORD DDEDM_REFRESHRATES = 0x00000001;
constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

// Driver capabilities.
constexpr DWORD DDCAPS_3D = 0x00000001;
constexpr DWORD DDCAPS_BLT = 0x00000040;
constexpr DWORD DDCAPS_BLTSTRETCH = 0x00000200;
constexpr DWORD DDCAPS_COLORKEY = 0x00400000;
constexpr DWORD DDCAPS_PALETTE = 0x02000000;
constexpr DWORD DDCAPS_BLTCOLORFILL = 0x04000000;
constexpr DWORD DDCKEYCAPS_SRCBLT = 0x00000200;
constexpr DWORD DDFXCAPS_BLTMIRRORLEFTRIGHT = 0x00000010;
constexpr DWORD DDFXCAPS_BLTMIRRORUPDOWN = 0x00000020;
constexpr DWORD DDFXCAPS_BLTSTRETCHX = 0x00200000;
constexpr DWORD DDFXCAPS_BLTSTRETCHY = 0x02000000;
constexpr DWORD DDPCAPS_CAPS8BIT = DDPCAPS_8BIT;

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};
struct DDSCAPS {
  DWORD dwCaps = 0;
};
struct DDPIXELFORMAT {
  DWORD dwSize = sizeof(DDPIXELFORMAT);
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  union {
    DWORD dwRGBBitCount = 0;
    DWORD dwZBufferBitDepth;
  };
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
  DWORD dwRGBAlphaBitMask = 0;
};
struct DDSURFACEDESC {
  DWORD dwSize = sizeof(DDSURFACEDESC);  // 108 (the 32-bit layout's size) is accepted too
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  LONG lPitch = 0;
  DWORD dwBackBufferCount = 0;
  union {
    DWORD dwRefreshRate = 0;
    DWORD dwMipMapCount;
    DWORD dwZBufferBitDepth;
  };
  DWORD dwAlphaBitDepth = 0;
  DWORD dwReserved = 0;
  void* lpSurface = nullptr;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS ddsCaps;
};
struct DDBLTFX {
  DWORD dwSize = sizeof(DDBLTFX);  // 100
  DWORD dwDDFX = 0;
  DWORD dwROP = 0;
  DWORD dwDDROP = 0;
  DWORD dwRotationAngle = 0;
  DWORD dwZBufferOpCode = 0;
  DWORD dwZBufferLow = 0;
  DWORD dwZBufferHigh = 0;
  DWORD dwZBufferBaseDest = 0;
  DWORD dwZDestConstBitDepth = 0;
  DWORD dwZDestConst = 0;
  DWORD dwZSrcConstBitDepth = 0;
  DWORD dwZSrcConst = 0;
  DWORD dwAlphaEdgeBlendBitDepth = 0;
  DWORD dwAlphaEdgeBlend = 0;
  DWORD dwReserved = 0;
  DWORD dwAlphaDestConstBitDepth = 0;
  DWORD dwAlphaDestConst = 0;
  DWORD dwAlphaSrcConstBitDepth = 0;
  DWORD dwAlphaSrcConst = 0;
  DWORD dwFillColor = 0;  // a raw pixel value (a palette index on 8-bit surfaces)
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
};
static_assert(sizeof(DDBLTFX) == 100);
struct DDCAPS {
  DWORD dwSize = sizeof(DDCAPS);
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
  DWORD dwCKeyCaps = 0;
  DWORD dwFXCaps = 0;
  DWORD dwFXAlphaCaps = 0;
  DWORD dwPalCaps = 0;
  DWORD dwSVCaps = 0;
  DWORD dwVidMemTotal = 0;
  DWORD dwVidMemFree = 0;
  DDSCAPS ddsCaps;
};

class IDirectDrawSurface;
class IDirectDrawPalette;
class IDirectDrawClipper;

// Objects are reference counted: AddRef/Release; the last Release frees the object. Surfaces also
// die with their DirectDraw object (a released DirectDraw leaves its surfaces lost and inert).
class IUnknownLike {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknownLike() = default;
};

class IDirectDrawPalette : public IUnknownLike {
 public:
  virtual HRESULT GetCaps(DWORD* caps) = 0;
  virtual HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) = 0;
  // Changes show at the next present when the palette is set on the primary surface.
  virtual HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) = 0;
};

class IDirectDrawClipper : public IUnknownLike {
 public:
  virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
  virtual HRESULT GetHWnd(HWND* window) = 0;
  // The clip rectangle in screen coordinates (the window's client area); DDERR_NOCLIPLIST without one.
  virtual HRESULT GetClipRect(RECT* rect) = 0;
};

class IDirectDrawSurface : public IUnknownLike {
 public:
  virtual HRESULT AddAttachedSurface(IDirectDrawSurface* surface) = 0;
  // Null rectangles mean the whole surface. Flags: DDBLT_COLORFILL (fx->dwFillColor), DDBLT_KEYSRC,
  // DDBLT_DDFX (mirrors), DDBLT_WAIT; sizes that differ stretch with nearest sampling.
  virtual HRESULT Blt(RECT* destRect, IDirectDrawSurface* source, RECT* sourceRect, DWORD flags,
                      DDBLTFX* fx) = 0;
  virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, RECT* sourceRect, DWORD trans) = 0;
  virtual HRESULT Flip(IDirectDrawSurface* target, DWORD flags) = 0;
  virtual HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) = 0;
  virtual HRESULT GetBltStatus(DWORD flags) = 0;
  virtual HRESULT GetFlipStatus(DWORD flags) = 0;
  virtual HRESULT GetCaps(DDSCAPS* caps) = 0;
  virtual HRESULT GetClipper(IDirectDrawClipper** out) = 0;
  virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  // A GDI DC over the surface's pixels; the surface counts as locked until ReleaseDC.
  virtual HRESULT GetDC(HDC* dc) = 0;
  virtual HRESULT ReleaseDC(HDC dc) = 0;
  virtual HRESULT GetPalette(IDirectDrawPalette** out) = 0;
  virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
  virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  virtual HRESULT IsLost() = 0;
  // A null rectangle locks the whole surface; lpSurface then points at the rectangle's first pixel
  // and lPitch is the distance between rows (it may be wider than the row).
  virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, win::HANDLE event) = 0;
  virtual HRESULT Unlock(void* pointer) = 0;
  virtual HRESULT Restore() = 0;
  virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  virtual HRESULT SetPalette(IDirectDrawPalette* palette) = 0;
};
// Later interface versions are the same object.
using IDirectDrawSurface2 = IDirectDrawSurface;
using IDirectDrawSurface3 = IDirectDrawSurface;

using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* mode, void* context);

class IDirectDraw : public IUnknownLike {
 public:
  virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer) = 0;
  // flags: DDPCAPS_8BIT [| DDPCAPS_ALLOW256 | DDPCAPS_INITIALIZE]; entries: 256 initial colours.
  virtual HRESULT CreatePalette(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                void* outer) = 0;
  virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) = 0;
  virtual HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC* filter, void* context,
                                   LPDDENUMMODESCALLBACK callback) = 0;
  virtual HRESULT FlipToGDISurface() = 0;
  virtual HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) = 0;
  virtual HRESULT GetDisplayMode(DDSURFACEDESC* desc) = 0;
  virtual HRESULT GetAvailableVidMem(DDSCAPS* caps, DWORD* total, DWORD* free) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // 640x480 and 320x240 at 8 bits only (DDERR_INVALIDMODE otherwise); needs exclusive mode.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate = 0,
                                 DWORD flags = 0) = 0;
  virtual HRESULT WaitForVerticalBlank(DWORD flags, win::HANDLE event) = 0;
};
using IDirectDraw2 = IDirectDraw;

using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAW2 = IDirectDraw*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWSURFACE3 = IDirectDrawSurface*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;

using LPDDENUMCALLBACK = BOOL (*)(GUID* guid, char* description, char* driverName, void* context);

// guid: null (the display driver), DDCREATE_EMULATIONONLY, DDCREATE_HARDWAREONLY or a GUID given
// by DirectDrawEnumerate (there is one driver, the default one, which has no GUID).
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer);
HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context);
HRESULT DirectDrawCreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);

}  // namespace dd

namespace hako::ddraw_test {

// The next call of the named operation fails with the given result (count times in a row).
// Names: "DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode", "CreateSurface",
// "GetAttachedSurface", "CreatePalette", "CreateClipper", "SetHWnd", "SetClipper", "SetPalette",
// "SetEntries", "SetColorKey", "Lock", "Unlock", "GetDC", "Blt", "BltFast", "Flip", "Restore".
void FailNext(const char* call, win::HRESULT result = dd::DDERR_GENERIC, int count = 1);
// Loses one surface (null: every surface). Lost contents are filled with a pattern.
void LoseSurfaces(dd::IDirectDrawSurface* surface = nullptr);
// Live DirectDraw objects of every kind (leak checks).
int LiveObjects();
// Drops pending failures (objects stay; tests release what they made).
void ResetForTests();

}  // namespace hako::ddraw_test
