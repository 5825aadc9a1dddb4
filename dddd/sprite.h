// The sprite set: a fixed table of sprite registers (shape, position, draw level, visibility,
// animation range, scale) drawn onto the display's back buffer level by level.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dddd/surface.h"
#include "platform/ddraw/ddraw.h"

class TDDDDSprite;

class TDDDDSprReg : public vcl::TObject {
 public:
  explicit TDDDDSprReg(TDDDDSprite* owner) : owner_(owner) {}

  std::int32_t XScaleNum = 1, XScaleDen = 1, YScaleNum = 1, YScaleDen = 1;
  bool XScaled = false, YScaled = false;
  std::int32_t IShape = 0, Frame = 0, FrameMax = 0, FrameMin = 0;
  std::int32_t X = 0, Y = 0, Z = 0;
  bool Visible = false, PingPong = false, PingPongBack = false;

  int GetWidth();
  void SetWidth(int w);
  int GetHeight();
  void SetHeight(int h);
  void ResetScale();
  win::POINT GetPos() const { return {X, Y}; }
  void SetPos(win::POINT p) {
    X = p.x;
    Y = p.y;
  }
  void Show() { Visible = true; }
  void Hide() { Visible = false; }
  void Animate();

 private:
  TDDDDSprite* owner_;
};

class TDDDDSprite : public vcl::TObject {
 public:
  struct Shape {
    TDDDDGenSurface* Surface = nullptr;
    win::RECT Rect{0, 0, 0, 0};
  };

  TDDDDSprite(int regCount, int shapeCount);

  // Indexes outside the tables are refused with a log line: GetReg gives a spare register that is
  // never drawn, SetShape does nothing.
  TDDDDSprReg* GetReg(int i);
  void SetShape(int i, TDDDDGenSurface* surface, const win::RECT& rect);
  // The shape, or null when the number is outside the table.
  const Shape* GetShape(int i) const;
  void SetZCount(int topLevel);
  void SortByZ();
  void DrawZ(int level);
  void Draw();

  dd::DDBLTFX Effects;
  std::int32_t RegCount = 0, ShapeCount = 0, BucketBits = 0, MaxZ = 0;

 private:
  std::vector<Shape> shapes_;
  std::vector<std::unique_ptr<TDDDDSprReg>> regs_;
  std::unique_ptr<TDDDDSprReg> spare_;
  std::vector<std::int32_t> buckets_;
  std::vector<std::int32_t> counts_;
};
