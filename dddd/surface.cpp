// Surfaces of the component library: picture loading, colour matching, pixels, keeping and the
// clipped blits.
#include "dddd/surface.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dddd/bmp_decoder.h"
#include "dddd/dddd.h"
#include "dddd/display_messages.h"
#include "dddd/qdarc.h"
#include "platform/core/files.h"
#include "platform/gdi/gdi.h"

using namespace hako::dddd::msg;

namespace {

// These are the byte sizes of the BMP file header and of the 40-byte information header whose
// fields ReadBMP reads.
constexpr std::int32_t kFileHeaderSize = 14;
constexpr std::int32_t kInfoHeaderSize = 40;

std::uint32_t Get32(const std::uint8_t* p) {
  // Reads four bytes little-endian.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// {10, 0, 2, 5} becomes {2, 0, 10, 5}, and the clipping below relies on start <= end.
void Normalise(win::RECT& r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
}

// One axis of ClipFast: p is the destination start, [s0, s1) the source extent, [c0, c1] the clip.
bool ClipFastAxis(win::LONG& s0, win::LONG& s1, win::LONG& p, win::LONG c0, win::LONG c1) {
  const std::int64_t e = static_cast<std::int64_t>(p) + (s1 - s0);
  // e is the destination end, taken in 64 bits so p plus the width cannot overflow. A span lying
  // wholly before or wholly after the clip is rejected.
  if (c1 < p || e < c0) return false;
  const win::LONG oldEnd = s1;
  // Cutting the end: p=630, source [0,20) and clip end 640 give e=650 and a source of [0,10).
  if (c1 < e) s1 = s0 + (c1 - p);
  if (p < c0) {
    // The start cut keeps the last e-c0 source pixels, counted from the end as it was before any
    // end cut. Take p=-5, source [0,20) and clip [0,10]: e is 15, the end becomes 15, the start
    // 20-15=5 and p becomes 0, leaving ten pixels.
    s0 = static_cast<win::LONG>(oldEnd - (e - c0));
    p = c0;
  }
  return true;
}

// One axis of ClipScaled: [d0, d1) destination, [s0, s1) source, cut in proportion.
bool ClipScaledAxis(win::LONG& d0, win::LONG& d1, win::LONG& s0, win::LONG& s1, win::LONG c0, win::LONG c1) {
  const std::int64_t S = static_cast<std::int64_t>(s1) - s0, D = static_cast<std::int64_t>(d1) - d0;
  // An empty destination is rejected before it can become a divisor.
  if (c1 < d0 || d1 < c0 || D == 0) return false;
  const win::LONG oldS1 = s1, oldD1 = d1;
  if (c1 < d1) {
    // The source end is cut in proportion, with truncation. Dest [600,680), source [0,40) and clip
    // end 640 give a source end of 40*40/80 = 20.
    s1 = static_cast<win::LONG>(S * (c1 - d0) / D + s0);
    d1 = c1;
  }
  if (d0 < c0) {
    // The start cut is measured from the old ends. Dest [-10,30), source [0,20) and clip start 0
    // give 20 - 20*30/40 = 5, so source [5,20) lands on [0,30).
    s0 = static_cast<win::LONG>(oldS1 - S * (static_cast<std::int64_t>(oldD1) - c0) / D);
    d0 = c0;
  }
  return true;
}

// Without a clip rectangle the whole surface is the clip.
win::RECT ClipOf(const TDDDDGenSurface* s) {
  return s->HasClipRect ? s->ClipRect : win::RECT{0, 0, s->Width, s->Height};
}

}  // namespace

// ---- Clipping and blits

bool ClipFast(win::RECT& source, const win::RECT& clipRect, win::LONG& x, win::LONG& y) {
  // The caller's source is normalised in place, and the clip only on a copy. The vertical axis is
  // cut only if the horizontal one survives, so a false result may leave source, x and y partly
  // cut.
  Normalise(source);
  win::RECT clip = clipRect;
  Normalise(clip);
  return ClipFastAxis(source.left, source.right, x, clip.left, clip.right) &&
         ClipFastAxis(source.top, source.bottom, y, clip.top, clip.bottom);
}

bool ClipScaled(win::RECT& dest, win::RECT& source, const win::RECT& clipRect) {
  // Both dest and source are normalised and cut in place. On false they may be left partly cut.
  Normalise(dest);
  Normalise(source);
  win::RECT clip = clipRect;
  Normalise(clip);
  return ClipScaledAxis(dest.left, dest.right, source.left, source.right, clip.left, clip.right) &&
         ClipScaledAxis(dest.top, dest.bottom, source.top, source.bottom, clip.top, clip.bottom);
}

win::HRESULT ClippedBlt(TDDDDGenSurface* dest, TDDDDGenSurface* source, const win::RECT& destRect,
                        const win::RECT& sourceRect, win::DWORD flags, dd::DDBLTFX* fx) {
  win::RECT d = destRect, s = sourceRect;
  // A blit clipped away entirely returns 0 without calling DirectDraw.
  if (!ClipScaled(d, s, ClipOf(dest))) return 0;
  // Nothing left to draw (a rectangle that only touches the clip edge) is no blit and no failure.
  if (d.left >= d.right || d.top >= d.bottom) return 0;
  // Source emptiness is checked only when there is a source, so a fill with no source still runs.
  if (source && (s.left >= s.right || s.top >= s.bottom)) return 0;
  if (source && fx) {
    // Only these exact effect values mirror, flipping the clipped source span across the source
    // surface. With Width 100, [5,20) becomes [80,95).
    if (fx->dwDDFX == dd::DDBLTFX_MIRRORLEFTRIGHT) {
      const win::LONG l = s.left;
      s.left = source->Width - s.right;
      s.right = source->Width - l;
    } else if (fx->dwDDFX == dd::DDBLTFX_MIRRORUPDOWN) {
      const win::LONG t = s.top;
      s.top = source->Height - s.bottom;
      s.bottom = source->Height - t;
    }
  }
  // A null source passes neither a surface nor a source rectangle, so the operation rests on flags
  // and fx.
  return dest->Surface->Blt(&d, source ? source->Surface : nullptr, source ? &s : nullptr, flags, fx);
}

win::HRESULT ClippedBltFast(TDDDDGenSurface* dest, TDDDDGenSurface* source, int x, int y,
                            const win::RECT& sourceRect, win::DWORD flags) {
  win::RECT s = sourceRect;
  win::LONG px = x, py = y;
  // The destination point moves with the cut, so px and py become where the remaining pixels land.
  if (!ClipFast(s, ClipOf(dest), px, py)) return 0;
  if (s.left >= s.right || s.top >= s.bottom) return 0;
  return dest->Surface->BltFast(static_cast<win::DWORD>(px), static_cast<win::DWORD>(py), source->Surface, &s,
                                flags);
}

win::HRESULT BltToBackBuffer(TDDDDGenSurface* source, const win::RECT& destRect, const win::RECT& sourceRect,
                             win::DWORD flags, dd::DDBLTFX* fx) {
  // Both back-buffer helpers draw onto the owning display's back buffer, cut to that buffer's
  // clip.
  return ClippedBlt(source->Owner->BackBuffer, source, destRect, sourceRect, flags, fx);
}

win::HRESULT BltFastToBackBuffer(TDDDDGenSurface* source, int x, int y, const win::RECT& sourceRect,
                                 win::DWORD flags) {
  return ClippedBltFast(source->Owner->BackBuffer, source, x, y, sourceRect, flags);
}

// ---- TDDDDGenSurface

TDDDDGenSurface::TDDDDGenSurface(TDDDD* owner) : Owner(owner) {
  // DirectDraw reads dwSize from every description it is handed, so it is set before any call uses
  // these.
  SurfaceDesc.dwSize = 108;
  SurfaceDesc.dwFlags = dd::DDSD_ALL;
  LockedDesc.dwSize = 108;
}

TDDDDGenSurface::TDDDDGenSurface(TDDDD* owner, dd::IDirectDrawSurface* surface, int width, int height)
    : TDDDDGenSurface(owner) {
  // Wraps an interface created elsewhere. The clip rectangle starts as the whole surface.
  Surface = surface;
  Width = width;
  Height = height;
  ClipRect = {0, 0, width, height};
}

win::HRESULT TDDDDGenSurface::SetColorKey(std::uint32_t value) {
  ColorKey = value;
  // The low and high ends of the key range are the same value, so exactly one pixel value is
  // transparent to source-keyed blits. ColorKey is kept so that Rebuild can apply it again.
  dd::DDCOLORKEY key{value, value};
  return Surface->SetColorKey(dd::DDCKEY_SRCBLT, &key);
}

win::HDC TDDDDGenSurface::GetDC() {
  // The DC is held in DC until ReleaseDC hands back this same handle and clears it.
  Surface->GetDC(&DC);
  return DC;
}

void TDDDDGenSurface::ReleaseDC() {
  Surface->ReleaseDC(DC);
  DC = nullptr;
}

void TDDDDGenSurface::Lock(dd::DDSURFACEDESC* desc) {
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  DDDDCheck(Surface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), kMsgSurfaceLock);
  // Locked and LockedDesc let GetPixel and SetPixel work inside this lock instead of taking their
  // own. Unlock clears the flag.
  Locked = true;
  LockedDesc = d;
  if (desc) *desc = d;
}

