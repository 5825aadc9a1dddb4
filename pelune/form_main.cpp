// Helpers of the main form shared by its screens: shapes, registers, backgrounds, sounds, colours
// and the palette.
#include "pelune/form_main.h"

#include "pelune/random.h"

void TFormMain::SetShape(int i, int left, int top, int right, int bottom) {
  Sprites->SetShape(i, Sheet.get(), win::RECT{left, top, right, bottom});
}

void TFormMain::ClearRegisters() {
  // Register 0 is left alone, so its visibility, which button 16 toggles in InputFrame, survives.
  for (int i = 1; i < 400; ++i) {
    Reg(i)->Hide();
    Reg(i)->IShape = i;
  }
}

void TFormMain::NewScreenBG() {
  BG = std::make_unique<TDDDDBG>(1, 1, 640, 480);
  BG->SetChip(0, BackPicture.get(), 0, 0, false);
  BG->SetMap(0, 0, 0);
}

void TFormMain::NewCheckerBG(int x, int y, int w, int h) {
  BG = std::make_unique<TDDDDBG>(2, 2, w, h);
  BG->SetChip(0, Sheet.get(), x, y, true);
  BG->SetMap(0, 0, 0);
  BG->SetMap(1, 1, 0);
}

bool TFormMain::EnterCheckerScreen(const char* member, int x, int y, int w, int h) {
  Channel(0)->Stop();
  for (int i = 1; i < 400; ++i) {
    Reg(i)->Hide();
    Reg(i)->IShape = i;
    Reg(i)->ResetScale();
  }
  // The registers are cleared even when this returns false, so a caller can repeat the call every
  // frame until the latch is released.
  if (InputLatch != 0) return false;
  Sheet->LoadFromArchive("graphic.qda", member);
  NewCheckerBG(x, y, w, h);
  DDDD1->BackColor = static_cast<std::int32_t>(SheetColour(0x66, 0x66, 0x66));
  return true;
}

void TFormMain::LoadWave(std::unique_ptr<TDDSDWaveData>& wave, const char* archive, const char* member,
                         int channel) {
  // The form owns the wave and the channel gets only its raw pointer, so the wave must stay alive
  // while the channel uses it.
  wave = std::make_unique<TDDSDWaveData>(DDSD1, archive, member);
  Channel(channel)->setWaveData(wave.get());
}

void TFormMain::PlayChannel(int i, bool loop) {
  TDDSDChannel* channel = Channel(i);
  channel->SetVolume(Volume);
  if (loop) {
    channel->PlayLoop();
  } else {
    channel->Play();
  }
}

std::uint32_t TFormMain::SheetColour(int r, int g, int b) {
  // The components are packed as 0x02BBGGRR; for example SheetColour(0x66, 0x66, 0x66) asks
  // ColorMatch for 0x02666666.
  return Sheet->ColorMatch(0x02000000u | static_cast<std::uint32_t>(b) << 16 |
                           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(r));
}

void TFormMain::RestorePalette() {
  for (int e = 0; e < 256; ++e) DDDD1->Palette[e] = SavedPalette[e];
  DDDD1->UpdatePalette();
}

void TFormMain::ChooseLogoStrip() {
  // Mostly the first strip of the sheet, sometimes the second; every draw is seeded anew.
  pelune::Randomize();
  // Random(32) + 1 lies in 1..32, so 30 of the 32 outcomes take the strip at x 1 and the other 2
  // take the one at x 200.
  int left = pelune::Random(32) + 1 <= 30 ? 1 : 200;
  // Each of shapes 1..62 is one pixel row of the strip, 198 wide, with row j running from y j to j
  // + 1.
  for (int j = 1; j <= 62; ++j) SetShape(j, left, j, left + 198, j + 1);
  for (int i = 1; i <= 62; ++i) {
    pelune::Randomize();
    // Every row starts at or beyond the right edge of the 640 x 480 screen, each with its own
    // random offset.
    Reg(i)->X = 640 + pelune::Random(60);
    Reg(i)->Y = 480;
  }
}
