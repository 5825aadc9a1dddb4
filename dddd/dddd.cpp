// The display component: set-up of full-screen and windowed displays, present, palette, the form
// hooks and window procedure, and the keeper lists.
#include "dddd/dddd.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "dddd/d3d_device.h"
#include "dddd/display_messages.h"
#include "dddd/fatal.h"
#include "dddd/qdarc.h"
#include "platform/core/msgbox.h"
#include "platform/gdi/gdi.h"
#include "platform/win/window.h"

using namespace hako::dddd::msg;

namespace {

// Mode description produced by ModeOf and read by ApplyDisplayMode: full screen or windowed,
// client size and bits per pixel.
struct ModeSpec {
  bool full;
  int width, height, bits;
};

// DisplayMode values 0..17: windowed then full screen; 8, 16, 24 bits; three sizes each.
ModeSpec ModeOf(TDDDDDispMode mode) {
  static constexpr int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
  static constexpr int kBits[3] = {8, 16, 24};
  const int i = static_cast<int>(mode);
  const int j = i % 9;
  return {i >= 9, kSizes[j % 3][0], kSizes[j % 3][1], kBits[j / 3]};
}

// Shift = zero bits below the lowest set bit; loss = 8 minus the run of set bits from there.
void MaskToShift(std::uint32_t mask, int& shift, int& loss) {
  shift = mask ? std::countr_zero(mask) : 32;
  // The mask test keeps the value from being shifted by 32 when the mask is zero.
  const int run = mask ? std::countr_one(mask >> shift) : 0;
  loss = std::max(0, 8 - run);
}

// Shared context for EnumDriver. With list set, every driver is added to it. With wanted set, the
// first driver whose text matches is recorded.
struct DriverSearch {
  const vcl::AnsiString* wanted = nullptr;
  vcl::TStringList* list = nullptr;
  bool found = false;
  dd::GUID guid;
  bool hasGuid = false;
};

// Builds the same "description (name)" text that the Drivers list shows, so a driver name taken
// from that list matches here. Returning 1 keeps the enumeration going to the end.
win::BOOL EnumDriver(dd::GUID* guid, char* description, char* name, void* context) {
  auto* s = static_cast<DriverSearch*>(context);
  const vcl::AnsiString text = vcl::Format("%s (%s)", description, name);
  if (s->list) {
    DDDDTrace("Enumerated DDraw Driver ... " + text);
    s->list->Add(text);
  }
  if (s->wanted && !s->found && text == *s->wanted) {
    s->found = true;
    // A driver reported with a null GUID is recorded without one, so CreateDirectDraw passes null
    // for it.
    s->hasGuid = guid != nullptr;
    if (guid) s->guid = *guid;
  }
  return 1;
}

win::HRESULT EnumMode(dd::DDSURFACEDESC* mode, void* context) {
  auto* modes = static_cast<std::vector<dd::DDSURFACEDESC>*>(context);
  // Collects at most 256 modes and then cancels the enumeration. Later modes are never compared.
  if (modes->size() >= 256) return dd::DDENUMRET_CANCEL;
  modes->push_back(*mode);
  return dd::DDENUMRET_OK;
}

}  // namespace