void TDDDDGenSurface::Unlock() {
  DDDDCheck(Surface->Unlock(nullptr), kMsgSurfaceUnlock);
  Locked = false;
}

bool TDDDDGenSurface::IsLost() { return Surface->IsLost() != 0; }

void TDDDDGenSurface::RestoreIfLost() {
  // Only the memory is restored here, and no picture is reloaded.
  if (IsLost()) Surface->Restore();
}

void TDDDDGenSurface::GetSurfaceDesc(dd::DDSURFACEDESC* desc) {
  SurfaceDesc.dwSize = 108;
  // Refreshes the cached description; CreateSurface and Rebuild also store into it.
  DDDDCheck(Surface->GetSurfaceDesc(&SurfaceDesc), kMsgSurfaceDesc);
  if (desc) *desc = SurfaceDesc;
}

std::uint32_t TDDDDGenSurface::ColorMatch(win::COLORREF colour) {
  // A lost surface gives 0.
  if (IsLost()) return 0;
  win::HDC dc = nullptr;
  DDDDCheck(Surface->GetDC(&dc), kMsgColorMatchDC);
  // Pixel (0,0) is borrowed: the colour is drawn there through GDI, its raw bytes are read under a
  // lock, and then the old colour is put back.
  const win::COLORREF old = gdi::GetPixel(dc, 0, 0);
  gdi::SetPixel(dc, 0, 0, colour);
  // The DC is given back before the lock and taken again afterwards, so GDI access and the lock
  // never overlap.
  Surface->ReleaseDC(dc);
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  DDDDCheck(Surface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), kMsgColorMatchLock);
  const std::uint8_t* p = static_cast<const std::uint8_t*>(d.lpSurface);
  const int bits = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount);
  std::uint32_t word = 0;
  // Reads as many whole bytes as cover the bit count, at most four, little-endian; 16 bits read 2
  // bytes.
  for (int i = 0; i < (bits + 7) / 8 && i < 4; ++i) word |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  Surface->Unlock(nullptr);
  DDDDCheck(Surface->GetDC(&dc), kMsgColorMatchDC);
  gdi::SetPixel(dc, 0, 0, old);
  Surface->ReleaseDC(dc);
  // Bits above the pixel depth are masked off, so 15 bits mask with 0x7FFF. A 32-bit value is
  // returned whole because a shift by 32 is undefined.
  return bits >= 32 ? word : word & ((1u << bits) - 1);
}

