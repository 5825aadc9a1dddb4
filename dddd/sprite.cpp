// The sprite set: register scaling and animation, bucket sorting by draw level, drawing.
#include "dddd/sprite.h"

#include <cstdlib>

#include "dddd/debug_log.h"
#include "platform/core/sjis.h"
#include "platform/vcl/sysutils.h"

namespace {

// Formatted with the refused level and MaxZ, which is the top valid level.
const std::string kMsgBadZ = hako::sjis::FromUtf8("Z=%dは無効です、Z値は0から%dの範囲にしてください");
// Formatted with the refused shape number and ShapeCount - 1, which is the last valid number.
const std::string kMsgBadShape =
    hako::sjis::FromUtf8("DDDDSprite.IShape=%dは無効です、IShapeは0から%dの範囲にしてください");
const std::string kMsgNoSurface =
    hako::sjis::FromUtf8("DDDDSprite.Shape[%d]に使うサーフェスが見付かりません");
// "DDDDSprite 番号%dは範囲外です" (a register or shape index outside its table)
const std::string kMsgBadIndex = hako::sjis::FromUtf8("DDDDSprite 番号%dは範囲外です");

// value x num / den without overflow; a zero denominator leaves the value unscaled.
int Scale(int value, std::int32_t num, std::int32_t den) {
  // A zero denominator comes from SetWidth or SetHeight run against a missing or zero-sized shape.
  if (den == 0) return value;
  // The product is taken in 64 bits and then divided with truncation: Scale(32, 48, 32) is 48 and
  // Scale(5, 1, 2) is 2.
  return static_cast<int>(static_cast<std::int64_t>(value) * num / den);
}

}  // namespace

// ---- TDDDDSprReg

int TDDDDSprReg::GetWidth() {
  // The shape shown is IShape + Frame. With no shape there the natural width is 0, and abs keeps a
  // reversed rectangle's width positive.
  const TDDDDSprite::Shape* s = owner_->GetShape(IShape + Frame);
  const int natural = s ? std::abs(static_cast<int>(s->Rect.right - s->Rect.left)) : 0;
  return XScaled ? Scale(natural, XScaleNum, XScaleDen) : natural;
}

void TDDDDSprReg::SetWidth(int w) {
  const TDDDDSprite::Shape* s = owner_->GetShape(IShape + Frame);
  const int natural = s ? std::abs(static_cast<int>(s->Rect.right - s->Rect.left)) : 0;
  // Setting the natural size drops scaling. Any other size is kept as the ratio w/natural, so a
  // 32-pixel shape set to 48 keeps 48/32, and a later 16-pixel frame draws 24 wide.
  if (w == natural) {
    XScaled = false;
    XScaleNum = XScaleDen = 1;
  } else {
    XScaled = true;
    XScaleNum = w;
    XScaleDen = natural;
  }
}

int TDDDDSprReg::GetHeight() {
  const TDDDDSprite::Shape* s = owner_->GetShape(IShape + Frame);
  const int natural = s ? std::abs(static_cast<int>(s->Rect.bottom - s->Rect.top)) : 0;
  return YScaled ? Scale(natural, YScaleNum, YScaleDen) : natural;
}

void TDDDDSprReg::SetHeight(int h) {
  const TDDDDSprite::Shape* s = owner_->GetShape(IShape + Frame);
  const int natural = s ? std::abs(static_cast<int>(s->Rect.bottom - s->Rect.top)) : 0;
  if (h == natural) {
    YScaled = false;
    YScaleNum = YScaleDen = 1;
  } else {
    YScaled = true;
    YScaleNum = h;
    YScaleDen = natural;
  }
}

void TDDDDSprReg::ResetScale() {
  XScaled = YScaled = false;
  XScaleNum = XScaleDen = YScaleNum = YScaleDen = 1;
}

// Loop mode wraps from FrameMax back to FrameMin. Ping-pong turns at each end without repeating
// it, so with FrameMin 0 and FrameMax 2 the frames run 0,1,2,1,0,1,2.
void TDDDDSprReg::Animate() {
  if (!PingPong) {
    if (++Frame > FrameMax) Frame = FrameMin;
  } else if (!PingPongBack) {
    if (++Frame > FrameMax) {
      Frame = FrameMax - 1;
      PingPongBack = true;
    }
  } else if (--Frame < FrameMin) {
    Frame = FrameMin + 1;
    PingPongBack = false;
  }
}

// ---- TDDDDSprite

TDDDDSprite::TDDDDSprite(int regCount, int shapeCount)
    : RegCount(regCount < 0 ? 0 : regCount), ShapeCount(shapeCount < 0 ? 0 : shapeCount) {
  // Negative counts are already clamped to 0 above. Every shape starts with no surface, and
  // SetZCount(0) leaves a single draw level.
  shapes_.resize(static_cast<std::size_t>(ShapeCount));
  for (int i = 0; i < RegCount; ++i) regs_.push_back(std::make_unique<TDDDDSprReg>(this));
  spare_ = std::make_unique<TDDDDSprReg>(this);
  SetZCount(0);
}

// Each refused index replaces the spare with a fresh default register.
TDDDDSprReg* TDDDDSprite::GetReg(int i) {
  if (i < 0 || i >= RegCount) {
    DDDDErrorLog(vcl::Format(kMsgBadIndex.c_str(), i));
    // A spare that no drawing visits: the caller's writes go nowhere.
    spare_ = std::make_unique<TDDDDSprReg>(this);
    return spare_.get();
  }
  return regs_[static_cast<std::size_t>(i)].get();
}

