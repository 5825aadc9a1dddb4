// zofina's title scene: the logo slides down, a white flash brings in the picture, then the
// still title waits for button 1.
#include "minigames/zofina/zofina.h"
#include "minigames/zofina/zofina_tables.h"

using namespace zofina;

void CZofinaTitleScene::Reset() {
  slidePosition = 0;
  phase = 0;
  SetSprite(ENTRY_TITLE_LOGO, 64, 256, CELL_TITLE_LOGO, 0, 0);
  SetSprite(ENTRY_TITLE_PICTURE, 192, 32, CELL_TITLE_PICTURE, 0, 0);
  SetSprite(ENTRY_TITLE_CREDIT, 256, 440, CELL_TITLE_CREDIT, 0, 0);
}

int CZofinaTitleScene::Frame() {
  // Set again each frame because the title reuses cell numbers 0 and 1, which kPlayCells defines
  // with other rectangles.
  for (const CellDef& c : kTitleCells) SetCell(c.cell, c.x, c.y, c.width, c.height, c.slot);
  input.Poll();
  QormDD* screen = GetScreen();

  if (phase == 0) {
    SetFillColor(FILL_TITLE_SLIDE);
    slidePosition += 2;
    SetSprite(ENTRY_TITLE_LOGO, 64, slidePosition, CELL_TITLE_LOGO, 1, 0);
    // At 2 per frame the logo goes from 0 past 255 in 128 frames; phase 1 then runs in the same
    // frame, as the phase tests are not chained with else.
    if (slidePosition > 255) {
      slidePosition = -168;
      fadeLevel = 255;
      phase = 1;
    }
  }
  if (phase == 1) {
    screen->SetPaletteFade(fadeLevel, 255, 255, 255);
    // From -168, five steps of 40 land exactly on 32 (-128, -88, -48, -8, 32); the equality test
    // depends on that exact landing.
    slidePosition += 40;
    const SpriteEntry& logo = GetSprite(ENTRY_TITLE_LOGO);
    SetSprite(ENTRY_TITLE_LOGO, logo.x, logo.y, CELL_TITLE_LOGO, 0, 0);
    SetSprite(ENTRY_TITLE_PICTURE, 192, slidePosition, CELL_TITLE_PICTURE, 1, 0);
    if (slidePosition == 32) {
      phase = 2;
      if (chime) chime->Play(1, 0);
    }
  }
  if (phase == 2) {
    screen->SetPaletteFade(fadeLevel, 255, 255, 255);
    SetFillColor(FILL_SKY);
    SetSprite(ENTRY_TITLE_LOGO, 64, 256, CELL_TITLE_LOGO, 1, 0);
    SetSprite(ENTRY_TITLE_PICTURE, 192, 32, CELL_TITLE_PICTURE, 1, 0);
    SetSprite(ENTRY_TITLE_CREDIT, 256, 440, CELL_TITLE_CREDIT, 1, 0);
  }
  // From 255 the fade drops 8 per frame and is held at 0 after 32 frames.
  fadeLevel = fadeLevel > 8 ? fadeLevel - 8 : 0;

  Clear();
  if (phase == 2) PutCell(0, 240, CELL_TITLE_GROUND, TARGET_BACKBUFFER, 0);
  DrawListRestore();
  Present();
  // Button 1 starts play in any phase, even mid-slide.
  return input.button1 != 0 ? SCENE_PLAY : SCENE_TITLE;
}