std::uint32_t TDDDDGenSurface::GetPixel(int x, int y) {
  // Coordinates outside Width and Height are logged and read as 0.
  if (x < 0 || x >= Width || y < 0 || y >= Height) {
    DDDDDebugLog(kMsgPixelRead);
    return 0;
  }
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  // Inside a Lock the held description is reused. Otherwise a read-only lock is taken just for
  // this read, and a failed lock reads as 0.
  if (Locked) {
    d = LockedDesc;
  } else if (Surface->Lock(nullptr, &d, dd::DDLOCK_WAIT | dd::DDLOCK_READONLY, nullptr) != 0) {
    return 0;
  }
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount) / 8;
  std::uint32_t value = 0;
  // The point is also checked against the locked surface's own size. The offset is y*pitch +
  // x*bytes, so 16-bit pixel (3,2) with pitch 1280 sits at byte 2566.
  if (x < static_cast<int>(d.dwWidth) && y < static_cast<int>(d.dwHeight)) {
    const std::uint8_t* p = static_cast<const std::uint8_t*>(d.lpSurface) +
                            static_cast<std::ptrdiff_t>(y) * d.lPitch +
                            static_cast<std::ptrdiff_t>(x) * bytes;
    for (int i = 0; i < bytes && i < 4; ++i) value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  }
  // Only a lock taken here is released; one taken by Lock stays held.
  if (!Locked) Surface->Unlock(nullptr);
  return value;
}

