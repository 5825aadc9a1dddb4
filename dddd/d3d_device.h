// The display component's Direct3D Retained Mode device (Use3D): Z buffer, device of the best
// allowed kind, Retained Mode device and viewport; and TDDDDTexture, bitmaps (plain, or 24-bit
// with an 8-bit alpha map) loaded into Direct3D textures and restored after surface loss.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3drm/d3drm.h"
#include "platform/vcl/classes.h"

class TDDDD;
class TDDDDGenSurface;
class TDDDDTexture;

// The Direct3D objects of a display; all empty without Use3D.
struct TDDDD3D {
  TDDDD3D() = default;
  TDDDD3D(const TDDDD3D&) = delete;
  TDDDD3D& operator=(const TDDDD3D&) = delete;
  // Textures that outlive their display lose their surfaces and their owner.
  ~TDDDD3D();
  TDDDDGenSurface* ZBuffer = nullptr;
  dd::IDirectDrawSurface* ZSurface = nullptr;
  d3drm::IDirect3DRM* RM = nullptr;    // survives re-initialisations
  d3drm::IDirect3DRM2* RM2 = nullptr;  // likewise
  d3drm::IDirect3D2* Direct3D = nullptr;
  d3drm::IDirect3DDevice2* Device = nullptr;
  d3drm::IDirect3DRMDevice2* RMDevice = nullptr;
  d3drm::IDirect3DRMViewport* Viewport = nullptr;
  std::uint8_t DeviceKind = 0;                // 1 hardware, 2 MMX, 3 RGB, 4 ramp
  d3drm::IDirect3DRMFrame* Camera = nullptr;  // set by the program before InitDisplay
  bool HardwareRendering = false;
  // Every texture made on the display, kept for restoring and rebuilding.
  std::vector<TDDDDTexture*> TextureKeepers;
};

// A texture on the display's Direct3D device. Created on a display, it registers itself for
// keeping; freeing it unregisters it.
class TDDDDTexture : public vcl::TObject {
 public:
  explicit TDDDDTexture(TDDDD* owner);
  ~TDDDDTexture() override;

  void LoadFromFile(const vcl::AnsiString& name, int keyX, int keyY);
  // The member is read in memory; archive problems are logged and leave the texture as it was.
  void LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member, int keyX, int keyY);
  void LoadAlphaFromFiles(const vcl::AnsiString& picture, const vcl::AnsiString& alpha, int keyX, int keyY);
  void LoadAlphaFromArchives(const vcl::AnsiString& pictureArchive, const vcl::AnsiString& alphaArchive,
                             const vcl::AnsiString& pictureMember, const vcl::AnsiString& alphaMember,
                             int keyX, int keyY);
  // A 24-bit picture and an 8-bit alpha map of the same size, as BMP file images.
  void LoadAlpha(const vcl::AnsiString& name, const std::vector<std::uint8_t>& picture,
                 const std::vector<std::uint8_t>& alpha, int keyX, int keyY);
  void Restore();
  void Transfer();
  // Keeping: the surfaces go before their DirectDraw object does; Rebuild reloads the texture
  // from its remembered source on the new one.
  void Unload();
  void Rebuild();

  TDDDDGenSurface* DeviceWrapper = nullptr;
  TDDDDGenSurface* WorkWrapper = nullptr;
  dd::IDirectDrawSurface* DeviceSurface = nullptr;
  dd::IDirectDrawSurface* WorkSurface = nullptr;
  dd::IDirectDrawPalette* TexturePalette = nullptr;
  d3drm::D3DTEXTUREHANDLE Handle = 0;
  TDDDD* Owner;  // null once the display is gone
  bool Loaded = false;
  bool SurfacesExist = false;
  int KeyX = -1, KeyY = -1;
  bool FromArchive = false;
  bool WithAlpha = false;
  vcl::AnsiString FileName, AlphaFileName, PictureArchive, AlphaArchive, PictureMember, AlphaMember;
  int Width = 0, Height = 0;
  dd::DDPIXELFORMAT Format;

 private:
  void LoadBitmap(const vcl::AnsiString& name, const std::vector<std::uint8_t>& bmp, int keyX, int keyY);
  void FreeSurfaces();
  // A texture needs the display's Direct3D device (Use3D); without one the load is refused.
  bool HasDevice();
  bool CreateSurfaces(int width, int height);
  void Finish(int keyX, int keyY);
};
