// The intro (logo rows flying in, then a fade), the title menu with its credit display and slide,
// the palette fades, the quit fade and the restart to the intro.
#include <array>
#include <cmath>
#include <cstdlib>

#include "pelune/form_main.h"
#include "pelune/random.h"
#include "pelune/real48.h"
#include "pelune/screen_tables.h"
#include "platform/core/clock.h"

namespace {

// Each menu state number is also the sprite register and shape id of its menu item, and the array
// order sets which item the left and right inputs move to.
constexpr int kMenuStates[4] = {60, 70, 80, 90};

// Gives the item's place 0..3, or -1 for any state outside the menu, which makes the slide and the
// key handling skip the frame.
int MenuIndex(int state) {
  for (int i = 0; i < 4; ++i)
    if (kMenuStates[i] == state) return i;
  return -1;
}

// The per-step amount (s - c) / 255 of a fade, held at 6-byte precision, by s - c (-255..255).
const TReal48& FadeAmount(int difference) {
  // Built on the first call: 511 entries, indexed by difference + 255, so -255 is entry 0 and 255
  // is entry 510 (255 / 255 = 1).
  static const std::array<TReal48, 511> amounts = [] {
    std::array<TReal48, 511> a{};
    for (int d = -255; d <= 255; ++d) a[static_cast<std::size_t>(d + 255)] = ToReal48(d / 255.0L);
    return a;
  }();
  return amounts[static_cast<std::size_t>(difference + 255)];
}

// One fade step: every red, green and blue byte s of the saved palette, towards target c at step k
// of 255, with the per-step amount held at 6-byte precision.
void FadeStep(TFormMain& f, int r, int g, int b, int k) {
  // Every step starts again from SavedPalette, not from the palette on screen, so step k depends
  // only on k. Example: saved byte 200, target 0, k 255: amount 200/255, n = 200, result 0; at k 0
  // the result is 200 again.
  const int target[3] = {r, g, b};
  for (int e = 0; e < 256; ++e) {
    const TDDDDPaletteEntry& saved = f.SavedPalette[e];
    const int source[3] = {saved.Red, saved.Green, saved.Blue};
    std::uint8_t* out[3] = {&f.DDDD1->Palette[e].Red, &f.DDDD1->Palette[e].Green, &f.DDDD1->Palette[e].Blue};
    for (int c = 0; c < 3; ++c) {
      const auto n = static_cast<int>(RoundedProduct(FadeAmount(source[c] - target[c]), k));
      *out[c] = static_cast<std::uint8_t>(std::abs(source[c] - n));
    }
  }
  f.DDDD1->UpdatePalette();
}

// Credit display: minus sign and up to two digits, 99 for 100 and more.
void ShowCredit(TFormMain& f) {
  // Register 49 is the minus sign, and 50 and 51 are the tens and units digits. The magnitude is
  // taken in 64 bits so the lowest 32-bit credit still has a positive value.
  f.Reg(49)->Visible = f.Credit < 0;
  std::int64_t c = std::llabs(static_cast<std::int64_t>(f.Credit));
  if (c >= 100) {
    f.Reg(50)->IShape = kTitleDigitShape + 9;
    f.Reg(51)->IShape = kTitleDigitShape + 9;
    f.Reg(50)->Show();
  } else {
    f.Reg(50)->IShape = kTitleDigitShape + static_cast<int>(c / 10);
    f.Reg(51)->IShape = kTitleDigitShape + static_cast<int>(c % 10);
    // Below 10 the tens digit is hidden. Example: credit -7 shows the minus sign and a single 7.
    f.Reg(50)->Visible = c >= 10;
  }
  f.Reg(51)->Show();
}

}  // namespace

// The fade level is FadeCount taken mod 256. FadeOut moves from the saved palette towards the
// target as FadeCount grows, and FadeIn runs the other way, so at FadeCount 0 it shows the full
// target colour.
void TFormMain::FadeOut(int r, int g, int b) { FadeStep(*this, r, g, b, FadeCount % 256); }

void TFormMain::FadeIn(int r, int g, int b) { FadeStep(*this, r, g, b, 255 - FadeCount % 256); }

