// Test support: pictures made from a function of (x, y) and a ramp palette, for the tests that
// write pictures. Used by screen_fixture.h and rime256's fixture.
#pragma once
#include <cstdint>

#include "standin/bmp_writer.h"
#include "standin/palette.h"

namespace gamelib_test {

struct PictureHelpers {
  // A picture whose pixel (x, y) is f(x, y).
  template <class F>
  static hako::standin::Picture8 MakePicture(int w, int h, F f) {
    hako::standin::Picture8 p(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.At(x, y) = static_cast<std::uint8_t>(f(x, y));
    return p;
  }
  // Entry i is (i, 255 - i, i / 2).
  static hako::standin::Palette RampPalette() {
    hako::standin::Palette pal{};
    for (int i = 0; i < 256; ++i)
      pal[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                static_cast<std::uint8_t>(i / 2), 0};
    return pal;
  }
};

}  // namespace gamelib_test
