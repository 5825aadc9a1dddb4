// The display component's Direct3D device and the texture class.
#include "dddd/d3d_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "dddd/bmp_decoder.h"
#include "dddd/dddd.h"
#include "dddd/debug_log.h"
#include "dddd/qdarc.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"

namespace {

// Counts set bits by clearing the lowest one each step: 0xF800 takes five steps.
int BitsOf(std::uint32_t mask) {
  int n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}
// Trailing zero bits, and 8 minus the mask's bits (not below 0).
void MaskShiftLoss(std::uint32_t mask, int* shift, int* loss) {
  *shift = 0;
  while (*shift < 32 && mask && !(mask & (1u << *shift))) ++*shift;
  *loss = std::max(0, 8 - BitsOf(mask));
}
// Puts an 8-bit channel into a pixel field. Mask 0xF800 gives shift 11 and loss 3, so 200 becomes
// 25 << 11. A mask of 8 or more bits takes the value unscaled at its low end, and a zero mask
// gives 0.
std::uint32_t Pack(std::uint32_t value, std::uint32_t mask) {
  int shift, loss;
  MaskShiftLoss(mask, &shift, &loss);
  return mask ? (((value & 0xFF) >> loss) << shift) & mask : 0;
}

// Reads bytes little-endian with no bounds check. The 54-byte minimum in ReadBmpInfo and the
// 40-byte minimum in BitmapResource cover the fixed offsets they read.
std::uint32_t ReadLE(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t{d[at + static_cast<std::size_t>(i)]} << (8 * i);
  return v;
}

// The layout of an uncompressed BMP file image, checked against its size.
struct BmpInfo {
  int width = 0, height = 0, bits = 0;
  // True for a positive stored height, where the file's first row is the picture's bottom row.
  bool bottomUp = true;
  // pixels is the byte offset of the pixel rows in the file; rowBytes is the padded length of one
  // row.
  std::size_t pixels = 0, rowBytes = 0;
  std::vector<win::PALETTEENTRY> colours;
};
// Accepts only uncompressed 8- or 24-bit pictures with an information header of 40 bytes or more,
// and checks that every row lies within the data.
bool ReadBmpInfo(const std::vector<std::uint8_t>& d, BmpInfo* out) {
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return false;
  const std::uint32_t headerSize = ReadLE(d, 14, 4);
  const std::int32_t w = static_cast<std::int32_t>(ReadLE(d, 18, 4));
  const std::int32_t h = static_cast<std::int32_t>(ReadLE(d, 22, 4));
  const int bits = static_cast<int>(ReadLE(d, 28, 2));
  if (headerSize < 40 || headerSize > d.size() - 14 || ReadLE(d, 30, 4) != 0) return false;
  if (w <= 0 || w > 16384 || h == 0 || h < -16384 || h > 16384) return false;
  if (bits != 8 && bits != 24) return false;
  out->width = w;
  out->height = h < 0 ? -h : h;
  out->bottomUp = h > 0;
  out->bits = bits;
  // Rows round up to 4 bytes: width 5 at 24 bits is 15 bytes, stored as 16.
  out->rowBytes = (static_cast<std::size_t>(w) * static_cast<std::size_t>(bits) / 8 + 3) & ~std::size_t{3};
  out->pixels = ReadLE(d, 10, 4);
  if (out->pixels > d.size() ||
      out->rowBytes * static_cast<std::size_t>(out->height) > d.size() - out->pixels)
    return false;
  if (bits == 8) {
    // A colour count of 0 or over 256 means the full 256 entries. The count is then cut down to
    // the entries that fit in the data.
    std::uint32_t used = ReadLE(d, 46, 4);
    std::size_t count = used == 0 || used > 256 ? 256 : used;
    std::size_t table = 14 + headerSize;
    count = std::min(count, (d.size() - table) / 4);
    for (std::size_t i = 0; i < count; ++i) {
      // Table entries are blue, green, red, reserved; PALETTEENTRY takes red, green, blue, flags.
      out->colours.push_back({d[table + 4 * i + 2], d[table + 4 * i + 1], d[table + 4 * i], 0});
    }
  }
  return true;
}

// Carries the wanted bit depth into a format callback, and the best format found so far back out.
struct FormatChoice {
  int wanted = 0;
  bool found = false;
  dd::DDPIXELFORMAT format;
};

// Plain formats are 8-bit indexed, or RGB above 8 bits, without alpha. The first one offered is
// kept; a later one replaces it only if it has at least the wanted bits and lies closer. With 8
// wanted and 16 then 8 offered, 8 wins; with 24 wanted and 32 then 16 offered, 32 stays.
win::HRESULT PlainTextureFormatCallback(dd::DDSURFACEDESC* desc, void* context) {
  auto* c = static_cast<FormatChoice*>(context);
  const dd::DDPIXELFORMAT& f = desc->ddpfPixelFormat;
  if (f.dwFlags & dd::DDPF_ALPHAPIXELS) return d3drm::D3DENUMRET_OK;
  const bool indexed = (f.dwFlags & dd::DDPF_PALETTEINDEXED8) != 0;
  if (!indexed && !((f.dwFlags & dd::DDPF_RGB) && f.dwRGBBitCount > 8)) return d3drm::D3DENUMRET_OK;
  const int bits = static_cast<int>(f.dwRGBBitCount);
  if (!c->found ||
      (bits >= c->wanted &&
       std::abs(bits - c->wanted) < std::abs(static_cast<int>(c->format.dwRGBBitCount) - c->wanted))) {
    c->format = f;
    c->found = true;
  }
  return d3drm::D3DENUMRET_OK;
}

// Alpha formats are RGB with alpha and at least 16 bits. The closest depth wins, and a tie goes to
// the format with more alpha bits: with 16 wanted, a 16-bit format with 1 alpha bit gives way to
// one with 4.
win::HRESULT AlphaTextureFormatCallback(dd::DDSURFACEDESC* desc, void* context) {
  auto* c = static_cast<FormatChoice*>(context);
  const dd::DDPIXELFORMAT& f = desc->ddpfPixelFormat;
  if (!(f.dwFlags & dd::DDPF_RGB) || !(f.dwFlags & dd::DDPF_ALPHAPIXELS) || f.dwRGBBitCount < 16)
    return d3drm::D3DENUMRET_OK;
  const int distance = std::abs(static_cast<int>(f.dwRGBBitCount) - c->wanted);
  const int kept = std::abs(static_cast<int>(c->format.dwRGBBitCount) - c->wanted);
  if (!c->found || distance < kept ||
      (distance == kept && BitsOf(f.dwRGBAlphaBitMask) > BitsOf(c->format.dwRGBAlphaBitMask))) {
    c->format = f;
    c->found = true;
  }
  return d3drm::D3DENUMRET_OK;
}

// Clears the pointer after releasing it, so a second call on the same pointer does nothing.
template <class T>
void ReleaseOf(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// Reads one pixel of a locked surface, little-endian. Bytes per pixel come from the format's bit
// count, and rows are lPitch bytes apart; WritePixel mirrors this.
std::uint32_t ReadPixel(const dd::DDSURFACEDESC& d, int x, int y) {
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  const auto* p =
      static_cast<const std::uint8_t*>(d.lpSurface) + static_cast<std::ptrdiff_t>(y) * d.lPitch + x * bytes;
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= std::uint32_t{p[i]} << (8 * i);
  return v;
}
void WritePixel(const dd::DDSURFACEDESC& d, int x, int y, std::uint32_t v) {
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  auto* p = static_cast<std::uint8_t*>(d.lpSurface) + static_cast<std::ptrdiff_t>(y) * d.lPitch + x * bytes;
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// ---- The display's Direct3D set-up ----

void TDDDD::Init3D() {
  TDDDD3D& d = *D3D;
  // The Z buffer goes to system memory unless the back buffer is in video memory, the HAL is
  // allowed and 3D hardware is present.
  const bool softwareZ =
      !(BackBuffer && (BackBuffer->SurfaceDesc.ddsCaps.dwCaps & dd::DDSCAPS_VIDEOMEMORY)) ||
      (D3DOptions & DontUseHAL) || !Has3DHardware;
  win::HRESULT r = 1;
  // Depths 16, 24 and 32 are tried in turn; if none is made, the last result is the one checked.
  for (win::DWORD depth : {16u, 24u, 32u}) {
    dd::DDSURFACEDESC z;
    z.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT | dd::DDSD_ZBUFFERBITDEPTH;
    z.dwWidth = static_cast<win::DWORD>(Width);
    z.dwHeight = static_cast<win::DWORD>(Height);
    z.dwZBufferBitDepth = depth;
    z.ddsCaps.dwCaps = dd::DDSCAPS_ZBUFFER | (softwareZ ? dd::DDSCAPS_SYSTEMMEMORY : 0);
    r = DDraw->CreateSurface(&z, &d.ZSurface, nullptr);
    if (r == dd::DD_OK) break;
  }
  DDDDCheck(r, hako::sjis::FromUtf8("Zバッファの作成に失敗しました"));
  // The Z buffer is attached to the back buffer, which is the target of the device made below.
  DDDDCheck(BackBuffer->Surface->AddAttachedSurface(d.ZSurface),
            hako::sjis::FromUtf8("Zバッファのアタッチに失敗しました"));
  d.ZBuffer = new TDDDDGenSurface(this, d.ZSurface, Width, Height);

  // The Retained Mode object lives until destruction; it is made once.
  if (!d.RM)
    DDDDCheck(d3drm::Direct3DRMCreate(&d.RM),
              hako::sjis::FromUtf8("Direct3DRMオブジェクトの作成に失敗しました"));
  if (!d.RM2)
    DDDDCheck(d.RM->QueryRM2(&d.RM2), hako::sjis::FromUtf8("Direct3DRM2オブジェクトの作成に失敗しました"));
  DDDDCheck(d3drm::QueryDirect3D2(DDraw, &d.Direct3D),
            hako::sjis::FromUtf8("Direct3Dオブジェクトの作成に失敗しました"));

  dd::IDirectDrawSurface* target = BackBuffer->Surface;
  // Devices are tried in the order HAL, MMX, RGB, each only if its option allows it. DeviceKind
  // becomes 1, 2 or 3, or 4 for the Ramp device made when none succeeds. CreateSurfaces treats
  // DeviceKind 1 as the hardware case.
  struct Try {
    d3drm::DeviceKind kind;
    std::uint8_t number;
    bool allowed;
  } tries[] = {
      {d3drm::DeviceKind::HAL, 1, !(D3DOptions & DontUseHAL) && Has3DHardware},
      {d3drm::DeviceKind::MMX, 2, !(D3DOptions & DontUseMMX)},
      {d3drm::DeviceKind::RGB, 3, !(D3DOptions & DontUseRGBEmulation)},
  };
  d.DeviceKind = 0;
  for (const Try& t : tries) {
    if (!t.allowed) continue;
    if (d.Direct3D->CreateDevice(t.kind, target, &d.Device) == d3drm::D3DRM_OK) {
      d.DeviceKind = t.number;
      break;
    }
    DDDDTrace("Direct3Dデバイスの作成に失敗しました");
  }
  if (!d.Device) {
    DDDDCheck(d.Direct3D->CreateDevice(d3drm::DeviceKind::Ramp, target, &d.Device),
              hako::sjis::FromUtf8("Diret3Dデバイスの作成に失敗しました"));
    d.DeviceKind = 4;
  }
  DDDDCheck(d.RM2->CreateDeviceFromD3D(d.Direct3D, d.Device, &d.RMDevice),
            hako::sjis::FromUtf8("Diret3DRMデバイスの作成に失敗しました"));
  d.RMDevice->SetBufferCount(2);
  // A viewport is made only when a camera has been set; its back clipping plane is at 5000.
  if (d.Camera) {
    DDDDCheck(d.RM2->CreateViewport(d.RMDevice, d.Camera, 0, 0, static_cast<win::DWORD>(Width),
                                    static_cast<win::DWORD>(Height), &d.Viewport),
              hako::sjis::FromUtf8("Viewportの作成に失敗しました"));
    d.Viewport->SetBack(5000.0f);
  }
  dd::DDSURFACEDESC zd;
  d.ZSurface->GetSurfaceDesc(&zd);
  // Rendering counts as hardware when the Z buffer actually landed in video memory, whichever
  // device was chosen.
  d.HardwareRendering = (zd.ddsCaps.dwCaps & dd::DDSCAPS_VIDEOMEMORY) != 0;
  DDDDTrace(d.HardwareRendering ? "HALでウハウハです" : "HELでシオシオです");
}

void TDDDD::Release3D(bool destroying) {
  TDDDD3D& d = *D3D;
  // Release runs from the viewport down to the Z buffer, the reverse of the creation order in
  // Init3D. The Z wrapper is freed before the surface it wraps.
  ReleaseOf(d.Viewport);
  ReleaseOf(d.RMDevice);
  ReleaseOf(d.Device);
  // The Retained Mode objects are kept across a plain release, so the checks in Init3D skip making
  // them again.
  if (destroying) {
    ReleaseOf(d.RM2);
    ReleaseOf(d.RM);
  }
  ReleaseOf(d.Direct3D);
  vcl::TObject::Free(d.ZBuffer);
  d.ZBuffer = nullptr;
  ReleaseOf(d.ZSurface);
}

void TDDDD::Make3DPalette() {
  if (FullScreen) {
    for (int i = 0; i < 256; ++i) {
      // Full screen gets a fixed 3-3-2 colour cube. Index bits 7..5 are red, 4..2 green and 1..0
      // blue, each scaled to 0..255, so index 0xE0 is (255, 0, 0).
      Palette[i] = {static_cast<std::uint8_t>(((i >> 5) & 7) * 255 / 7),
                    static_cast<std::uint8_t>(((i >> 2) & 7) * 255 / 7),
                    static_cast<std::uint8_t>((i & 3) * 255 / 3), 0x40};
    }
    return;
  }
  // In a window the system palette is copied instead.
  win::PALETTEENTRY system[256] = {};
  win::HDC screen = gdi::GetDC(nullptr);
  gdi::GetSystemPaletteEntries(screen, 0, 256, system);
  gdi::ReleaseDC(nullptr, screen);
  for (int i = 0; i < 256; ++i) {
    Palette[i] = {system[i].peRed, system[i].peGreen, system[i].peBlue,
                  static_cast<std::uint8_t>(i < 10 || i > 245 ? 0x40 : 1)};
  }
}

// After surfaces are lost, each loaded texture has its surfaces restored and its picture copied to
// the device surface again.
void TDDDD::RestoreTextures() {
  for (TDDDDTexture* t : D3D->TextureKeepers) {
    if (t->Loaded) {
      t->Restore();
      t->Transfer();
    }
  }
}

// Unload frees only the surfaces. Loaded and the source names stay set, so RebuildTextures can
// load the textures again.
void TDDDD::UnloadTextures() {
  for (TDDDDTexture* t : D3D->TextureKeepers) t->Unload();
}

// Reloads every loaded texture from its file or archive, for example after UnloadTextures.
void TDDDD::RebuildTextures() {
  for (TDDDDTexture* t : D3D->TextureKeepers) {
    if (t->Loaded) t->Rebuild();
  }
}

// True only when the driver reports both 3D device and texture capability; a null object or a
// failed query gives false.
bool TDDDD::DriverSupports3D(dd::IDirectDraw* ddraw) {
  dd::DDCAPS caps;
  if (!ddraw || ddraw->GetCaps(&caps, nullptr) != dd::DD_OK) return false;
  return (caps.ddsCaps.dwCaps & dd::DDSCAPS_3DDEVICE) && (caps.ddsCaps.dwCaps & dd::DDSCAPS_TEXTURE);
}

// Unloading each texture and clearing its owner stops the textures' later destructors from
// touching this list or the device.
TDDDD3D::~TDDDD3D() {
  for (TDDDDTexture* t : TextureKeepers) {
    t->Unload();
    t->Owner = nullptr;
  }
}

// ---- Textures ----

TDDDDTexture::TDDDDTexture(TDDDD* owner) : Owner(owner) { Owner->D3D->TextureKeepers.push_back(this); }

// A texture whose owner is gone only frees its surfaces; otherwise it also removes itself from the
// owner's list.
TDDDDTexture::~TDDDDTexture() {
  FreeSurfaces();
  if (!Owner) return;
  auto& list = Owner->D3D->TextureKeepers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The two wrappers may be one object when the surfaces are shared, so it is freed only once; the
// same holds for the surfaces. Surfaces and palette are released only while SurfacesExist is set,
// but every pointer is cleared either way.
void TDDDDTexture::FreeSurfaces() {
  vcl::TObject::Free(DeviceWrapper);
  if (WorkWrapper != DeviceWrapper) vcl::TObject::Free(WorkWrapper);
  DeviceWrapper = WorkWrapper = nullptr;
  if (SurfacesExist) {
    if (WorkSurface && WorkSurface != DeviceSurface) WorkSurface->Release();
    if (DeviceSurface) DeviceSurface->Release();
    ReleaseOf(TexturePalette);
  }
  DeviceSurface = WorkSurface = nullptr;
  TexturePalette = nullptr;
  SurfacesExist = false;
}

// With the hardware device (DeviceKind 1), a video-memory device surface is made besides the
// system-memory work surface; otherwise one system-memory surface serves as both. Both use Format,
// which the caller sets beforehand.
bool TDDDDTexture::CreateSurfaces(int width, int height) {
  const bool hardware = Owner->D3D->DeviceKind == 1;
  dd::DDSURFACEDESC d;
  d.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT | dd::DDSD_PIXELFORMAT;
  d.dwWidth = static_cast<win::DWORD>(width);
  d.dwHeight = static_cast<win::DWORD>(height);
  d.ddpfPixelFormat = Format;
  if (hardware) {
    d.ddsCaps.dwCaps = dd::DDSCAPS_TEXTURE | dd::DDSCAPS_VIDEOMEMORY;
    DDDDCheck(Owner->DDraw->CreateSurface(&d, &DeviceSurface, nullptr),
              hako::sjis::FromUtf8("テクスチャ用デバイスサーフェスの作成に失敗しました"));
  }
  d.ddsCaps.dwCaps = dd::DDSCAPS_TEXTURE | dd::DDSCAPS_SYSTEMMEMORY;
  DDDDCheck(Owner->DDraw->CreateSurface(&d, &WorkSurface, nullptr),
            hako::sjis::FromUtf8("テクスチャ用作業サーフェスの作成に失敗しました"));
  if (!hardware) DeviceSurface = WorkSurface;
  SurfacesExist = true;
  // The result tells whether a work surface exists.
  return WorkSurface != nullptr;
}

namespace {

// A bitmap resource of the program as a whole BMP file: resources keep the picture without its
// 14-byte file header, so the header is put back, its pixel offset after the colour table.
std::optional<std::vector<std::uint8_t>> BitmapResource(const char* name) {
  win::HRSRC found = win::FindResource(nullptr, name, win::RT_BITMAP);
  if (!found) return std::nullopt;
  const auto* data = static_cast<const std::uint8_t*>(win::LockResource(win::LoadResource(nullptr, found)));
  const std::uint32_t size = win::SizeofResource(nullptr, found);
  if (!data || size < 40) return std::nullopt;
  std::vector<std::uint8_t> dib(data, data + size);
  const std::uint32_t headerSize = ReadLE(dib, 0, 4);
  const std::uint32_t bits = ReadLE(dib, 14, 2);
  const std::uint32_t compression = ReadLE(dib, 16, 4);
  const std::uint32_t used = ReadLE(dib, 32, 4);
  // Colour table bytes are 4 per entry for 8 bits or fewer, using the colour count if set (at most
  // 256) or else 2^bits. A 40-byte bit-field header takes 12 bytes for its masks, and other
  // pictures take 0. An 8-bit picture with no count gives an offset of 14 + 40 + 1024 = 1078.
  std::uint64_t table = 0;
  if (bits <= 8)
    table = 4ull * (used != 0 ? std::min<std::uint32_t>(used, 256) : 1u << bits);
  else if (compression == 3 && headerSize == 40)
    table = 12;  // the three colour masks
  const std::uint64_t offset = 14ull + headerSize + table;
  // Refuses headers below 40 bytes and pixel offsets past the end of the rebuilt file.
  if (headerSize < 40 || offset > 14ull + size) return std::nullopt;
  std::vector<std::uint8_t> bmp(14);
  // The file size written at offset 2 is the resource size plus the 14 header bytes; the pixel
  // offset goes at offset 10.
  const std::uint32_t total = 14 + size;
  bmp[0] = 'B';
  bmp[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    bmp[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
    bmp[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
  }
  bmp.insert(bmp.end(), dib.begin(), dib.end());
  return bmp;
}

}  // namespace

void TDDDDTexture::LoadFromFile(const vcl::AnsiString& name, int keyX, int keyY) {
  // The program's own bitmap resource of that name comes first, then a BMP file.
  auto bytes = BitmapResource(name.c_str());
  if (!bytes) bytes = hako::files::ReadWholeFile(name.c_str());
  if (!bytes) {
    DDDDCheck(1, name + hako::sjis::FromUtf8("がビットマップファイルとして開けません"));
    return;
  }
  LoadBitmap(name, *bytes, keyX, keyY);
  // The source is recorded for Rebuild whether or not LoadBitmap succeeded.
  FileName = name;
  FromArchive = false;
}

void TDDDDTexture::LoadBitmap(const vcl::AnsiString& name, const std::vector<std::uint8_t>& bmp, int keyX,
                              int keyY) {
  // Nothing is loaded without both a DirectDraw object and a Direct3D device.
  if (!HasDevice()) return;
  hako::dddd::DecodedBmp decoded;
  // Needs at least 30 bytes and the BM mark before the full decode runs.
  const bool headerOk = bmp.size() >= 30 && bmp[0] == 'B' && bmp[1] == 'M';
  if (!headerOk || !hako::dddd::DecodeBmp(bmp.data(), bmp.size(), &decoded)) {
    DDDDCheck(1, name + hako::sjis::FromUtf8("がビットマップファイルとして開けません"));
    return;
  }
  const int bits = decoded.bits;
  // The old surfaces are freed before the format is chosen, so any later failure leaves the
  // texture without surfaces and with Loaded cleared.
  FreeSurfaces();
  Loaded = false;

  FormatChoice choice;
  // The format sought is the one closest to the file's own bit depth.
  choice.wanted = bits;
  Owner->D3D->Device->EnumTextureFormats(PlainTextureFormatCallback, &choice);
  if (!choice.found) {
    DDDDCheck(1, hako::sjis::FromUtf8("テクスチャフォーマットが決定されませんでした"));
    return;
  }
  Format = choice.format;
  DDDDTrace(vcl::Format("テクスチャフォーマットが決定されました...BitCount=%d Mask=(%.8x,%.8x,%.8x,%.8x)",
                        Format.dwRGBBitCount, Format.dwRGBAlphaBitMask, Format.dwRBitMask, Format.dwGBitMask,
                        Format.dwBBitMask));
  if (!CreateSurfaces(decoded.width, decoded.height)) return;
  // A format of 8 bits or fewer is palette-indexed. It gets a 256-entry palette built from the
  // picture's colour table and padded with black.
  const bool indexed = Format.dwRGBBitCount <= 8;
  std::vector<win::PALETTEENTRY> table;
  for (std::uint32_t c : decoded.table)
    table.push_back({static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                     static_cast<std::uint8_t>(c), 0});
  if (indexed) {
    if (table.empty()) table.assign(256, win::PALETTEENTRY{});
    table.resize(256);
    DDDDCheck(Owner->DDraw->CreatePalette(dd::DDPCAPS_8BIT | dd::DDPCAPS_ALLOW256, table.data(),
                                          &TexturePalette, nullptr),
              hako::sjis::FromUtf8("テクスチャ用パレットの作成に失敗しました"));
    WorkSurface->SetPalette(TexturePalette);
    if (DeviceSurface != WorkSurface) DeviceSurface->SetPalette(TexturePalette);
  }
  dd::DDSURFACEDESC d;
  DDDDCheck(WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr),
            hako::sjis::FromUtf8("テクスチャ用作業サーフェスのデバイスコンテキスト取得に失敗しました"));
  for (int y = 0; y < decoded.height; ++y) {
    for (int x = 0; x < decoded.width; ++x) {
      const std::uint32_t rgb = decoded.pixels[static_cast<std::size_t>(y) * decoded.width + x];
      const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
      std::uint32_t v = 0;
      if (indexed) {
        // The nearest colour of the table (the exact one for a picture drawn from it).
        std::uint32_t best = ~0u;
        for (std::size_t i = 0; i < table.size(); ++i) {
          const int dr = table[i].peRed - int(r), dg = table[i].peGreen - int(g),
                    db = table[i].peBlue - int(b);
          const std::uint32_t dist = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
          if (dist < best) {
            best = dist;
            v = static_cast<std::uint32_t>(i);
          }
        }
      } else {
        // Other formats take each channel packed into its mask.
        v = Pack(r, Format.dwRBitMask) | Pack(g, Format.dwGBitMask) | Pack(b, Format.dwBBitMask);
      }
      WritePixel(d, x, y, v);
    }
  }
  WorkSurface->Unlock(nullptr);
  Width = decoded.width;
  Height = decoded.height;
  WithAlpha = false;
  Finish(keyX, keyY);
}

void TDDDDTexture::Finish(int keyX, int keyY) {
  // Wrapper objects hand the surfaces to the rest of the component; a shared surface gets a single
  // wrapper.
  DeviceWrapper = new TDDDDGenSurface(Owner, DeviceSurface, Width, Height);
  WorkWrapper =
      DeviceSurface == WorkSurface ? DeviceWrapper : new TDDDDGenSurface(Owner, WorkSurface, Width, Height);
  // A key point inside the picture makes its colour, read from the work surface, the device
  // surface's source colour key. A negative or outside point sets no key.
  if (keyX >= 0 && keyY >= 0 && keyX < Width && keyY < Height) {
    dd::DDSURFACEDESC d;
    if (WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr) == dd::DD_OK) {
      dd::DDCOLORKEY key;
      key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = ReadPixel(d, keyX, keyY);
      WorkSurface->Unlock(nullptr);
      DeviceSurface->SetColorKey(dd::DDCKEY_SRCBLT, &key);
    }
  }
  // Restore and Transfer copy the finished work surface to a separate device surface before the
  // handle is requested.
  Restore();
  Transfer();
  d3drm::IDirect3DTexture2* texture = nullptr;
  win::HRESULT r = d3drm::QueryTexture2(DeviceSurface, &texture);
  // The handle ties the texture to the current Direct3D device; the texture interface is released
  // right after.
  if (r == d3drm::D3DRM_OK) r = texture->GetHandle(Owner->D3D->Device, &Handle);
  ReleaseOf(texture);
  DDDDCheck(r, hako::sjis::FromUtf8("テクスチャのハンドルが得られませんでした"));
  Loaded = true;
  SurfacesExist = true;
  // The key point is kept so that Rebuild loads with the same key.
  KeyX = keyX;
  KeyY = keyY;
}

void TDDDDTexture::LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member, int keyX,
                                   int keyY) {
  std::unique_ptr<vcl::TMemoryStream> stream;
  try {
    // A thrown exception and a null stream both end in one debug log line, and the texture is left
    // as it was.
    stream = QDAExtract(archive, member);
  } catch (const vcl::Exception&) {
    stream.reset();
  }
  if (!stream) {
    DDDDDebugLog(
        vcl::Format(hako::sjis::FromUtf8("アーカイブファイル %s からの %s のオープンに失敗しました").c_str(),
                    archive, member));
    return;
  }
  std::vector<std::uint8_t> bytes(stream->Memory(), stream->Memory() + stream->Size());
  // Messages name the picture as archive\member.
  LoadBitmap(archive + "\\" + member, bytes, keyX, keyY);
  PictureArchive = archive;
  PictureMember = member;
  FromArchive = true;
}

void TDDDDTexture::LoadAlphaFromFiles(const vcl::AnsiString& picture, const vcl::AnsiString& alpha, int keyX,
                                      int keyY) {
  auto p = hako::files::ReadWholeFile(picture.c_str());
  if (!p) {
    DDDDCheck(1, picture + hako::sjis::FromUtf8("が、開けません"));
    return;
  }
  auto a = hako::files::ReadWholeFile(alpha.c_str());
  if (!a) {
    DDDDCheck(1, alpha + hako::sjis::FromUtf8("が、開けません"));
    return;
  }
  LoadAlpha(picture, *p, *a, keyX, keyY);
  FileName = picture;
  AlphaFileName = alpha;
  FromArchive = false;
}

void TDDDDTexture::LoadAlphaFromArchives(const vcl::AnsiString& pictureArchive,
                                         const vcl::AnsiString& alphaArchive,
                                         const vcl::AnsiString& pictureMember,
                                         const vcl::AnsiString& alphaMember, int keyX, int keyY) {
  // Copies one member into out. A failure of either kind is reported with the archive and member
  // names and gives false.
  auto extract = [](const vcl::AnsiString& archive, const vcl::AnsiString& member,
                    std::vector<std::uint8_t>* out) {
    try {
      auto s = QDAExtract(archive, member);
      if (s) {
        out->assign(s->Memory(), s->Memory() + s->Size());
        return true;
      }
    } catch (const vcl::Exception&) {
    }
    DDDDCheck(1,
              vcl::Format(hako::sjis::FromUtf8("%sからの%sの展開に失敗しました").c_str(), archive, member));
    return false;
  };
  std::vector<std::uint8_t> p, a;
  // The alpha member is not extracted when the picture member fails.
  if (!extract(pictureArchive, pictureMember, &p) || !extract(alphaArchive, alphaMember, &a)) return;
  LoadAlpha(pictureArchive + "\\" + pictureMember, p, a, keyX, keyY);
  PictureArchive = pictureArchive;
  AlphaArchive = alphaArchive;
  PictureMember = pictureMember;
  AlphaMember = alphaMember;
  FromArchive = true;
}

void TDDDDTexture::LoadAlpha(const vcl::AnsiString& name, const std::vector<std::uint8_t>& picture,
                             const std::vector<std::uint8_t>& alpha, int keyX, int keyY) {
  if (!HasDevice()) return;
  BmpInfo pi, ai;
  // The picture must be 24 bits and the alpha picture 8 bits, both uncompressed and the same size.
  if (!ReadBmpInfo(picture, &pi) || pi.bits != 24) {
    DDDDCheck(1, hako::sjis::FromUtf8("ピクセルマップは、24ビットのビットマップで頼みます"));
    return;
  }
  if (!ReadBmpInfo(alpha, &ai) || ai.bits != 8) {
    DDDDCheck(1, hako::sjis::FromUtf8("αチャンネルは、8ビットのビットマップで頼みます"));
    return;
  }
  if (pi.width != ai.width || pi.height != ai.height) {
    DDDDCheck(1, hako::sjis::FromUtf8("αチャンネルと、ピクセルマップのサイズが違います"));
    return;
  }
  FormatChoice choice;
  // The alpha format sought is the one closest to the desktop's bit depth.
  choice.wanted = TDDDD::GetDesktopBitCount();
  Owner->D3D->Device->EnumTextureFormats(AlphaTextureFormatCallback, &choice);
  if (!choice.found) {
    // With no alpha format, the picture loads as a plain texture. WithAlpha then stays false, so
    // Rebuild reloads it through LoadFromFile or LoadFromArchive, using the names the caller
    // records afterwards.
    DDDDTrace("αをサポートしたテクスチャフォーマットが見つからないので、α無しで読みこみます");
    LoadBitmap(name, picture, keyX, keyY);
    return;
  }
  FreeSurfaces();
  Loaded = false;
  Format = choice.format;
  DDDDTrace(vcl::Format("テクスチャフォーマットを決定しました...BitCount=%d Mask=(%.8x,%.8x,%.8x,%.8x)",
                        Format.dwRGBBitCount, Format.dwRGBAlphaBitMask, Format.dwRBitMask, Format.dwGBitMask,
                        Format.dwBBitMask));
  if (!CreateSurfaces(pi.width, pi.height)) return;
  dd::DDSURFACEDESC d;
  DDDDCheck(WorkSurface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr),
            hako::sjis::FromUtf8("テクスチャ用作業サーフェスのデバイスコンテキスト取得に失敗しました"));
  for (int r = 0; r < pi.height; ++r) {
    // Bottom-up files are flipped: file row 0 of a 10-row picture becomes surface row 9.
    const int y = pi.bottomUp ? pi.height - 1 - r : r;
    const std::size_t prow = pi.pixels + static_cast<std::size_t>(r) * pi.rowBytes;
    const std::size_t arow = ai.pixels + static_cast<std::size_t>(r) * ai.rowBytes;
    for (int x = 0; x < pi.width; ++x) {
      const std::size_t p = prow + static_cast<std::size_t>(x) * 3;
      // The alpha value is the alpha picture's raw 8-bit index byte, not its palette colour. Each
      // channel goes through Pack into the format's mask.
      const std::uint32_t v = Pack(picture[p + 2], Format.dwRBitMask) |
                              Pack(picture[p + 1], Format.dwGBitMask) | Pack(picture[p], Format.dwBBitMask) |
                              Pack(alpha[arow + static_cast<std::size_t>(x)], Format.dwRGBAlphaBitMask);
      WritePixel(d, x, y, v);
    }
  }
  WorkSurface->Unlock(nullptr);
  Width = pi.width;
  Height = pi.height;
  WithAlpha = true;
  Finish(keyX, keyY);
}

// The work surface is restored when lost. A separate device surface is restored and refilled when
// it is lost or the texture is not yet loaded; a loaded, intact one is left alone.
void TDDDDTexture::Restore() {
  DDDDTrace("テクスチャを復元します");
  if (!DeviceSurface || !WorkSurface) return;
  if (WorkSurface->IsLost() != dd::DD_OK)
    DDDDCheck(WorkSurface->Restore(), hako::sjis::FromUtf8("テクスチャ用作業サーフェスの復元に失敗しました"));
  if (DeviceSurface == WorkSurface) return;
  if (Loaded && DeviceSurface->IsLost() == dd::DD_OK) return;
  DDDDCheck(DeviceSurface->Restore(),
            hako::sjis::FromUtf8("テクスチャ用デバイスサーフェスの復元に失敗しました"));
  Transfer();
}

// Copies the work surface into the device surface through the texture Load call. Nothing happens
// when they are one surface or the device surface is still lost.
void TDDDDTexture::Transfer() {
  if (!DeviceSurface || !WorkSurface || DeviceSurface == WorkSurface || DeviceSurface->IsLost() != dd::DD_OK)
    return;
  d3drm::IDirect3DTexture2 *to = nullptr, *from = nullptr;
  win::HRESULT r = d3drm::QueryTexture2(DeviceSurface, &to);
  if (r == d3drm::D3DRM_OK) r = d3drm::QueryTexture2(WorkSurface, &from);
  if (r == d3drm::D3DRM_OK) r = to->Load(from);
  ReleaseOf(to);
  ReleaseOf(from);
  DDDDCheck(r, hako::sjis::FromUtf8("テクスチャの転送に失敗しました"));
}

void TDDDDTexture::Unload() { FreeSurfaces(); }

bool TDDDDTexture::HasDevice() {
  if (Owner && Owner->DDraw && Owner->D3D->Device) return true;
  DDDDDebugLog(hako::sjis::FromUtf8("テクスチャを読み込むDirect3Dデバイスがありません"));
  return false;
}

// Calls the loader that matches how the texture was last loaded, with the recorded names and key
// point.
void TDDDDTexture::Rebuild() {
  if (WithAlpha) {
    if (FromArchive) {
      LoadAlphaFromArchives(PictureArchive, AlphaArchive, PictureMember, AlphaMember, KeyX, KeyY);
    } else {
      LoadAlphaFromFiles(FileName, AlphaFileName, KeyX, KeyY);
    }
  } else if (FromArchive) {
    LoadFromArchive(PictureArchive, PictureMember, KeyX, KeyY);
  } else {
    LoadFromFile(FileName, KeyX, KeyY);
  }
}