void TFormMain::IntroFrame() {
  // Setup frame: odd rows start to the right of the screen and even rows to the left of it, each
  // on its own line, with speed 0. The palette saved here is what the fades and ResetToIntro
  // restore. The early return keeps the rows from moving on this frame.
  if (State == 30) {
    for (int i = 1; i <= 62; ++i) {
      Reg(i)->Show();
      Work[i] = 0;
      Reg(i)->X = (i & 1) ? 640 + 8 * i : -198 - 8 * i;
      Reg(i)->Y = 208 + i;
    }
    for (int e = 0; e < 256; ++e) SavedPalette[e] = DDDD1->Palette[e];
    State = 35;
    return;
  }
  // Centres a 198-pixel row on x 320, which gives 221.
  constexpr int kTarget = 320 - 198 / 2;
  for (int i = 1; i <= 62; ++i) {
    std::int32_t& speed = Work[i];
    std::int32_t& x = Reg(i)->X;
    // Each row speeds up by 1 a frame towards the target, up to 20 either way, and every fifth
    // frame it is slowed by 2.
    if (x < kTarget && speed < 20) ++speed;
    if (x >= kTarget && speed > -20) --speed;
    if (Work[67] % 5 == 0) {
      if (speed > 0)
        speed -= 2;
      else if (speed < 0)
        speed += 2;
    }
    // Stops a row that is creeping at the target. Example: x 221, speed 2: the line above makes it
    // 1, and this line makes it 0.
    if ((speed == 1 || speed == -1) && x == kTarget) speed = 0;
    x += speed;
  }
  ++IntroTimer;
  // The fade starts after 300 frames. Once FadeCount passes 255 the rows are hidden and the intro
  // hands over to state 40.
  if (IntroTimer > 300) {
    ++FadeCount;
    FadeOut(0, 0, 0);
    if (FadeCount > 255) {
      for (int i = 1; i <= 62; ++i) Reg(i)->Hide();
      FadeCount = 0;
      State = 40;
    }
  }
}

void TFormMain::TitleSetup() {
  for (int i = 1; i < 400; ++i) {
    TDDDDSprReg* r = Reg(i);
    r->Hide();
    r->IShape = i;
    r->Frame = 0;
    r->X = 640;
    r->Y = 480;
  }
  DDDD1->BackColor = static_cast<std::int32_t>(SheetColour(0, 0, 0));
  Channel(0)->Stop();
  Channel(1)->Stop();
  // While InputLatch is nonzero, only the sprite reset and the channel stops happen, and State is
  // left unchanged.
  if (InputLatch != 0) return;

  Sheet->LoadFromArchive("graphic.qda", "title.bmp");
  BackPicture->LoadFromArchive("graphic.qda", "bg001.bmp");
  NewScreenBG();

  for (const ShapeRect& s : kTitleShapes) SetShape(s.id, s.left, s.top, s.right, s.bottom);
  for (int d = 0; d < 10; ++d) SetShape(kTitleDigitShape + d, 399 + 16 * d, 1, 414 + 16 * d, 19);
  // The items are 160-pixel strips side by side. TitleFrame's slide clips these same strips by
  // their offsets.
  for (int i = 0; i < 4; ++i)
    SetShape(kMenuStates[i], 160 * i, kTitleMenuTop, 160 * i + 160, kTitleMenuBottom);
  // Shape 96 starts empty, and TitleFrame reshapes it every frame while a slide runs.
  SetShape(96, 0, 0, 0, 0);

  auto place = [this](int i, int x, int y) {
    Reg(i)->X = x;
    Reg(i)->Y = y;
  };
  // Placement uses shape widths, so it has to follow the SetShape calls above. The credit sign and
  // digits are chained right of register 47.
  place(40, 320 - Reg(40)->GetWidth() / 2, 280);
  place(41, 320 - Reg(41)->GetWidth() / 2, 280);
  place(42, 320 - Reg(42)->GetWidth() / 2, 300 - Reg(42)->GetHeight() / 2);
  place(46, 50, 420);
  place(47, 480, 440);
  place(49, Reg(47)->X + Reg(47)->GetWidth() + 5, Reg(47)->Y + 2);
  place(50, Reg(49)->X + Reg(49)->GetWidth() + 1, Reg(49)->Y);
  Reg(50)->IShape = kTitleDigitShape;
  place(51, Reg(50)->X + Reg(50)->GetWidth() + 1, Reg(49)->Y);
  Reg(51)->IShape = kTitleDigitShape;
  for (int s : kMenuStates) place(s, 240, 328);
  place(92, 320 - Reg(92)->GetWidth() / 2, 320);
  place(95, (640 - Reg(95)->GetWidth()) / 2, 100);
  place(94, Reg(95)->X + 220, Reg(95)->Y + 90);
  place(96, 240, 328);
  for (int i : {46, 47, 92, 95, 60}) Reg(i)->Show();
  Reg(94)->Visible = (Mode & 1) != 0;

  LoadWave(Wave1, "vse.qda", "title.wav", 0);
  LoadWave(Wave2, (Mode & 1) && Vse2Present == 1 ? "vse2.qda" : "vse.qda", "coin.wav", 1);
  PlayChannel(0, true);

  ShowCredit(*this);

  win::Sleep(100);
  State = 60;
  // Work[70] holds the slide position, and 160 means at rest. 0 and 320 start a slide to the left
  // or right, which TitleFrame moves 10 a frame back to 160, so it takes 16 frames.
  Work[70] = 160;
  Work[69] = 0;
  FadeCount = 0;
  RestorePalette();
  DDIDEX1->DeadZone = 20;
}

