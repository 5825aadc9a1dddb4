// The frame driver: the idle handler that runs one frame per tick-count change, the state
// dispatch with each range's background, the status texts, and the input of every state.
#include <cstring>

#include "pelune/form_main.h"
#include "pelune/pelune.h"
#include "platform/core/clock.h"
#include "platform/core/end_line.h"
#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"
#include "platform/vcl/sysutils.h"

std::function<void(TFormMain&)> pelune::AfterFrameForTests;

namespace {

const std::string kBullets = hako::sjis::FromUtf8("弾数=");

std::int32_t Tick() { return static_cast<std::int32_t>(win::GetTickCount()); }

// Adds in wrapping arithmetic.
std::int32_t Add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void TFormMain::AppIdle(vcl::TObject*, bool& Done) {
  Done = false;
  if (pelune::ExitCode != 0) return;  // ending: the quit message is on its way
  if (static_cast<std::int32_t>(static_cast<std::uint32_t>(Tick()) - static_cast<std::uint32_t>(Work[68])) <=
      0)
    return;
  Work[68] = Tick();
  try {
    RunFrame();
  } catch (const EDDSD& e) {
    // A sound of the screen is missing from its archive. The set-up that raised would run again in
    // the next frame and raise again, a box each time: the box is shown once and the game ends,
    // writing its files as a quit does.
    vcl::Application->HandleException(e);
    hako::endline::Say("the game's sounds could not be loaded");
    pelune::ExitCode = 1;
    vcl::Application->Terminate();
  }
}

void TFormMain::RunFrame() {
  InputFrame();

  if (State < 40) {
    IntroFrame();
  } else if (State == 40) {
    TitleSetup();
    if (State == 60 && ScrollBG == 1) BG->Draw();
  } else if (State < 100) {
    TitleFrame();
    if (ScrollBG == 1) {
      BG->ScrollX += 1;
      BG->Draw();
    }
  } else if (State < 160) {
    OptionFrame();
    if (State >= 140 && ScrollBG == 1) {
      if (BG->ScrollY & 1) BG->ScrollX += 1;
      BG->ScrollY += 1;
      BG->Draw();
    }
  } else if (State < 180) {
    RankingFrame();
    if (State > 160 && ScrollBG == 1) {
      if (BG->ScrollY & 1) BG->ScrollX += 1;
      BG->ScrollY -= 1;
      BG->Draw();
    }
  } else {
    // The game clock runs whether or not the background is drawn.
    Work[69] = Add(Work[69], 1);
    if (State < 200) StageIntroFrame();
    if (State < 260) PlayFrame();
    if (State == 250) {
      if ((Mode & 1) && (Work[69] & 1)) Reg(79)->Y += 1;
      if (Channel(1)->GetStatus() == 0) {
        FFX->Stop();
        LoadWave(Wave2, "vse.qda", "gameover.wav", 1);
        PlayChannel(1, false);
        State = 260;
      }
    }
    if (State == 260) {
      for (int i = 50; i < 400; ++i) Reg(i)->Hide();
      for (int i = 80; i <= 87; ++i) Reg(i)->Show();
      Reg(9)->Show();
      Reg(9)->X = 320 - Reg(9)->GetWidth() / 2;
      Reg(9)->Y = 240 - Reg(9)->GetHeight() / 2;
      if (Channel(1)->GetStatus() == 0) State = 270;
    }
    if (State >= 270) NameEntryFrame();
    if (ScrollBG == 1) {
      if ((Mode & 1) && (Work[69] & 1)) BG->ScrollY -= 1;
      BG->Draw();
    }
  }

  if (QuitRequested == 1) QuitFade();
  // The quit fade may have ended the program.
  if (!Sprites) return;

  Sprites->Draw();
  DDDD1->Flip();
  DDDD1->ClearBackBuffer();
  Work[67] = Add(Work[67], 1);

  auto text = [this](int x, const std::string& s) {
    win::HDC dc = Sheet->GetDC();
    if (!dc) return;
    gdi::TextOut(dc, x, 440, s.data(), static_cast<int>(s.size()));
    Sheet->ReleaseDC();
  };
  text(500, kBullets + "     ");
  text(500, kBullets.c_str() + vcl::IntToStr(BulletCount));
  if (static_cast<std::uint32_t>(Tick()) % 1000 < 100 && Work[67] > 10) {
    text(580, "FPS=    ");
    text(580, "FPS=" + vcl::IntToStr(Work[67]));
    Work[67] = 0;
  }
  if (pelune::AfterFrameForTests) pelune::AfterFrameForTests(*this);
}

void TFormMain::InputFrame() {
  DDIDEX1->Poll({2, 0});

  if (State < 40) {
    if (Pressed(0)) {
      IntroTimer = 300;
      ++InputLatch;
    }
    if (Pressed(1)) {
      State = 40;
      ++InputLatch;
    }
  } else if (State < 100) {
    TitleKeys();
    if (Pressed(3)) {
      InputLatch = Add(InputLatch, 1);
      if (InputLatch == 1 || InputLatch % 30 == 0) {
        Channel(0)->Stop();
        Channel(1)->Stop();
        PlayChannel(1, false);
        Credit = Add(Credit, 1);
      }
    }
  } else if (State < 160) {
    OptionKeys();
  } else if (State < 180) {
    RankingKeys();
  } else if (State < 200) {
    if (Pressed(1)) {
      State = 190;
      Channel(0)->Stop();
    }
  } else if (State == 200) {
    PlayerMove();
  } else if (State == 260) {
    if (Pressed(0)) {
      State = 270;
      // A press held from here cannot start a game on the title.
      ++InputLatch;
    }
  } else if (State == 290) {
    NameEntryKeys();
  }

  if (AxisX() == 0 && AxisY() == 0 && !Pressed(0) && !Pressed(1) && !Pressed(3) && !Pressed(16) &&
      !Pressed(17) && !Pressed(18))
    InputLatch = 0;

  if (Pressed(15)) ResetToIntro();
  if (Pressed(16) && InputLatch == 0) {
    Reg(0)->Visible = !Reg(0)->Visible;
    ++InputLatch;
  }
  if (Pressed(18) && InputLatch == 0) {
    ShowHitMark = static_cast<std::uint8_t>(1 - ShowHitMark);
    ++InputLatch;
  }
  if (Pressed(17)) {
    if (InputLatch == 0) {
      if (DDDD1->FullScreen) {
        DDDD1->InitDisplay(false, 640, 480, DesktopBits, 0, "");
        Windowed = 1;
        SetClientWidth(640);
        SetClientHeight(480);
      } else {
        DDDD1->InitDisplay(true, 640, 480, 8, 0, "");
        Windowed = 0;
      }
      Sheet->SetColorKey(Sheet->GetPixel(1, 1));
    }
    InputLatch = 999;
  }
  if (Pressed(14)) QuitRequested = 1;
  if (Pressed(19)) Work[69] = Add(Work[69], 100);
}
