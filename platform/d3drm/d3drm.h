// Direct3D with its Retained Mode, as far as setting up a device goes: the Direct3D interface of
// a DirectDraw object, devices of four kinds on a 3D-capable surface, their texture formats,
// texture surfaces with load and handle, the Retained Mode object, device, frame and viewport.
// Nothing renders. Which device kinds exist is a property of the machine (tests set it).
#pragma once
#include <cstdint>

#include "platform/ddraw/ddraw.h"

namespace d3drm {

using win::DWORD;
using win::HRESULT;

enum class DeviceKind { HAL, MMX, RGB, Ramp };

constexpr HRESULT D3DRM_OK = 0;
constexpr HRESULT D3DENUMRET_OK = 1;
constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x887600FFu);
constexpr HRESULT DDERR_INVALIDCAPS = static_cast<HRESULT>(0x88760064u);
constexpr HRESULT D3DERR_TEXTURE_LOAD_FAILED = static_cast<HRESULT>(0x887602EAu);
constexpr HRESULT D3DERR_TEXTURE_NO_SUPPORT = static_cast<HRESULT>(0x887602E4u);

using D3DTEXTUREHANDLE = DWORD;

class Object {
 public:
  virtual ~Object() = default;
  DWORD AddRef() { return ++refs_; }
  DWORD Release() {
    DWORD left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  DWORD refs_ = 1;
};

using LPD3DENUMTEXTUREFORMATSCALLBACK = HRESULT (*)(dd::DDSURFACEDESC* format, void* context);

class IDirect3DDevice2 : public Object {
 public:
  virtual DeviceKind Kind() const = 0;
  // Lists the formats a texture may have on this device; stops when the callback cancels.
  virtual HRESULT EnumTextureFormats(LPD3DENUMTEXTUREFORMATSCALLBACK callback, void* context) = 0;
};

class IDirect3D2 : public Object {
 public:
  // On a surface made with DDSCAPS_3DDEVICE; DDERR_NODIRECTDRAWHW for a kind the machine lacks.
  virtual HRESULT CreateDevice(DeviceKind kind, dd::IDirectDrawSurface* target, IDirect3DDevice2** out) = 0;
};
// The Direct3D interface of a DirectDraw object.
HRESULT QueryDirect3D2(dd::IDirectDraw* ddraw, IDirect3D2** out);

// The texture interface of a surface made with DDSCAPS_TEXTURE.
class IDirect3DTexture2 : public Object {
 public:
  // Copies the source texture's pixels into this one (same size and pixel size).
  virtual HRESULT Load(IDirect3DTexture2* source) = 0;
  virtual HRESULT GetHandle(IDirect3DDevice2* device, D3DTEXTUREHANDLE* handle) = 0;
  virtual dd::IDirectDrawSurface* Surface() const = 0;
};
HRESULT QueryTexture2(dd::IDirectDrawSurface* surface, IDirect3DTexture2** out);

class IDirect3DRMFrame : public Object {};

class IDirect3DRMDevice2 : public Object {
 public:
  virtual HRESULT SetBufferCount(DWORD count) = 0;
  virtual DWORD GetBufferCount() = 0;
};

class IDirect3DRMViewport : public Object {
 public:
  virtual HRESULT SetBack(float back) = 0;
  virtual float GetBack() = 0;
};

class IDirect3DRM2 : public Object {
 public:
  virtual HRESULT CreateDeviceFromD3D(IDirect3D2* d3d, IDirect3DDevice2* device,
                                      IDirect3DRMDevice2** out) = 0;
  virtual HRESULT CreateViewport(IDirect3DRMDevice2* device, IDirect3DRMFrame* camera, DWORD x, DWORD y,
                                 DWORD width, DWORD height, IDirect3DRMViewport** out) = 0;
  virtual HRESULT CreateFrame(IDirect3DRMFrame* parent, IDirect3DRMFrame** out) = 0;
};

class IDirect3DRM : public Object {
 public:
  virtual HRESULT QueryRM2(IDirect3DRM2** out) = 0;
};
HRESULT Direct3DRMCreate(IDirect3DRM** out);

}  // namespace d3drm

namespace hako::d3drm {
// Tests: which device kinds the machine has (default: every kind but the hardware one).
void SetDeviceKindsForTests(bool hal, bool mmx, bool rgb, bool ramp);
void ResetForTests();
}  // namespace hako::d3drm