void TDDDDGenSurface::SetPixel(int x, int y, std::uint32_t value) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) {
    DDDDDebugLog(kMsgPixelWrite);
    return;
  }
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  if (Locked) {
    d = LockedDesc;
  } else if (Surface->Lock(nullptr, &d, dd::DDLOCK_WAIT | dd::DDLOCK_WRITEONLY, nullptr) != 0) {
    return;
  }
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount) / 8;
  if (x < static_cast<int>(d.dwWidth) && y < static_cast<int>(d.dwHeight)) {
    std::uint8_t* p = static_cast<std::uint8_t*>(d.lpSurface) + static_cast<std::ptrdiff_t>(y) * d.lPitch +
                      static_cast<std::ptrdiff_t>(x) * bytes;
    // Only the low bytes of value are stored, least significant first. At 16 bits, 0x12345678
    // stores 78 then 56.
    for (int i = 0; i < bytes && i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  if (!Locked) Surface->Unlock(nullptr);
}

// The failure reason ReadBMP returns is dropped here.
void TDDDDGenSurface::LoadBMP(vcl::TStream& stream) { ReadBMP(stream); }

// Returns null on success and otherwise a short reason, which the file and archive loaders report.
const char* TDDDDGenSurface::ReadBMP(vcl::TStream& stream) {
  if (IsLost()) return nullptr;
  std::uint8_t fileHeader[kFileHeaderSize], info[kInfoHeaderSize];
  if (stream.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize) {
    DDDDDebugLog(kMsgBmpReadError);
    return "the file header is cut short";
  }
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') {
    DDDDDebugLog(kMsgBmpOdd);
    return "not a BMP picture";
  }
  // The header's own size comes first: a 12-byte core header is the decoder's, whatever follows
  // it (a whole 1x1 picture of that form is shorter than a 40-byte header).
  if (stream.Read(info, 4) != 4) {
    DDDDDebugLog(kMsgBmpLoadRead);
    return "the information header is cut short";
  }
  // A header smaller than 40 bytes goes to the decoder, which reads the stream again from its
  // start.
  if (Get32(info) < static_cast<std::uint32_t>(kInfoHeaderSize)) return LoadGeneric(stream);
  if (stream.Read(info + 4, kInfoHeaderSize - 4) != kInfoHeaderSize - 4) {
    DDDDDebugLog(kMsgBmpLoadRead);
    return "the information header is cut short";
  }
  // The bit count sits at byte 14 and the compression at byte 16 of the information header.
  const int bits = info[14] | info[15] << 8;
  const std::uint32_t compression = Get32(info + 16);
  // The direct copy is taken only for an uncompressed 8-bit picture on a desktop of 8 to 15 bits.
  // Everything else is decoded.
  const int desktop = TDDDD::GetDesktopBitCount();
  // Run-length and other layouts go through the decoder even on an 8-bit display.
  if (bits == 8 && compression == 0 && desktop >= 8 && desktop <= 15)
    return LoadDirect(stream, fileHeader, info);
  return LoadGeneric(stream);
}

