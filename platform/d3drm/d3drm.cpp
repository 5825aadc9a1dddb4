// Direct3D set-up over the software DirectDraw surfaces: devices, texture formats and surfaces,
// the Retained Mode objects.
#include "platform/d3drm/d3drm.h"

#include <cstring>
#include <vector>

namespace d3drm {

namespace {

// Indexed by DeviceKind cast to int (HAL, MMX, RGB, Ramp), so it must follow the enum's order. By
// default every kind but HAL is present.
bool g_kinds[4] = {false, true, true, true};

// Texture formats of every device: 8-bit palette-indexed, then RGB formats with and without alpha.
struct Format {
  DWORD flags, bits, r, g, b, a;
};
// Each entry becomes one texture-format description in EnumTextureFormats, given in this order.
constexpr Format kFormats[] = {
    {dd::DDPF_RGB | dd::DDPF_PALETTEINDEXED8, 8, 0, 0, 0, 0},
    {dd::DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0},
    {dd::DDPF_RGB | dd::DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {dd::DDPF_RGB | dd::DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {dd::DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {dd::DDPF_RGB | dd::DDPF_ALPHAPIXELS, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u},
};

class Device final : public IDirect3DDevice2 {
 public:
  explicit Device(DeviceKind kind) : kind_(kind) {}
  DeviceKind Kind() const override { return kind_; }
  // Each format goes to the callback in turn. A cancel stops the listing early, yet D3DRM_OK is
  // still returned.
  HRESULT EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, void* context) override {
    if (!callback) return D3DERR_INVALIDPARAMS;
    for (const Format& f : kFormats) {
      dd::DDSURFACEDESC d;
      d.dwFlags = dd::DDSD_CAPS | dd::DDSD_PIXELFORMAT;
      d.ddsCaps.dwCaps = dd::DDSCAPS_TEXTURE;
      d.ddpfPixelFormat.dwFlags = f.flags;
      d.ddpfPixelFormat.dwRGBBitCount = f.bits;
      d.ddpfPixelFormat.dwRBitMask = f.r;
      d.ddpfPixelFormat.dwGBitMask = f.g;
      d.ddpfPixelFormat.dwBBitMask = f.b;
      d.ddpfPixelFormat.dwRGBAlphaBitMask = f.a;
      if (callback(&d, context) == D3DENUMRET_CANCEL) break;
    }
    return D3DRM_OK;
  }

 private:
  DeviceKind kind_;
};

class Direct3D final : public IDirect3D2 {
 public:
  // The checks run in order: null arguments, then a surface without DDSCAPS_3DDEVICE, then a kind
  // the machine lacks, then HAL on a surface outside video memory. HAL on a system-memory surface
  // therefore gives DDERR_NODIRECTDRAWHW by default, and DDERR_INVALIDCAPS once HAL is enabled.
  HRESULT CreateDevice(DeviceKind kind, dd::IDirectDrawSurface* target, IDirect3DDevice2** out) override {
    if (!out || !target) return D3DERR_INVALIDPARAMS;
    *out = nullptr;
    dd::DDSCAPS caps;
    if (target->GetCaps(&caps) != dd::DD_OK || !(caps.dwCaps & dd::DDSCAPS_3DDEVICE))
      return DDERR_INVALIDCAPS;
    if (!g_kinds[static_cast<int>(kind)]) return DDERR_NODIRECTDRAWHW;
    // Hardware devices render only into video memory.
    if (kind == DeviceKind::HAL && !(caps.dwCaps & dd::DDSCAPS_VIDEOMEMORY)) return DDERR_INVALIDCAPS;
    *out = new Device(kind);
    return D3DRM_OK;
  }
};

class Texture final : public IDirect3DTexture2 {
 public:
  // The texture holds its own reference to the surface for as long as it lives and gives it back
  // in the destructor.
  explicit Texture(dd::IDirectDrawSurface* surface) : surface_(surface) { surface_->AddRef(); }
  ~Texture() override { surface_->Release(); }
  dd::IDirectDrawSurface* Surface() const override { return surface_; }

  // Loading a texture into itself succeeds without locking. Otherwise the source is locked before
  // the target and unlocked after it, and pixels are copied only when width, height and bit count
  // all match; any other case gives D3DERR_TEXTURE_LOAD_FAILED.
  HRESULT Load(IDirect3DTexture2* source) override {
    if (!source) return D3DERR_INVALIDPARAMS;
    dd::IDirectDrawSurface* from = source->Surface();
    if (from == surface_) return D3DRM_OK;
    dd::DDSURFACEDESC a, b;
    if (from->Lock(nullptr, &a, dd::DDLOCK_WAIT, nullptr) != dd::DD_OK) return D3DERR_TEXTURE_LOAD_FAILED;
    HRESULT r = D3DERR_TEXTURE_LOAD_FAILED;
    if (surface_->Lock(nullptr, &b, dd::DDLOCK_WAIT, nullptr) == dd::DD_OK) {
      if (a.dwWidth == b.dwWidth && a.dwHeight == b.dwHeight &&
          a.ddpfPixelFormat.dwRGBBitCount == b.ddpfPixelFormat.dwRGBBitCount) {
        // This is the pixel bytes of one row: 64 pixels at 16 bits make 128. Each row is copied at
        // its own surface's pitch, so the two surfaces' padding may differ.
        const std::size_t row = a.dwWidth * (a.ddpfPixelFormat.dwRGBBitCount / 8);
        for (DWORD y = 0; y < a.dwHeight; ++y) {
          std::memcpy(
              static_cast<std::uint8_t*>(b.lpSurface) + static_cast<std::ptrdiff_t>(y) * b.lPitch,
              static_cast<const std::uint8_t*>(a.lpSurface) + static_cast<std::ptrdiff_t>(y) * a.lPitch, row);
        }
        r = D3DRM_OK;
      }
      surface_->Unlock(nullptr);
    }
    from->Unlock(nullptr);
    return r;
  }

  HRESULT GetHandle(IDirect3DDevice2* device, D3DTEXTUREHANDLE* handle) override {
    if (!device || !handle) return D3DERR_INVALIDPARAMS;
    // One counter is shared by all textures and devices. Handles start at 1, and the same texture
    // gets a new handle on each call.
    static DWORD next = 0;
    *handle = ++next;
    return D3DRM_OK;
  }

 private:
  dd::IDirectDrawSurface* surface_;
};

class RMDevice final : public IDirect3DRMDevice2 {
 public:
  HRESULT SetBufferCount(DWORD count) override {
    // A count outside 1 to 3 is rejected and leaves the previous count in place.
    if (count < 1 || count > 3) return D3DERR_INVALIDPARAMS;
    count_ = count;
    return D3DRM_OK;
  }
  DWORD GetBufferCount() override { return count_; }

 private:
  DWORD count_ = 1;
};

class Viewport final : public IDirect3DRMViewport {
 public:
  HRESULT SetBack(float back) override {
    back_ = back;
    return D3DRM_OK;
  }
  float GetBack() override { return back_; }

 private:
  float back_ = 100.0f;
};

class Frame final : public IDirect3DRMFrame {};

class RM2 final : public IDirect3DRM2 {
 public:
  // Only non-null arguments are required; the new device always starts with one buffer.
  HRESULT CreateDeviceFromD3D(IDirect3D2* d3d, IDirect3DDevice2* device, IDirect3DRMDevice2** out) override {
    if (!d3d || !device || !out) return D3DERR_INVALIDPARAMS;
    *out = new RMDevice;
    return D3DRM_OK;
  }
  HRESULT CreateViewport(IDirect3DRMDevice2* device, IDirect3DRMFrame* camera, DWORD, DWORD, DWORD width,
                         DWORD height, IDirect3DRMViewport** out) override {
    // The x and y position is ignored; a zero width or height is refused.
    if (!device || !camera || !out || width == 0 || height == 0) return D3DERR_INVALIDPARAMS;
    *out = new Viewport;
    return D3DRM_OK;
  }
  HRESULT CreateFrame(IDirect3DRMFrame*, IDirect3DRMFrame** out) override {
    if (!out) return D3DERR_INVALIDPARAMS;
    *out = new Frame;
    return D3DRM_OK;
  }
};

// The version 2 interface keeps no state of its own, so it is an object of its own.
class RM final : public IDirect3DRM {
 public:
  HRESULT QueryRM2(IDirect3DRM2** out) override {
    if (!out) return D3DERR_INVALIDPARAMS;
    *out = new RM2;
    return D3DRM_OK;
  }
};

}  // namespace

HRESULT QueryDirect3D2(dd::IDirectDraw* ddraw, IDirect3D2** out) {
  if (!ddraw || !out) return D3DERR_INVALIDPARAMS;
  *out = new Direct3D;
  return D3DRM_OK;
}

HRESULT QueryTexture2(dd::IDirectDrawSurface* surface, IDirect3DTexture2** out) {
  // Only surfaces whose caps include DDSCAPS_TEXTURE get a texture interface.
  if (!surface || !out) return D3DERR_INVALIDPARAMS;
  *out = nullptr;
  dd::DDSCAPS caps;
  if (surface->GetCaps(&caps) != dd::DD_OK || !(caps.dwCaps & dd::DDSCAPS_TEXTURE))
    return D3DERR_TEXTURE_NO_SUPPORT;
  *out = new Texture(surface);
  return D3DRM_OK;
}

HRESULT Direct3DRMCreate(IDirect3DRM** out) {
  if (!out) return D3DERR_INVALIDPARAMS;
  *out = new RM;
  return D3DRM_OK;
}

}  // namespace d3drm

namespace hako::d3drm {
// The arguments follow DeviceKind's order, so they map straight onto g_kinds.
void SetDeviceKindsForTests(bool hal, bool mmx, bool rgb, bool ramp) {
  ::d3drm::g_kinds[0] = hal;
  ::d3drm::g_kinds[1] = mmx;
  ::d3drm::g_kinds[2] = rgb;
  ::d3drm::g_kinds[3] = ramp;
}
// Restores the same kinds that g_kinds starts with.
void ResetForTests() { SetDeviceKindsForTests(false, true, true, true); }
}  // namespace hako::d3drm
