// Private to the GDI calls' source files (gdi, gdi_palette, gdi_blit, gdi_shapes): the family's
// internal names as the public `gdi` functions use them.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"

namespace gdi {

using hako::gdi::BitmapObject;
using hako::gdi::BrushObject;
using hako::gdi::Canvas;
using hako::gdi::CheckDC;
using hako::gdi::CheckObject;
using hako::gdi::DevX;
using hako::gdi::DevY;
using hako::gdi::FontObject;
using hako::gdi::IsDisplay;
using hako::gdi::ObjectAs;
using hako::gdi::PaletteObject;
using hako::gdi::PenObject;
using hako::gdi::SameColour;
using hako::gdi::St;
using Kind = win::GdiObject::Kind;

}  // namespace gdi