const char* TDDDDGenSurface::LoadDirect(vcl::TStream& stream, const std::uint8_t* fileHeader,
                                        const std::uint8_t* info) {
  // Width and height are read as signed 32-bit values.
  const std::int32_t width = static_cast<std::int32_t>(Get32(info + 4));
  const std::int32_t height = static_cast<std::int32_t>(Get32(info + 8));
  const std::uint32_t offBits = Get32(fileHeader + 10);
  // The colour table is not needed here (the palette comes separately); the rows start where
  // the file header says, whatever the header size and colour count.
  if (width <= 0 || width > 65536 || offBits > 0x7FFFFFFFu) {
    DDDDDebugLog(kMsgBmpLoadRead);
    return "bad picture size or pixel offset";
  }
  // The seek must land exactly on the offset, so a stream shorter than the offset is refused.
  if (stream.Seek(static_cast<std::int32_t>(offBits), vcl::soFromBeginning) !=
      static_cast<std::int32_t>(offBits)) {
    DDDDDebugLog(kMsgBmpLoadRead);
    return "the pixel offset is beyond the end of the file";
  }
  // Rows are padded to four bytes, so width 5 gives a stride of 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  DDDDCheck(Surface->Lock(nullptr, &d, dd::DDLOCK_WAIT, nullptr), hako::dddd::msg::kMsgBmpLock);
  // Rows never pass the surface's width, whatever the picture's.
  const std::size_t copy = std::min<std::size_t>(static_cast<std::size_t>(width), d.dwWidth);
  // No rows are read past the surface's height, and a height of 0 or less reads none.
  const int rows = std::min<int>(height, static_cast<int>(d.dwHeight));
  std::vector<std::uint8_t> row(stride);
  const char* why = nullptr;
  for (int r = 0; r < rows; ++r) {
    if (stream.Read(row.data(), static_cast<std::int32_t>(stride)) != static_cast<std::int32_t>(stride)) {
      DDDDDebugLog(kMsgBmpLoadRead);
      why = "the pixel rows are cut short";
      // A short read stops the copy, but the surface is still unlocked below.
      break;
    }
    std::uint8_t* dest = static_cast<std::uint8_t*>(d.lpSurface) +
                         static_cast<std::ptrdiff_t>(static_cast<int>(d.dwHeight) - 1 - r) * d.lPitch;
    std::copy_n(row.data(), copy, dest);
  }
  // The surface is unlocked whether or not every row was read.
  DDDDCheck(Surface->Unlock(nullptr), kMsgBmpUnlock);
  return why;
}