// Hooks the owner form's OnCreate and OnPaint, keeping the previous handlers so the hooks can call
// them. It also records whether the screen saver was active, so BeforeDestruction can put that
// state back.
TDDDD::TDDDD(vcl::TComponent* owner) : vcl::TComponent(owner), D3D(std::make_unique<TDDDD3D>()) {
  form_ = dynamic_cast<vcl::TForm*>(owner);
  win::BOOL active = 0;
  win::SystemParametersInfo(win::SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  screenSaverWasActive_ = active != 0;
  if (form_) {
    savedOnPaint_ = form_->OnPaint;
    form_->OnPaint = [this](vcl::TObject* sender) { FormPaintHook(sender); };
    savedOnCreate_ = form_->OnCreate;
    form_->OnCreate = [this](vcl::TObject* sender) { FormCreateHook(sender); };
  }
  // Drivers is filled once, here, and CreateDirectDraw matches its driver argument against the
  // same text.
  Drivers = new vcl::TStringList;
  DriverSearch search;
  search.list = Drivers;
  dd::DirectDrawEnumerate(EnumDriver, &search);
}

// Applies DisableScreenSaver once the streamed property values are in place.
void TDDDD::Loaded() { SetDisableScreenSaver(DisableScreenSaver); }

void TDDDD::BeforeDestruction() {
  // Runs only once: the destructor calls it only when it has not already run.
  if (destroying_) return;
  destroying_ = true;
  vcl::TObject::Free(Drivers);
  Drivers = nullptr;
  win::SystemParametersInfo(win::SPI_SETSCREENSAVEACTIVE, screenSaverWasActive_ ? 1 : 0, nullptr,
                            win::SPIF_SENDCHANGE);
  // OnDestroy runs before ReleaseAll, so handlers still find the display objects alive. With
  // destroying_ set, ReleaseAll skips UnloadTextures and OnCleanUp.
  if (OnDestroy) OnDestroy(this);
  ReleaseAll();
  hako::dddd::SetDisplayRestorer(nullptr);
  // Puts back the form's window procedure that Subclass replaced, so no message reaches this
  // object after destruction.
  if (subclassed_ && form_) form_->WindowProc = previousWindowProc_;
  subclassed_ = false;
  vcl::TComponent::BeforeDestruction();
}

TDDDD::~TDDDD() {
  if (!destroying_) BeforeDestruction();
}

void TDDDD::SetDisableScreenSaver(bool value) {
  DisableScreenSaver = value;
  // A true value deactivates the screen saver; false reactivates it.
  win::SystemParametersInfo(win::SPI_SETSCREENSAVEACTIVE, value ? 0 : 1, nullptr, win::SPIF_SENDCHANGE);
}

TDDDDDispMode TDDDD::GetDisplayMode() {
  DDDDDebugLog(kMsgReadMode);
  return displayMode_;
}

void TDDDD::ApplyDisplayMode() {
  // The variable mode follows the form's client area and the desktop depth instead of a fixed
  // entry.
  if (displayMode_ == dmWinVariable) {
    FullScreen = false;
    Width = form_ ? form_->ClientWidth() : 0;
    Height = form_ ? form_->ClientHeight() : 0;
    BitCount = GetDesktopBitCount();
    return;
  }
  const ModeSpec m = ModeOf(displayMode_);
  FullScreen = m.full;
  Width = m.width;
  Height = m.height;
  BitCount = m.bits;
}

void TDDDD::SetDisplayMode(TDDDDDispMode value) {
  displayMode_ = value;
  ApplyDisplayMode();
  // Before the form's first creation this only records the mode. Afterwards it rebuilds the
  // display at once, with the default driver and refresh rate 0.
  if (!uninitialised_) InitDisplay(FullScreen, Width, Height, BitCount, 0, "");
}

int TDDDD::GetDesktopBitCount() {
  win::HDC dc = gdi::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  const int bits = gdi::GetDeviceCaps(dc, gdi::BITSPIXEL);
  gdi::DeleteDC(dc);
  return bits;
}

bool TDDDD::DisplayModeAvailable(int width, int height, int refreshRate, int bitCount) {
  std::vector<dd::DDSURFACEDESC> modes;
  // Uses the live DirectDraw object if there is one. Otherwise a temporary one is created and
  // released after enumeration, and a failed creation answers false.
  dd::IDirectDraw* ddraw = DDraw2;
  dd::IDirectDraw* own = nullptr;
  if (!ddraw) {
    if (dd::DirectDrawCreate(nullptr, &own, nullptr) != 0) return false;
    ddraw = own;
  }
  ddraw->EnumDisplayModes(0, nullptr, &modes, EnumMode);
  if (own) own->Release();
  // A zero argument matches any value. For example, (640, 480, 0, 16) accepts a 640x480 16-bit
  // mode at any refresh rate.
  return std::any_of(modes.begin(), modes.end(), [&](const dd::DDSURFACEDESC& m) {
    return (!width || static_cast<int>(m.dwWidth) == width) &&
           (!height || static_cast<int>(m.dwHeight) == height) &&
           (!refreshRate || static_cast<int>(m.dwRefreshRate) == refreshRate) &&
           (!bitCount || static_cast<int>(m.ddpfPixelFormat.dwRGBBitCount) == bitCount);
  });
}

void TDDDD::Subclass() {
  // Idempotent. The replacement procedure passes every message on to the saved one.
  if (!form_ || subclassed_) return;
  previousWindowProc_ = form_->WindowProc;
  form_->WindowProc = [this](vcl::TMessage& m) { WindowProc(m); };
  subclassed_ = true;
}

// Called through the display restorer when the program halts, so it must not throw.
void TDDDD::RestoreDesktop() noexcept {
  if (DDraw2 && FullScreen) {
    DDraw2->RestoreDisplayMode();
    DDraw2->SetCooperativeLevel(window_, dd::DDSCL_NORMAL);
  }
}

void TDDDD::CreateDirectDraw(bool fullScreen, const vcl::AnsiString& driver) {
  dd::GUID guid;
  dd::GUID* chosen = nullptr;
  // A named driver applies only to full screen. If no enumerated driver matches, or the match has
  // no GUID, the default driver is used.
  if (fullScreen && !driver.empty()) {
    DDDDTrace(kMsgFullStart);
    DDDDTrace(kMsgDriverGiven + driver + kMsgDriverUse);
    DriverSearch search;
    search.wanted = &driver;
    dd::DirectDrawEnumerate(EnumDriver, &search);
    if (search.found) {
      if (search.hasGuid) {
        guid = search.guid;
        chosen = &guid;
      }
    } else {
      DDDDTrace(kMsgDriverMissing);
    }
  } else if (fullScreen) {
    DDDDTrace(kMsgDriverDefault);
  } else {
    DDDDTrace(kMsgWindowStart);
  }
  // DDDDCheck is handed the creation result together with kMsgDDCreate.
  DDDDCheck(dd::DirectDrawCreate(chosen, &DDraw, nullptr), kMsgDDCreate);
  // With Use3D, a secondary driver able to draw 3D is preferred; there is only the default one here.
  if (fullScreen && driver.empty() && Use3D && !DriverSupports3D(DDraw)) DDDDTrace(kMsgDriverDefault);
}

void TDDDD::SetUpFullScreen(int width, int height, int bitCount, int refreshRate) {
  // The form is placed at the origin at the mode size before exclusive mode and the mode change
  // take effect.
  form_->SetBounds(0, 0, width, height);
  DDDDCheck(DDraw2->SetCooperativeLevel(window_, dd::DDSCL_EXCLUSIVE | dd::DDSCL_FULLSCREEN |
                                                     dd::DDSCL_ALLOWREBOOT | dd::DDSCL_ALLOWMODEX),
            kMsgCoop);
  DDDDCheck(DDraw2->SetDisplayMode(width, height, bitCount, refreshRate, 0),
            vcl::Format(kMsgMode.c_str(), width, height, bitCount));
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  d.dwFlags = dd::DDSD_CAPS | dd::DDSD_BACKBUFFERCOUNT;
  // A flipping chain of the primary and one back buffer. With Use3D it is also a 3D render target.
  d.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE | dd::DDSCAPS_FLIP | dd::DDSCAPS_COMPLEX |
                     (Use3D ? dd::DDSCAPS_3DDEVICE : 0);
  d.dwBackBufferCount = 1;
  DDDDCheck(DDraw2->CreateSurface(&d, &primary_, nullptr), kMsgPrimary);
  dd::DDSCAPS caps;
  caps.dwCaps = dd::DDSCAPS_BACKBUFFER;
  DDDDCheck(primary_->GetAttachedSurface(&caps, &back_), kMsgBack);
  // The attached back buffer lives with the primary.
  back_->Release();
  // The form is then stretched to the screen's size as now reported.
  form_->SetWidth(vcl::Screen->Width());
  form_->SetHeight(vcl::Screen->Height());
  form_->BringToFront();
}

void TDDDD::SetUpWindowed(int width, int height) {
  DDDDCheck(DDraw2->SetCooperativeLevel(window_, dd::DDSCL_NORMAL), kMsgCoop);
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  d.dwFlags = dd::DDSD_CAPS;
  d.ddsCaps.dwCaps = dd::DDSCAPS_PRIMARYSURFACE;
  DDDDCheck(DDraw2->CreateSurface(&d, &primary_, nullptr), kMsgPrimary);
  dd::DDSURFACEDESC b;
  b.dwSize = 108;
  b.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  b.dwWidth = static_cast<win::DWORD>(width);
  b.dwHeight = static_cast<win::DWORD>(height);
  win::DWORD memory = 0;
  // Without Use3D, bmtDefault and bmtVideoMemory ask for video memory and the rest ask for system
  // memory. With Use3D, explicit choices are kept. Default and compatible ask for video memory
  // only when the HAL is allowed and 3D hardware exists; otherwise the placement is left to
  // DirectDraw.
  if (!Use3D) {
    memory = (BackBufferLocationAtWindowed == bmtDefault || BackBufferLocationAtWindowed == bmtVideoMemory)
                 ? dd::DDSCAPS_VIDEOMEMORY
                 : dd::DDSCAPS_SYSTEMMEMORY;
  } else if (BackBufferLocationAtWindowed == bmtSystemMemory) {
    memory = dd::DDSCAPS_SYSTEMMEMORY;
  } else if (BackBufferLocationAtWindowed == bmtVideoMemory) {
    memory = dd::DDSCAPS_VIDEOMEMORY;
  } else {
    memory = ((D3DOptions & DontUseHAL) || !Has3DHardware) ? 0 : dd::DDSCAPS_VIDEOMEMORY;
  }
  b.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN | memory | (Use3D ? dd::DDSCAPS_3DDEVICE : 0);
  // If the preferred placement fails, it is retried once without video memory; a second failure is
  // left to DDDDCheck.
  if (DDraw2->CreateSurface(&b, &back_, nullptr) != 0) {
    b.ddsCaps.dwCaps &= ~dd::DDSCAPS_VIDEOMEMORY;
    memory &= ~dd::DDSCAPS_VIDEOMEMORY;
    DDDDCheck(DDraw2->CreateSurface(&b, &back_, nullptr), kMsgBack);
  }
  // Reports the placement that was actually asked for, after any fallback.
  DDDDTrace((memory & dd::DDSCAPS_NONLOCALVIDMEM) ? kMsgBackNonLocal
            : (memory & dd::DDSCAPS_VIDEOMEMORY)  ? kMsgBackVideo
            : (memory & dd::DDSCAPS_SYSTEMMEMORY) ? kMsgBackSystem
                                                  : kMsgBackDefault);
  // Without AllowRakugaki, a clipper bound to the window keeps blits to the primary inside the
  // window. With it there is no clipper, and Flip clips by itself.
  if (!AllowRakugaki) {
    DDDDCheck(DDraw2->CreateClipper(0, &Clipper, nullptr), kMsgClipper);
    DDDDCheck(Clipper->SetHWnd(0, window_), kMsgClipperForm);
    DDDDCheck(primary_->SetClipper(Clipper), kMsgClipperPrimary);
  }
}

void TDDDD::InitDisplay(bool fullScreen, int width, int height, int bitCount, int refreshRate,
                        const vcl::AnsiString& driver) {
  DDDDTrace(vcl::Format(kMsgInitStart.c_str(), width, height, bitCount));
  if (fullScreen && form_) form_->Show();
  // While releasing_ is set, FormPaintHook does nothing, so a paint during the rebuild finds no
  // half-built display.
  releasing_ = true;
  ReleaseAll();
  // The window procedure is hooked only when the form's window handle has changed, for example
  // after the window is recreated.
  if (form_ && form_->Handle() != window_) {
    window_ = form_->Handle();
    Subclass();
  }
  CreateDirectDraw(fullScreen, driver);
  DDDDCheck(DDraw->QueryInterface(dd::IID_IDirectDraw2, reinterpret_cast<void**>(&DDraw2)), kMsgDD2);
  dd::DDCAPS driverCaps, helCaps;
  DDraw2->GetCaps(&driverCaps, &helCaps);
  // 3D hardware counts only above 8 bits per pixel. With Use3D, SetUpWindowed uses this to pick
  // the back buffer memory.
  Has3DHardware = (driverCaps.dwCaps & dd::DDCAPS_3D) && bitCount > 8;
  // The high half of the printed caps is always zero.
  DDDDTrace(vcl::Format("Caps:%.8x%.8x", 0u, static_cast<unsigned>(driverCaps.dwCaps)));
  // From here until release, a halt puts the desktop back first.
  hako::dddd::SetDisplayRestorer([this] { RestoreDesktop(); });
  FullScreen = fullScreen;
  if (fullScreen) {
    SetUpFullScreen(width, height, bitCount, refreshRate);
  } else {
    SetUpWindowed(width, height);
  }
  BitCount = bitCount;
  RefreshRate = refreshRate;
  Width = width;
  Height = height;
  // The wrapper objects are replaced because their surfaces are new.
  delete FrontBuffer;
  delete BackBuffer;
  FrontBuffer = new TDDDDGenSurface(this, primary_, width, height);
  BackBuffer = new TDDDDGenSurface(this, back_, width, height);
  if (DDPalette) DDPalette->Release();
  DDPalette = nullptr;
  // With Use3D the palette comes from Make3DPalette; otherwise only every entry's Flags is
  // overwritten, and the colours are kept.
  if (Use3D) {
    Make3DPalette();
  } else {
    for (TDDDDPaletteEntry& e : Palette) e.Flags = 4;
  }
  // At 8 bits, the 256 entries of Palette become a DirectDraw palette shared by the front and back
  // buffers.
  if (BitCount == 8) {
    win::PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
      entries[i] = {Palette[i].Red, Palette[i].Green, Palette[i].Blue, Palette[i].Flags};
    DDDDCheck(DDraw2->CreatePalette(dd::DDPCAPS_8BIT | dd::DDPCAPS_ALLOW256, entries, &DDPalette, nullptr),
              kMsgPalette);
    DDDDCheck(primary_->SetPalette(DDPalette), kMsgPaletteFront);
    DDDDCheck(back_->SetPalette(DDPalette), kMsgPaletteBack);
  }
  // Direct3D is set up last, on the finished buffers and palette.
  if (Use3D) Init3D();
  releasing_ = false;
  // Kept textures and surfaces are rebuilt only on re-initialisations after the first full
  // start-up (ready_). The initial calls made from FormCreateHook skip this.
  if (!uninitialised_ && ready_) {
    RebuildKept();
    if (OnChangeDisplayMode) OnChangeDisplayMode(this);
  }
  // Non-palette modes derive per-channel masks, shifts and losses from the back buffer's format,
  // for example 0xF800/0x07E0/0x001F for 5-6-5.
  if (BitCount != 8) {
    dd::DDPIXELFORMAT f;
    back_->GetPixelFormat(&f);
    RedMask = f.dwRBitMask;
    GreenMask = f.dwGBitMask;
    BlueMask = f.dwBBitMask;
    MaskToShift(RedMask, RedShift, RedLoss);
    MaskToShift(GreenMask, GreenShift, GreenLoss);
    MaskToShift(BlueMask, BlueShift, BlueLoss);
    DDDDTrace(vcl::Format("PixelFormat: RMask=%.8x GMask=%.8x BMask=%.8x", RedMask, GreenMask, BlueMask));
  }
}

void TDDDD::ReleaseAll() {
  releasing_ = true;
  // A display that was never set up has nothing to release. Note that releasing_ stays set.
  if (uninitialised_ && !DDraw) return;
  DDDDTrace(kMsgReleaseAll);
  // Textures are unloaded and OnCleanUp runs while DirectDraw still exists. Both are skipped
  // during destruction.
  if (ready_ && !destroying_) {
    UnloadTextures();
    if (OnCleanUp) OnCleanUp(this);
  }
  // Release order: Direct3D, then palette and clipper, then the surface wrappers and surfaces,
  // then the DirectDraw objects. The display mode is restored before the cooperative level is
  // dropped.
  if (Use3D) Release3D(destroying_);
  if (DDPalette) DDPalette->Release();
  DDPalette = nullptr;
  if (Clipper) Clipper->Release();
  Clipper = nullptr;
  delete BackBuffer;
  BackBuffer = nullptr;
  delete FrontBuffer;
  FrontBuffer = nullptr;
  if (back_ && !FullScreen) back_->Release();
  back_ = nullptr;
  if (primary_) primary_->Release();
  primary_ = nullptr;
  if (DDraw2) {
    if (FullScreen) DDraw2->RestoreDisplayMode();
    DDraw2->SetCooperativeLevel(window_, dd::DDSCL_NORMAL);
    DDraw2->Release();
  }
  DDraw2 = nullptr;
  if (DDraw) DDraw->Release();
  DDraw = nullptr;
  hako::dddd::SetDisplayRestorer(nullptr);
}

void TDDDD::Flip() {
  if (!FrontBuffer || !BackBuffer) return;
  // In full screen a successful flip ends here. A failed flip falls through to the windowed copy.
  if (FullScreen && FrontBuffer->Surface->Flip(nullptr, dd::DDFLIP_WAIT) == 0) return;
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  BackBuffer->Surface->GetSurfaceDesc(&d);
  // The copy is from the whole back buffer to the client area in screen coordinates. For example,
  // a 640x480 client area at screen (100,50) gives a destination of {100,50,740,530}.
  win::RECT src{0, 0, static_cast<win::LONG>(d.dwWidth), static_cast<win::LONG>(d.dwHeight)};
  win::RECT dest{0, 0, 0, 0};
  win::GetClientRect(window_, &dest);
  win::POINT origin{0, 0};
  win::ClientToScreen(window_, &origin);
  dest.left += origin.x;
  dest.right += origin.x;
  dest.top += origin.y;
  dest.bottom += origin.y;
  const win::RECT screen{0, 0, vcl::Screen->Width(), vcl::Screen->Height()};
  if (VsyncAtWindowed) DDraw2->WaitForVerticalBlank(dd::DDWAITVB_BLOCKBEGIN, nullptr);
  // Only when the client area has the back buffer's size can BltFast be used, since BltFast cannot
  // stretch.
  const bool sameSize = dest.right - dest.left == src.right && dest.bottom - dest.top == src.bottom;
  if (AllowRakugaki && sameSize) {
    win::LONG x = dest.left, y = dest.top;
    // ClipFast may trim src and move the destination point to keep them inside the screen. Nothing
    // is drawn when the result is empty.
    if (ClipFast(src, screen, x, y) && src.left < src.right && src.top < src.bottom)
      FrontBuffer->Surface->BltFast(static_cast<win::DWORD>(x), static_cast<win::DWORD>(y),
                                    BackBuffer->Surface, &src, dd::DDBLTFAST_WAIT);
  } else if (AllowRakugaki) {
    FrontBuffer->Surface->Blt(&dest, BackBuffer->Surface, &src, dd::DDBLT_WAIT, nullptr);
  } else if (ClipScaled(dest, src, screen) && dest.left < dest.right && dest.top < dest.bottom) {
    FrontBuffer->Surface->Blt(&dest, BackBuffer->Surface, &src, dd::DDBLT_WAIT, nullptr);
  }
}

win::HRESULT TDDDD::ClearBackBuffer() {
  dd::DDBLTFX fx;
  // BackColor is written as a raw pixel value, not converted through the channel masks.
  fx.dwFillColor = static_cast<win::DWORD>(BackColor);
  win::RECT r{0, 0, Width, Height};
  return BackBuffer->Surface->Blt(&r, nullptr, nullptr, dd::DDBLT_COLORFILL | dd::DDBLT_WAIT, &fx);
}

void TDDDD::UpdatePalette() {
  if (BitCount != 8) return;
  if (FullScreen) {
    win::PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
      entries[i] = {Palette[i].Red, Palette[i].Green, Palette[i].Blue, Palette[i].Flags};
    // Full screen owns the hardware palette, so all 256 entries go straight into it.
    DDDDCheck(DDPalette->SetEntries(0, 0, 256, entries), kMsgPaletteUpdate);
    return;
  }
  // Windowed: the system's static colours at both ends, ours in between, realised in the window.
  struct {
    gdi::LOGPALETTE head;
    // Together, the header's one entry and these 255 form a 256-entry logical palette.
    win::PALETTEENTRY more[255];
  } logical{};
  logical.head.palVersion = 0x300;
  logical.head.palNumEntries = 256;
  win::PALETTEENTRY* e = logical.head.palPalEntry;
  // A blank palette of no-collapse entries is realised in the screen DC so that
  // GetSystemPaletteEntries reports the current system colours.
  for (int i = 0; i < 256; ++i) e[i] = {0, 0, 0, win::PC_NOCOLLAPSE};
  win::HDC screen = gdi::GetDC(nullptr);
  gdi::HPALETTE blank = gdi::CreatePalette(&logical.head);
  gdi::HPALETTE old = gdi::SelectPalette(screen, blank, 0);
  gdi::RealizePalette(screen);
  gdi::GetSystemPaletteEntries(screen, 0, 256, e);
  gdi::SelectPalette(screen, old, 0);
  gdi::DeleteObject(blank);
  gdi::ReleaseDC(nullptr, screen);
  // Only entries 10..245 (236 colours) come from Palette. Entries 0..9 and 246..255 keep the
  // system's static colours.
  for (int i = 10; i < 246; ++i) e[i] = {Palette[i].Red, Palette[i].Green, Palette[i].Blue, Palette[i].Flags};
  gdi::HPALETTE made = gdi::CreatePalette(&logical.head);
  win::HDC dc = gdi::GetDC(window_);
  old = gdi::SelectPalette(dc, made, 0);
  gdi::RealizePalette(dc);
  gdi::SelectPalette(dc, old, 0);
  gdi::ReleaseDC(window_, dc);
  gdi::DeleteObject(made);
}

void TDDDD::LoadPaletteFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member) {
  std::unique_ptr<vcl::TMemoryStream> s;
  try {
    // Extraction failures are logged and leave Palette untouched. This function changes only the
    // Palette array; UpdatePalette is what passes it to the display.
    s = QDAExtract(archive, member);
  } catch (const vcl::Exception&) {
    DDDDDebugLog(archive + kMsgExtractFrom + member + kMsgExtractFailed);
    return;
  }
  std::uint8_t file[14], info[40];
  if (s->Read(file, 14) != 14 || file[0] != 'B' || file[1] != 'M') {
    DDDDCheck(1, kMsgBmpInvalid);
    return;
  }
  if (s->Read(info, 40) != 40) {
    DDDDCheck(1, kMsgBmpInvalid);
    return;
  }
  // The colour table follows the header, whatever its size; a picture above 8 bits has none.
  const std::uint32_t headerSize =
      info[0] | info[1] << 8 | info[2] << 16 | static_cast<std::uint32_t>(info[3]) << 24;
  const int bits = info[14] | info[15] << 8;
  std::uint32_t used = info[32] | info[33] << 8 | info[34] << 16 | static_cast<std::uint32_t>(info[35]) << 24;
  if (bits > 8 || headerSize < 40 || headerSize > 0x10000) return;
  const std::uint32_t max = 1u << bits;
  // A count of zero or one above 2^bits means the full table. For example, an 8-bit picture with 0
  // gives 256, and a 4-bit picture with 20 gives 16.
  if (used == 0 || used > max) used = max;
  s->SetPosition(static_cast<std::int32_t>(14 + headerSize));
  for (std::uint32_t i = 0; i < used; ++i) {
    std::uint8_t quad[4];
    // A short table stops early, and the entries after it keep their old values.
    if (s->Read(quad, 4) != 4) break;
    // BMP colour quads are stored blue, green, red.
    Palette[i] = {quad[2], quad[1], quad[0], 4};
  }
}