void TFormMain::TitleKeys() {
  if (Pressed(0)) {
    switch (State) {
      case 60:
        GameStart();
        ++InputLatch;
        // Subtracting through unsigned wraps the credit instead of overflowing the signed value.
        Credit = static_cast<std::int32_t>(static_cast<std::uint32_t>(Credit) - 1u);
        break;
      case 70:
        State = 130;
        ++InputLatch;
        break;
      case 80:
        State = 160;
        ++InputLatch;
        break;
      case 90:
        // Quitting needs InputLatch to reach exactly 5.
        if (++InputLatch == 5) QuitRequested = 1;
        break;
    }
  }
  int index = MenuIndex(State);
  // A new direction is taken only in a menu state with no slide running.
  if (Work[70] != 160 || index < 0) return;
  int to = -1;
  if (AxisX() >= 1) {
    to = (index + 1) % 4;
    Work[70] = 320;
  } else if (AxisX() <= -1) {
    // (index + 3) % 4 steps back one place with wraparound: left from 60 goes to 90.
    to = (index + 3) % 4;
    Work[70] = 0;
  }
  if (to < 0) return;
  // Only the item being left stays visible, and all the items return to x 240 before the slide
  // starts.
  for (int s : kMenuStates) {
    Reg(s)->Visible = s == State;
    Reg(s)->X = 240;
  }
  State = kMenuStates[to];
}

void TFormMain::TitleFrame() {
  int index = MenuIndex(State);
  if (index >= 0) {
    int p = Work[70];
    int c = 160 * index;
    if (p < 160) {
      p += 10;
      SetShape(96, kTitleWipeLeft[index][0] - p, kTitleMenuTop, kTitleWipeLeft[index][1], kTitleMenuBottom);
      Reg(96)->Show();
      for (int i = 0; i < 4; ++i) {
        SetShape(60 + 10 * i, 160 * i, kTitleMenuTop, 160 * i + 159 - p, kTitleMenuBottom);
        Reg(60 + 10 * i)->X = Reg(96)->X + p;
      }
    } else if (p > 160) {
      p -= 10;
      SetShape(96, c, kTitleMenuTop, c + 320 - p, kTitleMenuBottom);
      Reg(96)->X = Reg(92)->X + 8 + p - 160;
      Reg(96)->Show();
      for (int i = 0; i < 4; ++i) {
        SetShape(60 + 10 * i, 320 - p + 160 * i, kTitleMenuTop, 160 * i + 159, kTitleMenuBottom);
        Reg(60 + 10 * i)->X = Reg(96)->X - p + 160;
      }
    }
    // Writing back the stepped position ends the slide once it reaches 160.
    Work[70] = p;
  }

  std::uint32_t tick = win::GetTickCount();
  // With no credit, registers 40 and 41 swap each second. Otherwise register 42 pulses over each
  // second: its scale is reset for the first 200 ms, it grows for the next 400 ms and shrinks for
  // the last 400 ms, and it stays centred on (320, 300).
  if (Credit <= 0) {
    Reg(42)->Hide();
    bool odd = (tick / 1000) & 1;
    Reg(40)->Visible = odd;
    Reg(41)->Visible = !odd;
  } else {
    Reg(40)->Hide();
    Reg(41)->Hide();
    TDDDDSprReg* r = Reg(42);
    r->Show();
    std::uint32_t m = tick % 1000;
    if (m < 200) {
      r->ResetScale();
    } else if (m < 600) {
      r->SetWidth(r->GetWidth() + 10);
      r->SetHeight(r->GetHeight() + 2);
    } else {
      r->SetWidth(r->GetWidth() - 10);
      r->SetHeight(r->GetHeight() - 2);
    }
    r->X = 320 - r->GetWidth() / 2;
    r->Y = 300 - r->GetHeight() / 2;
  }
  ShowCredit(*this);
}

void TFormMain::ResetToIntro() {
  DDDD1->BackColor = static_cast<std::int32_t>(SheetColour(0, 0, 0));
  Sheet->LoadFromArchive("graphic.qda", "title.bmp");
  BackPicture->LoadFromArchive("graphic.qda", "bg001.bmp");
  // Brings back the palette saved in the intro's setup frame. Clearing, flipping and clearing
  // again blanks both pages.
  for (int e = 0; e < 256; ++e) DDDD1->Palette[e] = SavedPalette[e];
  DDDD1->UpdatePalette();
  DDDD1->ClearBackBuffer();
  DDDD1->Flip();
  DDDD1->ClearBackBuffer();
  BG->SetChip(0, BackPicture.get(), 0, 0, false);
  BG->SetMap(0, 0, 0);
  for (int i = 1; i < 400; ++i) {
    TDDDDSprReg* r = Reg(i);
    r->Hide();
    r->IShape = i;
    r->Frame = 0;
    r->ResetScale();
  }
  ChooseLogoStrip();
  Channel(0)->Stop();
  Channel(1)->Stop();
  // State 30 makes IntroFrame run its setup again.
  State = 30;
  IntroTimer = 0;
  FadeCount = 0;
}

void TFormMain::QuitFade() {
  ++FadeCount;
  FadeOut(0, 0, 0);
  // Terminates only after 256 steps, once the screen has faded to black.
  if (FadeCount < 256) return;
  FadeCount = 0;
  QuitRequested = 0;
  BG->SetMap(0, 0, TDDDDBG::kEmpty);
  for (int i = 1; i < 400; ++i) Reg(i)->Hide();
  vcl::Application->Terminate();
}
