// The component library serves pelune alone. Its classes keep the component framework's
// conventions they stand in for: T-prefixed classes, published properties as PascalCase fields
// with Get/Set methods, event handlers as On* callbacks; keep them so rather than normalise them.
//
// The display component: turns its owner form into a DirectDraw display, full screen with a
// flipping back buffer or windowed with an off-screen back buffer copied to the client area; owns
// the palette, the clipper and the keeper lists that bring surfaces back after loss or a new mode.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dddd/debug_log.h"
#include "dddd/surface.h"
#include "platform/ddraw/ddraw.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/forms.h"

enum TDDDDDispMode {
  dmWin640x480x8,
  dmWin800x600x8,
  dmWin1024x768x8,
  dmWin640x480x16,
  dmWin800x600x16,
  dmWin1024x768x16,
  dmWin640x480x24,
  dmWin800x600x24,
  dmWin1024x768x24,
  dmFull640x480x8,
  dmFull800x600x8,
  dmFull1024x768x8,
  dmFull640x480x16,
  dmFull800x600x16,
  dmFull1024x768x16,
  dmFull640x480x24,
  dmFull800x600x24,
  dmFull1024x768x24,
  dmWinVariable,
};
enum TDDDDBackBufferMemoryType { bmtDefault, bmtCompatible, bmtSystemMemory, bmtVideoMemory };
// D3DOptions: a set of these bits.
using TD3DOptions = std::uint8_t;
constexpr TD3DOptions DontUseRGBEmulation = 1, DontUseHAL = 2, DontUseMMX = 4;

using TDDDDInitEvent = std::function<void(vcl::TObject* sender, bool fNeedChange)>;

struct TDDDD3D;  // the Direct3D objects (Use3D), d3d_device.h

struct TDDDDPaletteEntry {
  std::uint8_t Red = 0, Green = 0, Blue = 0, Flags = 0;
};

class TDDDD : public vcl::TComponent {
 public:
  explicit TDDDD(vcl::TComponent* owner);
  ~TDDDD() override;
  void BeforeDestruction() override;
  void Loaded() override;

  // Published properties.
  TDDDDDispMode GetDisplayMode();
  void SetDisplayMode(TDDDDDispMode value);
  std::int32_t BackColor = 0;
  bool AutoDisplayModeInitialize = true;
  void SetAutoDisplayModeInitialize(bool value) { AutoDisplayModeInitialize = value; }
  bool DisableScreenSaver = true;
  void SetDisableScreenSaver(bool value);
  bool Use3D = false;
  TD3DOptions D3DOptions = 0;
  bool VsyncAtWindowed = true;
  bool AllowRakugaki = false;
  TDDDDSurfaceMemoryType SurfaceLocation = smtDefault;
  TDDDDBackBufferMemoryType BackBufferLocationAtWindowed = bmtDefault;
  TDDDDInitEvent OnInit;
  vcl::TNotifyEvent OnRestore, OnChangeDisplayMode, OnCleanUp, OnEnterMenuLoop, OnExitMenuLoop, OnDestroy;

  // The display as last set up.
  std::int32_t BitCount = 0;
  bool FullScreen = false;
  std::int32_t Width = 0, Height = 0, RefreshRate = 0;
  TDDDDGenSurface* FrontBuffer = nullptr;
  TDDDDGenSurface* BackBuffer = nullptr;
  dd::IDirectDraw* DDraw = nullptr;
  dd::IDirectDraw2* DDraw2 = nullptr;
  dd::IDirectDrawClipper* Clipper = nullptr;
  dd::IDirectDrawPalette* DDPalette = nullptr;
  vcl::TStringList* Drivers = nullptr;
  std::vector<std::unique_ptr<TDDDDSurfaceKeeper>> SurfaceKeepers;
  // Pixel format of displays other than 8 bits: loss and shift of red, green, blue; the masks.
  int RedLoss = 0, RedShift = 0, GreenLoss = 0, GreenShift = 0, BlueLoss = 0, BlueShift = 0;
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
  TDDDDPaletteEntry Palette[256];
  bool Has3DHardware = false;
  std::unique_ptr<TDDDD3D> D3D;

  void InitDisplay(bool fullScreen, int width, int height, int bitCount, int refreshRate,
                   const vcl::AnsiString& driver);
  void Flip();
  win::HRESULT ClearBackBuffer();
  void UpdatePalette();
  void LoadPaletteFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member);
  void RestoreSurfaces();
  bool DisplayModeAvailable(int width, int height, int refreshRate, int bitCount);
  static int GetDesktopBitCount();
  void KeepSurface(TDDDDGenSurface* surface);
  void ForgetSurface(TDDDDGenSurface* surface);
  void ReleaseAll();
  void EnterMenuLoop();
  void RestoreKept();
  void RebuildKept();

  // Direct3D (Use3D), defined by the Direct3D device unit (d3d_device.cpp).
  void Init3D();
  void Release3D(bool destroying);
  void Make3DPalette();
  void RestoreTextures();
  void UnloadTextures();
  void RebuildTextures();
  static bool DriverSupports3D(dd::IDirectDraw* ddraw);

  vcl::TForm* Form() const { return form_; }
  bool Ready() const { return ready_; }

 private:
  void FormCreateHook(vcl::TObject* sender);
  void FormPaintHook(vcl::TObject* sender);
  void WindowProc(vcl::TMessage& message);
  void Subclass();
  void ApplyDisplayMode();
  void CreateDirectDraw(bool fullScreen, const vcl::AnsiString& driver);
  void SetUpFullScreen(int width, int height, int bitCount, int refreshRate);
  void SetUpWindowed(int width, int height);
  void RestoreDesktop() noexcept;

  vcl::TForm* form_ = nullptr;
  TDDDDDispMode displayMode_ = dmWin640x480x8;
  bool uninitialised_ = true;
  bool destroying_ = false;
  bool ready_ = false;
  bool releasing_ = false;
  bool screenSaverWasActive_ = false;
  win::HWND window_ = nullptr;
  vcl::TNotifyEvent savedOnPaint_, savedOnCreate_;
  vcl::TWndMethod previousWindowProc_;
  bool subclassed_ = false;
  dd::IDirectDrawSurface* primary_ = nullptr;
  dd::IDirectDrawSurface* back_ = nullptr;
};