void TDDDD::RestoreSurfaces() {
  if (FrontBuffer) FrontBuffer->RestoreIfLost();
  // In full screen the back buffer is attached to the primary, so only the front buffer is
  // restored.
  if (BackBuffer && !FullScreen) BackBuffer->RestoreIfLost();
  RestoreKept();
}

void TDDDD::KeepSurface(TDDDDGenSurface* surface) {
  // Each surface has at most one keeper: an earlier keeper for it is dropped first.
  ForgetSurface(surface);
  SurfaceKeepers.push_back(std::make_unique<TDDDDSurfaceKeeper>(this, surface));
}

void TDDDD::ForgetSurface(TDDDDGenSurface* surface) {
  std::erase_if(SurfaceKeepers,
                [&](const std::unique_ptr<TDDDDSurfaceKeeper>& k) { return k->Surface == surface; });
}

void TDDDD::RestoreKept() {
  // Textures are handled before the kept surfaces, both when restoring and when rebuilding.
  RestoreTextures();
  for (auto& k : SurfaceKeepers) k->Restore();
}

void TDDDD::RebuildKept() {
  RebuildTextures();
  for (auto& k : SurfaceKeepers) k->Rebuild();
}

void TDDDD::FormCreateHook(vcl::TObject*) {
  window_ = form_->Handle();
  // With automatic initialisation, a fixed windowed mode must match the desktop depth; otherwise
  // the user is told and the program halts.
  if (AutoDisplayModeInitialize && !FullScreen && displayMode_ != dmWinVariable) {
    ApplyDisplayMode();
    if (GetDesktopBitCount() != BitCount) {
      form_->Hide();
      const vcl::AnsiString refusal = vcl::Format(kMsgWrongDepth.c_str(), BitCount);
      win::MessageBox(form_->Handle(), refusal.c_str(), "", win::MB_OK);
      hako::dddd::Halt(refusal);
    }
  }
  // Every form creation sets up a 128x128 window at desktop depth. ApplyDisplayMode then restores
  // the mode settings that this call overwrote.
  InitDisplay(false, 128, 128, GetDesktopBitCount(), 0, "");
  if (AutoDisplayModeInitialize) ApplyDisplayMode();
  // Everything below runs only on the first creation.
  if (!uninitialised_) return;
  uninitialised_ = false;
  bool needChange = true;
  if (AutoDisplayModeInitialize) {
    // A full-screen mode the hardware lacks, or any mode without automatic initialisation, is left
    // to OnInit with fNeedChange true.
    needChange = FullScreen && !DisplayModeAvailable(Width, Height, 0, BitCount);
    if (!needChange) InitDisplay(FullScreen, Width, Height, BitCount, 0, "");
  }
  if (!needChange) {
  } else {
    // The display stays the 128x128 window until OnInit sets one up.
    FullScreen = false;
    Width = Height = 128;
    BitCount = GetDesktopBitCount();
  }
  // The form's own OnCreate runs before OnInit, and ready_ is set only after both.
  if (savedOnCreate_) savedOnCreate_(form_);
  if (OnInit) OnInit(form_, needChange);
  ready_ = true;
  Subclass();
}