const char* TDDDDGenSurface::LoadGeneric(vcl::TStream& stream) {
  // Rewinds so the decoder gets the whole file, headers included, since ReadBMP has already
  // consumed part of it.
  stream.SetPosition(0);
  const std::int32_t size = stream.Size();
  // A negative stream size allocates nothing and fails the check below.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(size, 0)));
  hako::dddd::DecodedBmp picture;
  if (size <= 0 || stream.Read(bytes.data(), size) != size ||
      !hako::dddd::DecodeBmp(bytes.data(), bytes.size(), &picture)) {
    DDDDDebugLog(kMsgBmpInvalid);
    return "not a picture the decoder reads";
  }
  gdi::BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = 40;
  bmi.bmiHeader.biWidth = picture.width;
  // A negative height declares top-down rows to GDI.
  bmi.bmiHeader.biHeight = -picture.height;
  bmi.bmiHeader.biPlanes = 1;
  // The pixels are handed over as uncompressed 32 bits each.
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = gdi::BI_RGB;
  TDDDDCanvas canvas(this);
  // The whole picture is stretched over the whole surface. Without a DC nothing is drawn and null
  // is still returned.
  if (win::HDC dc = canvas.Handle())
    gdi::StretchDIBits(dc, 0, 0, Width, Height, 0, 0, picture.width, picture.height, picture.pixels.data(),
                       &bmi, gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
  return nullptr;
}

void TDDDDGenSurface::LoadFromFile(const vcl::AnsiString& name) {
  std::unique_ptr<vcl::TFileStream> file;
  try {
    file = std::make_unique<vcl::TFileStream>(name, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  } catch (const vcl::Exception&) {
    DDDDDebugLog(name + kMsgNotFound);
    hako::files::ReportUnloadable(name.c_str(), hako::files::OpenFailure());
    return;
  }
  // A decoding reason is reported against the file's name.
  if (const char* why = ReadBMP(*file)) hako::files::ReportUnloadable(name.c_str(), why);
}

void TDDDDGenSurface::LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member) {
  std::unique_ptr<vcl::TMemoryStream> stream;
  try {
    stream = QDAExtract(archive, member);
  } catch (const vcl::Exception&) {
    DDDDDebugLog(kMsgArchiveBmp);
    return;
  }
  if (const char* why = ReadBMP(*stream)) {
    // The reason names the member because the report is filed against the archive.
    const std::string reason = "its member " + std::string(member.c_str()) + ": " + why;
    hako::files::ReportUnloadable(archive.c_str(), reason.c_str());
  }
}

// ---- TDDDDSurface

TDDDDSurface::TDDDDSurface(TDDDD* owner, int width, int height, std::uint32_t colorKey)
    : TDDDDGenSurface(owner) {
  // Placement comes from the owner's SurfaceLocation.
  CreateSurface(width, height, colorKey, owner->SurfaceLocation);
}

void TDDDDSurface::CreateSurface(int width, int height, std::uint32_t colorKey,
                                 TDDDDSurfaceMemoryType location) {
  Surface = nullptr;
  // The source file is cleared here, and a later LoadFromFile or LoadFromArchive records it again.
  SourceFile.clear();
  dd::DDSURFACEDESC d;
  d.dwSize = 108;
  d.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  d.dwWidth = static_cast<win::DWORD>(width);
  d.dwHeight = static_cast<win::DWORD>(height);
  win::DWORD memory = 0;
  // smtDefault follows the back buffer's memory. smtCompatible leaves placement to DirectDraw in
  // full screen and uses system memory in a window. The other types ask for their memory directly.
  switch (location) {
    case smtDefault: {
      dd::DDSCAPS caps;
      Owner->BackBuffer->Surface->GetCaps(&caps);
      memory = (caps.dwCaps & dd::DDSCAPS_VIDEOMEMORY) ? dd::DDSCAPS_VIDEOMEMORY : dd::DDSCAPS_SYSTEMMEMORY;
      break;
    }
    case smtCompatible:
      memory = Owner->FullScreen ? 0 : dd::DDSCAPS_SYSTEMMEMORY;
      break;
    case smtSystemMemory:
      memory = dd::DDSCAPS_SYSTEMMEMORY;
      break;
    case smtVideoMemory:
      memory = dd::DDSCAPS_VIDEOMEMORY;
      break;
    case smtNonLocalVideoMemory:
      memory = dd::DDSCAPS_VIDEOMEMORY | dd::DDSCAPS_NONLOCALVIDMEM;
      break;
  }
  d.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN | memory;
  DDDDTrace((memory & dd::DDSCAPS_NONLOCALVIDMEM) ? kMsgPlaceNonLocal
            : (memory & dd::DDSCAPS_VIDEOMEMORY)  ? kMsgPlaceVideo
            : (memory & dd::DDSCAPS_SYSTEMMEMORY) ? kMsgPlaceSystem
                                                  : kMsgPlaceDefault);
  // SurfaceDesc keeps the request actually made, and Rebuild creates its replacement from it.
  SurfaceDesc = d;
  // A refused request is retried once in system memory, and the second result goes to DDDDCheck.
  if (Owner->DDraw2->CreateSurface(&d, &Surface, nullptr) != 0) {
    d.ddsCaps.dwCaps = dd::DDSCAPS_OFFSCREENPLAIN | dd::DDSCAPS_SYSTEMMEMORY;
    SurfaceDesc = d;
    DDDDCheck(Owner->DDraw2->CreateSurface(&d, &Surface, nullptr), kMsgSurfaceCreate);
  }
  Width = width;
  Height = height;
  // The key is set after creation, on the new interface.
  SetColorKey(colorKey);
  HasClipRect = false;
  ClipRect = {0, 0, width, height};
  // The surface is registered with the owner. The destructor's ForgetSurface undoes this before
  // the interface is released.
  Owner->KeepSurface(this);
}

TDDDDSurface::~TDDDDSurface() {
  HasClipRect = false;
  // The owner forgets the surface before its interface is released.
  Owner->ForgetSurface(this);
  if (Surface) {
    Surface->Release();
    Surface = nullptr;
  }
}

void TDDDDSurface::LoadFromFile(const vcl::AnsiString& name) {
  // The source is recorded before loading so the keeper can reload it after a restore or rebuild.
  // SourceKind 0 selects the file and 1 the archive.
  SourceFile = name;
  SourceKind = 0;
  TDDDDGenSurface::LoadFromFile(name);
}

void TDDDDSurface::LoadFromArchive(const vcl::AnsiString& archive, const vcl::AnsiString& member) {
  SourceArchive = archive;
  SourceMember = member;
  SourceKind = 1;
  TDDDDGenSurface::LoadFromArchive(archive, member);
}

// ---- TDDDDCanvas

TDDDDCanvas::TDDDDCanvas(TDDDDGenSurface* surface) : surface_(surface) {}

TDDDDCanvas::~TDDDDCanvas() {
  // Releases a DC only if Handle obtained one.
  if (dc_) surface_->Surface->ReleaseDC(dc_);
}

win::HDC TDDDDCanvas::Handle() {
  // The DC is taken on first use. A failed GetDC leaves it null, and the next call tries again.
  if (!dc_ && surface_->Surface->GetDC(&dc_) != 0) dc_ = nullptr;
  return dc_;
}

// ---- TDDDDSurfaceKeeper

TDDDDSurfaceKeeper::TDDDDSurfaceKeeper(TDDDD* owner, TDDDDGenSurface* surface)
    : Owner(owner),
      Surface(surface),
      Width(surface->Width),
      Height(surface->Height),
      BitCount(TDDDD::GetDesktopBitCount()) {}

void TDDDDSurfaceKeeper::Reload() {
  // Only TDDDDSurface records a source, so any other surface is left as it is.
  auto* s = dynamic_cast<TDDDDSurface*>(Surface);
  if (!s) return;
  if (s->SourceKind == 1 && !s->SourceArchive.empty()) {
    // Reloading records the same source again.
    s->LoadFromArchive(s->SourceArchive, s->SourceMember);
  } else if (s->SourceKind == 0 && !s->SourceFile.empty()) {
    s->LoadFromFile(s->SourceFile);
  }
}

void TDDDDSurfaceKeeper::Restore() {
  // Restore brings back the surface memory but not its picture, so the picture is reloaded from
  // its recorded source.
  if (!Surface->IsLost()) return;
  Surface->Surface->Restore();
  DDDDTrace(kMsgRestore);
  Reload();
}

void TDDDDSurfaceKeeper::Rebuild() {
  dd::DDSURFACEDESC d = Surface->SurfaceDesc;
  d.dwSize = 108;
  // Only caps, width and height are requested, whatever other fields the cached description holds.
  d.dwFlags = dd::DDSD_CAPS | dd::DDSD_WIDTH | dd::DDSD_HEIGHT;
  DDDDTrace(kMsgRebuild);
  // The old surface died with the old DirectDraw object; its interface is let go.
  if (Surface->Surface) Surface->Surface->Release();
  Surface->Surface = nullptr;
  // The replacement is made through the owner's current DirectDraw object from the cached request.
  if (Owner->DDraw2->CreateSurface(&d, &Surface->Surface, nullptr) != 0) {
    DDDDTrace(kMsgRebuildSystem);
    // The retry drops every video-memory flag and asks for system memory instead.
    d.ddsCaps.dwCaps = (d.ddsCaps.dwCaps &
                        ~(dd::DDSCAPS_VIDEOMEMORY | dd::DDSCAPS_NONLOCALVIDMEM | dd::DDSCAPS_LOCALVIDMEM)) |
                       dd::DDSCAPS_SYSTEMMEMORY;
    DDDDCheck(Owner->DDraw2->CreateSurface(&d, &Surface->Surface, nullptr), kMsgSurfaceCreate);
  }
  Surface->SurfaceDesc = d;
  // The new interface has no key until the stored ColorKey is set on it again.
  Surface->SetColorKey(Surface->ColorKey);
  Reload();
}
