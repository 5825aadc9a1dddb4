// Game start and stage intro: the play sheet, shapes and registers of a new game, then the
// fade-in with the rising character picture until the opening music ends and play begins.
#include "pelune/form_main.h"
#include "pelune/play_shapes.h"
#include "platform/core/clock.h"

namespace {

std::int32_t Tick() { return static_cast<std::int32_t>(win::GetTickCount()); }

constexpr int kPlayer = 50, kIntroPicture = 61;

// The player under the stage-intro picture: its y is taken from the picture's x (286 for a
// 128-pixel picture in the middle of the screen).
void PlacePlayer(TFormMain& f) {
  TDDDDSprReg* picture = f.Reg(kIntroPicture);
  TDDDDSprReg* player = f.Reg(kPlayer);
  player->X = picture->X + (picture->GetWidth() - player->GetWidth()) / 2;
  player->Y = picture->X + 30;
}

}  // namespace

void TFormMain::GameStart() {
  for (int i = 1; i < 400; ++i) {
    Reg(i)->Hide();
    Reg(i)->IShape = i;
    Reg(i)->ResetScale();
  }
  const bool arrange = (Mode & 1) != 0;
  Sheet->LoadFromArchive("graphic.qda", "main.bmp");
  BackPicture->LoadFromArchive("graphic.qda", arrange ? "bg102.bmp" : "bg002.bmp");
  NewScreenBG();

  const pelune::ModeMask mode = arrange ? pelune::kArrangeOnly : pelune::kOriginalOnly;
  for (const pelune::PlayShapeRow& row : pelune::kPlayShapes) {
    if ((row.modes & mode) == 0) continue;
    for (int i = 0; i < row.count; ++i)
      SetShape(row.first + i, row.left + row.step * i, row.top, row.right + row.step * i, row.bottom);
  }

  // Labels, then the score and high-score digits under them, units first, right to left.
  Reg(1)->X = 25;
  Reg(1)->Y = 10;
  Reg(2)->X = 300;
  Reg(2)->Y = 10;
  Reg(1)->Show();
  Reg(2)->Show();
  for (int k = 0; k < 10; ++k) {
    for (int label : {1, 2}) {
      TDDDDSprReg* digit = Reg(label * 10 + 10 + k);
      digit->IShape = 10;
      digit->X = Reg(label)->X + 125 - 16 * k;
      digit->Y = Reg(label)->Y + 30;
    }
  }
  Reg(48)->FrameMin = 0;
  Reg(48)->FrameMax = 1;
  TDDDDSprReg* player = Reg(kPlayer);
  player->IShape = 51;
  player->FrameMin = 0;
  player->FrameMax = arrange ? 5 : 4;
  TDDDDSprReg* picture = Reg(kIntroPicture);
  picture->FrameMin = 0;
  picture->FrameMax = 1;
  picture->X = 320 - picture->GetWidth() / 2;
  picture->Y = 480;
  picture->Show();
  Reg(70)->Z = 1;
  for (int e = 0; e < 3; ++e) {
    TDDDDSprReg* enemy = Reg(71 + e);
    enemy->FrameMin = pelune::kEnemyFrameRange[e][0];
    enemy->FrameMax = pelune::kEnemyFrameRange[e][1];
    enemy->PingPong = true;
    enemy->X = 640;
    enemy->Y = 480;
    enemy->Z = 0;
  }
  // Play time 00.00.00: digits on 80, 81, 83, 84, 86, 87, dots on 82 and 85, side by side.
  for (int i = 80, x = 536; i <= 87; ++i) {
    TDDDDSprReg* r = Reg(i);
    if (i != 82 && i != 85) r->IShape = 10;
    r->X = x;
    r->Y = 458;
    r->Show();
    x += r->GetWidth();
  }
  // Bullets: even registers draw shapes 100..101 from frame -1, odd ones from frame 0, so
  // neighbours blink out of step.
  for (int i = 100; i < 400; ++i) {
    TDDDDSprReg* r = Reg(i);
    r->IShape = (i & 1) ? 100 : 101;
    r->FrameMin = (i & 1) ? 0 : -1;
    r->FrameMax = (i & 1) ? 1 : 0;
  }

  Channel(0)->Stop();
  LoadWave(Wave1, "vse.qda", "opening.wav", 0);
  LoadWave(Wave2, "vse.qda", "miss.wav", 1);
  PlayChannel(0, false);

  for (int e = 0; e < 3; ++e) {
    Reg(71 + e)->Hide();
    EnemyMoves[e] = {};
  }

  State = 180;
  Work[65] = 0;
  Work[69] = 0;
  DDIDEX1->DeadZone = 5;
  win::Sleep(200);
}

void TFormMain::StageIntroFrame() {
  if (FadeCount < 255) {
    ++FadeCount;
    FadeIn(0, 0, 0);
  }
  TDDDDSprReg* picture = Reg(kIntroPicture);
  if (Work[69] % 15 == 0) picture->Animate();
  if (State == 180) {
    picture->Y -= 1;
    if (picture->Y < 160) State = 185;
  } else if (State == 185) {
    if (Tick() & 1) picture->Y += 1;
    if (picture->Y > 210) {
      PlacePlayer(*this);
      picture->Z = 1;
      Reg(kPlayer)->Show();
      State = 190;
    }
  } else if (State == 190) {
    picture->Y -= 2;
  }

  // Play begins once the opening has ended (or button 1 stopped it).
  if (Channel(0)->GetStatus() == 0) {
    LoadWave(Wave1, "vse.qda", "main.wav", 0);
    LoadWave(Wave2, "vse.qda", "miss.wav", 1);
    PlayChannel(0, true);
    picture->Hide();
    PlacePlayer(*this);
    Reg(kPlayer)->Show();
    State = 200;
    Work[69] = 1;
    Work[65] = 0;
    SpawnX = 0;
    StartTick = Tick();
    RestorePalette();
    FadeCount = 0;
  }
}