void TDDDDSprite::SetShape(int i, TDDDDGenSurface* surface, const win::RECT& rect) {
  if (i < 0 || i >= ShapeCount) {
    DDDDErrorLog(vcl::Format(kMsgBadIndex.c_str(), i));
    return;
  }
  shapes_[static_cast<std::size_t>(i)] = {surface, rect};
}

const TDDDDSprite::Shape* TDDDDSprite::GetShape(int i) const {
  if (i < 0 || i >= ShapeCount) return nullptr;
  return &shapes_[static_cast<std::size_t>(i)];
}

void TDDDDSprite::SetZCount(int topLevel) {
  if (topLevel < 0) topLevel = 0;
  // BucketBits grows to the smallest power of two that covers RegCount, so one level can hold
  // every register. 100 registers give 7 bits, which is 128 slots.
  BucketBits = 0;
  while ((std::int64_t{1} << BucketBits) < RegCount) ++BucketBits;
  MaxZ = topLevel;
  // Each level 0..MaxZ gets its own slot of 2^BucketBits entries. MaxZ 3 with 100 registers makes
  // 4*128 = 512 entries.
  buckets_.assign(static_cast<std::size_t>(MaxZ + 1) << BucketBits, 0);
  counts_.assign(static_cast<std::size_t>(MaxZ + 1), 0);
}

void TDDDDSprite::SortByZ() {
  // Counts are cleared on every sort, so the levels are filled afresh from the current registers.
  std::fill(counts_.begin(), counts_.end(), 0);
  // Registers are taken from the highest number down, so within one level a lower-numbered
  // register is drawn later and lands on top.
  for (int i = RegCount - 1; i >= 0; --i) {
    const TDDDDSprReg& r = *regs_[static_cast<std::size_t>(i)];
    if (!r.Visible) continue;
    if (r.Z < 0 || r.Z > MaxZ) {
      DDDDErrorLog(vcl::Format(kMsgBadZ.c_str(), r.Z, MaxZ));
      continue;
    }
    const std::size_t z = static_cast<std::size_t>(r.Z);
    // Each register is placed at most once, so counts_[z] stays below 2^BucketBits and every index
    // stays inside its level's slot.
    buckets_[(z << BucketBits) + static_cast<std::size_t>(counts_[z]++)] = i;
  }
}

void TDDDDSprite::DrawZ(int level) {
  // A refused level is logged and draws nothing.
  if (level < 0 || level > MaxZ) {
    DDDDErrorLog(vcl::Format(kMsgBadZ.c_str(), level, MaxZ));
    return;
  }
  const std::size_t z = static_cast<std::size_t>(level);
  // This draws the order SortByZ last built. Register changes made since then show only after the
  // next sort.
  for (std::int32_t n = 0; n < counts_[z]; ++n) {
    const TDDDDSprReg& r =
        *regs_[static_cast<std::size_t>(buckets_[(z << BucketBits) + static_cast<std::size_t>(n)])];
    // IShape + Frame is summed in 64 bits so it cannot overflow before the range check.
    const std::int64_t s = static_cast<std::int64_t>(r.IShape) + r.Frame;
    if (s < 0 || s >= ShapeCount) {
      DDDDErrorLog(vcl::Format(kMsgBadShape.c_str(), static_cast<int>(s), ShapeCount - 1));
      continue;
    }
    const Shape& shape = shapes_[static_cast<std::size_t>(s)];
    if (!shape.Surface) {
      DDDDErrorLog(vcl::Format(kMsgNoSurface.c_str(), static_cast<int>(s)));
      continue;
    }
    // Scaled registers go through Blt, with the destination stretched by the stored ratios and
    // with Effects. Unscaled ones use BltFast at X,Y. Both use the source colour key, and a
    // nonzero result is retried once with the wait flag added.
    if (r.XScaled || r.YScaled) {
      const int w = static_cast<int>(shape.Rect.right - shape.Rect.left);
      const int h = static_cast<int>(shape.Rect.bottom - shape.Rect.top);
      const win::RECT dest{r.X, r.Y, r.X + Scale(w, r.XScaleNum, r.XScaleDen),
                           r.Y + Scale(h, r.YScaleNum, r.YScaleDen)};
      if (BltToBackBuffer(shape.Surface, dest, shape.Rect, dd::DDBLT_KEYSRC, &Effects) != 0)
        BltToBackBuffer(shape.Surface, dest, shape.Rect, dd::DDBLT_KEYSRC | dd::DDBLT_WAIT, &Effects);
    } else if (BltFastToBackBuffer(shape.Surface, r.X, r.Y, shape.Rect, dd::DDBLTFAST_SRCCOLORKEY) != 0) {
      BltFastToBackBuffer(shape.Surface, r.X, r.Y, shape.Rect,
                          dd::DDBLTFAST_SRCCOLORKEY | dd::DDBLTFAST_WAIT);
    }
  }
}

void TDDDDSprite::Draw() {
  SortByZ();
  // Levels go upward, so a higher Z is drawn later and covers a lower one.
  for (int level = 0; level <= MaxZ; ++level) DrawZ(level);
}
