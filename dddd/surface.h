// Surfaces of the component library: the wrapper of any DirectDraw surface (pictures from BMP
// files or archive members, colour matching, pixels), the self-made picture surface that its
// display keeps and restores, the canvas over a surface's device context, the keeper entry, and
// the clipped blits used by the sprites and the background.
#pragma once
#include <cstdint>

#include "platform/core/wintypes.h"
#include "platform/ddraw/ddraw.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/streams.h"

class TDDDD;

enum TDDDDSurfaceMemoryType {
  smtDefault,
  smtCompatible,
  smtSystemMemory,
  smtVideoMemory,
  smtNonLocalVideoMemory
};

class TDDDDGenSurface : public vcl::TObject {
 public:
  // Wraps an existing surface (not owned: this class never releases it).
  TDDDDGenSurface(TDDDD* owner, dd::IDirectDrawSurface* surface, int width, int height);

  dd::IDirectDrawSurface* Surface = nullptr;
  int Width = 0;
  int Height = 0;
  win::HDC DC = nullptr;
  dd::DDSURFACEDESC SurfaceDesc;
  TDDDD* Owner = nullptr;
  std::uint32_t ColorKey = 0;
  win::RECT ClipRect{};
  bool HasClipRect = false;
  dd::DDSURFACEDESC LockedDesc;
  bool Locked = false;

  win::HRESULT SetColorKey(std::uint32_t value);
  // The pixel value GDI writes for the colour (0x00BBGGRR, or with the PALETTERGB/PALETTEINDEX flag
  // byte) on this surface; 0 when the surface is lost. Pixel (0, 0) is left as it was.
  std::uint32_t ColorMatch(win::COLORREF colour);
  win::HDC GetDC();
  void ReleaseDC();
  void Lock(dd::DDSURFACEDESC* desc);
  void Unlock();
  bool IsLost();
  void RestoreIfLost();
  void GetSurfaceDesc(dd::DDSURFACEDESC* desc);
  // Outside the surface: logged and 0 / ignored.
  std::uint32_t GetPixel(int x, int y);
  void SetPixel(int x, int y, std::uint32_t value);

  // An 8-bit picture on a display of 1 byte a pixel is copied index for index, bottom-aligned;
  // anything else is decoded and drawn over the whole surface through GDI. Failures are logged.
  void LoadBMP(vcl::TStream& stream);
  virtual void LoadFromFile(const vcl::AnsiString& name);
  virtual void LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member);

 protected:
  explicit TDDDDGenSurface(TDDDD* owner);

 private:
  // LoadBMP's work: null when the picture was taken whole, else why it was refused or cut short.
  const char* ReadBMP(vcl::TStream& stream);
  const char* LoadDirect(vcl::TStream& stream, const std::uint8_t* fileHeader, const std::uint8_t* info);
  const char* LoadGeneric(vcl::TStream& stream);
};

// An off-screen picture surface that creates itself, remembers where its pixels came from and
// stays registered with its display from creation to destruction.
class TDDDDSurface : public TDDDDGenSurface {
 public:
  TDDDDSurface(TDDDD* owner, int width, int height, std::uint32_t colorKey);
  ~TDDDDSurface() override;

  int SourceKind = 0;  // 0: file, 1: archive member
  vcl::AnsiString SourceFile, SourceArchive, SourceMember;

  void LoadFromFile(const vcl::AnsiString& name) override;
  void LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member) override;

 private:
  void CreateSurface(int width, int height, std::uint32_t colorKey, TDDDDSurfaceMemoryType location);
};

// A canvas drawing through a surface's device context, taken when first needed and given back when
// the canvas goes.
class TDDDDCanvas : public vcl::TObject {
 public:
  explicit TDDDDCanvas(TDDDDGenSurface* surface);
  ~TDDDDCanvas() override;
  win::HDC Handle();

 private:
  TDDDDGenSurface* surface_;
  win::HDC dc_ = nullptr;
};

// One entry of a display's keeper list: restores its surface when lost, and re-creates it on a new
// DirectDraw object after a re-initialisation, reloading it from its source.
class TDDDDSurfaceKeeper : public vcl::TObject {
 public:
  TDDDDSurfaceKeeper(TDDDD* owner, TDDDDGenSurface* surface);
  void Restore();
  void Rebuild();

  TDDDD* Owner;
  TDDDDGenSurface* Surface;
  int Width, Height, BitCount;

 private:
  void Reload();
};

// Clipping of a blit against a clip rectangle. ClipFast: unscaled, destination at (x, y); ClipScaled:
// destination and source rectangles cut in proportion. False when nothing remains.
bool ClipFast(win::RECT& source, const win::RECT& clip, win::LONG& x, win::LONG& y);
bool ClipScaled(win::RECT& dest, win::RECT& source, const win::RECT& clip);

// Blits clipped against the destination's clip rectangle; 0 without blitting when nothing remains.
win::HRESULT ClippedBlt(TDDDDGenSurface* dest, TDDDDGenSurface* source, const win::RECT& destRect,
                        const win::RECT& sourceRect, win::DWORD flags, dd::DDBLTFX* fx);
win::HRESULT ClippedBltFast(TDDDDGenSurface* dest, TDDDDGenSurface* source, int x, int y,
                            const win::RECT& sourceRect, win::DWORD flags);
// The same onto the back buffer of the source's display.
win::HRESULT BltToBackBuffer(TDDDDGenSurface* source, const win::RECT& destRect, const win::RECT& sourceRect,
                             win::DWORD flags, dd::DDBLTFX* fx);
win::HRESULT BltFastToBackBuffer(TDDDDGenSurface* source, int x, int y, const win::RECT& sourceRect,
                                 win::DWORD flags);
