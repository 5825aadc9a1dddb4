// Placeholder of the Direct3D device unit: Use3D sets nothing up until the unit replaces this file.
#include "dddd/d3d_device.h"

#include "dddd/dddd.h"

void TDDDD::Init3D() {}
void TDDDD::Release3D(bool) {}
void TDDDD::Make3DPalette() {
  for (TDDDDPaletteEntry& e : Palette) e.Flags = 4;
}
void TDDDD::RestoreTextures() {}
void TDDDD::UnloadTextures() {}
void TDDDD::RebuildTextures() {}
bool TDDDD::DriverSupports3D(dd::IDirectDraw*) { return false; }