void TDDDD::FormPaintHook(vcl::TObject* sender) {
  // Inactive forms are ignored. Otherwise the form's own paint handler runs first.
  if (!form_ || !form_->Active()) return;
  if (savedOnPaint_) savedOnPaint_(sender);
  if (releasing_ || !DDraw2) return;
  // On a paint outside a rebuild, lost surfaces are restored, the palette is realised again and
  // OnRestore runs.
  RestoreSurfaces();
  UpdatePalette();
  if (OnRestore) OnRestore(this);
}

void TDDDD::EnterMenuLoop() {
  if (FullScreen) form_->SetBounds(0, 0, vcl::Screen->Width(), vcl::Screen->Height());
  // Shows the GDI surface so the menu drawn by the system is visible.
  if (DDraw2) DDraw2->FlipToGDISurface();
  // The menu bar and the frame are drawn again.
  win::SetWindowPos(
      window_, nullptr, 0, 0, 0, 0,
      win::SWP_FRAMECHANGED | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void TDDDD::WindowProc(vcl::TMessage& m) {
  switch (m.Msg) {
    case win::WM_MOVE:
      // A full-screen window that moves anywhere except the origin is put back at the origin.
      if (FullScreen && m.LParam != 0) {
        form_->SetLeft(0);
        form_->SetTop(0);
      }
      break;
    case win::WM_SIZE:
      // Maximising in full screen is undone and the screen size is reapplied.
      if (FullScreen && form_->WindowState() == vcl::TWindowState::wsMaximized) {
        form_->SetWindowState(vcl::TWindowState::wsNormal);
        form_->SetHeight(vcl::Screen->Height());
        form_->SetWidth(vcl::Screen->Width());
      }
      break;
    case win::WM_GETMINMAXINFO:
      if (FullScreen) {
        // In full screen, every size limit is pinned to the screen size at the origin.
        auto* info = reinterpret_cast<win::MINMAXINFO*>(m.LParam);
        const win::POINT size{vcl::Screen->Width(), vcl::Screen->Height()};
        info->ptMaxSize = size;
        info->ptMinTrackSize = size;
        info->ptMaxTrackSize = size;
        info->ptMaxPosition = {0, 0};
      }
      break;
    case win::WM_ENTERMENULOOP:
      EnterMenuLoop();
      if (OnEnterMenuLoop) OnEnterMenuLoop(this);
      break;
    case win::WM_EXITMENULOOP:
      if (OnExitMenuLoop) OnExitMenuLoop(this);
      break;
    case win::WM_QUERYNEWPALETTE:
      // Realises the palette again when the window gains focus and may set its colours.
      UpdatePalette();
      break;
  }
  // Every message, handled here or not, then goes on to the procedure saved by Subclass.
  if (previousWindowProc_) previousWindowProc_(m);
}
