// CGameScene: construction, set-up, the start of a game or of the attract demo, the frame with its
// overlays (boss gauge, circles, fade), the animated letters and the blit helpers of the banners.
#include "vntr2/game_scene.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "gamelib/input_device.h"
#include "platform/win/keys.h"
#include "vntr2/game_scene_tables.h"
#include "vntr2/vntr2.h"

namespace {

// Expands each run into Count cells on slot 0, cell First + n at (X + DX·n, Y + DY·n). For
// example, run {960, 10, 0, 16, 112, 0, 16, 16} makes cells 960..969 at x = 0, 16, ..., 144 and y
// 112, each 16 x 16.
void DefineCells(CGameScene* scene, const SceneCellRun* runs, std::size_t count) {
  for (std::size_t r = 0; r < count; ++r) {
    const SceneCellRun& run = runs[r];
    for (int n = 0; n < run.Count; ++n)
      scene->SetCell(run.First + n, run.X + run.DX * n, run.Y + run.DY * n, run.Width, run.Height, 0);
  }
}

}  // namespace

CGameScene::CGameScene() = default;

CGameScene::CGameScene(QormDD* screen) { Init(screen); }

CGameScene::~CGameScene() = default;

int CGameScene::Init(QormDD* screen) {
  Attach(screen);
  InputSnapshot = new std::int32_t[INPUT_SNAPSHOT_COUNT]();
  RankFraction = 0;
  FadeLevel = 0;
  FadeStep = 0;
  std::memset(BukiTable, 0, sizeof BukiTable);
  std::memset(EnemyBullets, 0, sizeof EnemyBullets);
  std::memset(TextSprites, 0, sizeof TextSprites);
  WarningTimer = 0;
  StartStage = 0;
  // With no screen, no pictures are loaded, but the cells below are still defined.
  if (screen) {
    screen->LoadSlotFile("bm\\default.bmp", 0, 1, 1, 0, 256);
    screen->LoadSlotFile("bm\\default.bmp", 3, 0, 1, 0, 256);
    screen->LoadSlotFile("bm\\gamefont.bmp", 9, 0, 0, 0, 256);
  }
  DefineCells(this, kSceneCellsEarly, std::size(kSceneCellsEarly));
  InitEnemyTable();
  DefineCells(this, kSceneCellsLate, std::size(kSceneCellsLate));
  return 1;
}

int CGameScene::StartGame(int mode) {
  TimeStop = 0;
  BulletClearTimer = 0;
  Credits = g_CreditStock;
  // A stock above 9 becomes 9 when it is below 25, else 200. So 12 gives 9, 30 gives 200 and 5
  // stays 5.
  if (Credits > 9) Credits = Credits < 25 ? 9 : 200;
  if (QormDD* screen = GetScreen()) screen->LoadSlotFile("bm\\gamefont.bmp", 9, 0, 0, 0, 256);
  std::memset(BukiTable, 0, sizeof BukiTable);
  std::memset(Circles, 0, sizeof Circles);
  std::memset(EnemyBullets, 0, sizeof EnemyBullets);
  std::memset(Enemies, 0, sizeof Enemies);
  // The memset left Event at 0, which would name StageEvent slot 0, so each slot is set to -1
  // (none).
  for (Enemy& e : Enemies) e.Event = -1;
  std::memset(TextSprites, 0, sizeof TextSprites);
  std::memset(Players, 0, sizeof Players);
  SmallItemType = 1;
  LargeItemType = 8;
  KillCount = 0;
  DropCount = 0;
  WarningTimer = 0;
  FrameCounter = 0;
  if (mode == STATE_DEMO) {
    Stage = StartStage;
    LoadStage(Stage);
    LoadBackground(Stage);
    PlayPhase = PLAY_MAIN;
    // A StartStage outside 0..3 uses demo entry 0, while Stage keeps the out-of-range value.
    const DemoStart& demo = kDemoStarts[StartStage >= 0 && StartStage <= 3 ? StartStage : 0];
    InitPlayer(0, demo.Character0, 0);
    InitPlayer(1, demo.Character1, 0);
    Players[0].Type = Players[1].Type = demo.Type;
    ScriptIndex = demo.ScriptIndex;
    FrameCounter = demo.FrameCounter;
    Players[0].AnimCounter = Players[1].AnimCounter = 0;
  } else {
    PhaseCounter = 0;
    const int chooser = mode != 0 ? 1 : 0;
    Players[chooser].State = PLAYER_SELECT_CHARACTER;
    Players[1 - chooser].State = PLAYER_ABSENT;
    Players[0].X = Players[1].X = 9999999;
    PlayPhase = PLAY_SELECT;
    Stage = STAGE_SELECT;
    LoadStage(STAGE_SELECT);
    LoadBackground(STAGE_SELECT);
    Players[0].Type = Players[1].Type = 1;
  }
  // For example, Difficulty 2 starts at rank 40000; a difficulty outside 0..3 starts at 0.
  Rank = Difficulty >= 0 && Difficulty <= 3 ? kStartRank[Difficulty] : 0;
  return 1;
}

int CGameScene::Frame(int mode) {
  m_Mode = mode;
  g_pInput->Poll();
  FrameCounter = (FrameCounter + 1) % 65536;
  TwoPlayers = Players[0].Visible == 1 && Players[1].Visible == 1 ? 1 : 0;
  if (mode != STATE_DEMO) {
    g_pInput->CopyLive(InputSnapshot);
    // Bit 0x8000 means Escape is down now. EscHeld counts the frames it stays held, so the phases
    // test EscHeld == 1 for a fresh press.
    const bool escape = (static_cast<std::uint16_t>(win::GetAsyncKeyState(win::VK_ESCAPE)) & 0x8000) != 0;
    EscHeld = escape ? EscHeld + 1 : 0;
  } else {
    // The pause key belongs to live games only.
    EscHeld = 0;
    g_pInput->ReplayStep(InputSnapshot);
    // After 2400 frames the demo ends with 0. From Stage 2 it instead moves on to the next
    // StartStage and goes on playing.
    if (FrameCounter > 2400) {
      Clear();
      Present(1);
      if (Stage == 2) {
        StartStage += 1;
        StartGame(STATE_DEMO);
        return STATE_PLAY;
      }
      return 0;
    }
    const InputBlock& live = g_pInput->Live();
    // Hold uses the same layout as Held(), four counters per group with players at offsets 0 and
    // 1. Any held button 1..3 of either player ends the demo.
    for (int group : {HOLD_BUTTON1, HOLD_BUTTON2, HOLD_BUTTON3})
      for (int p = 0; p < 2; ++p)
        if (live.Hold[group * 4 + p] > 0) return 0;
  }

  int result = 0;
  switch (PlayPhase) {
    case PLAY_MAIN:
      MainPhase();
      break;
    case PLAY_PAUSE:
      result = PausePhase();
      break;
    case PLAY_GAMEOVER:
      result = GameOverPhase();
      break;
    case PLAY_SELECT:
      SelectPhase();
      break;
    case PLAY_CONTINUE:
      ContinuePhase();
      break;
    default:
      break;
  }
  if (result != 0) return result;
  if (PlayPhase == PLAY_MAIN) PlayPhase = PLAY_CONTINUE;
  DrawForeground();
  // A nonzero result from either player's pass ends the frame before the text, the overlays and
  // Present.
  for (int n = 0; n < 2; ++n) {
    result = PlayerPass(n);
    if (result != 0) return result;
  }
  DrawText();
  if (BulletClearTimer > 0) {
    ClearEnemyBullets();
    BulletClearTimer -= 1;
  }
  if (mode == STATE_DEMO) {
    PutRect(9, 352, 288, 288, 32, 176, 224);
    PutRect(9, 480, 128, 160, 112, 448, 320);
  }
  DrawBossGauge();
  if (QormDD* screen = GetScreen())
    for (const CircleRecord& c : Circles)
      if (c.On) screen->Circle(c.X, c.Y, c.Radius);
  DrawFadeOverlay();
  Present(g_BltWait);
  return STATE_PLAY;
}

// The product is taken in 64 bits so BossHp x 128 cannot overflow. For example, 750 of 1000 hit
// points gives a 96-pixel bar. Hp above the maximum is capped at 128, and zero or negative Hp
// draws no bar.
void CGameScene::DrawBossGauge() {
  // A boss without hit points has no gauge; the bar never leaves its frame.
  if (BossGaugeOn != 1 || BossMaxHp <= 0) return;
  PutRect(0, 0, 32, 177, 16, 216, 464);
  std::int64_t width = static_cast<std::int64_t>(BossHp) * 128 / BossMaxHp;
  if (width > 128) width = 128;
  if (width > 0) PutRect(0, 48, 48, static_cast<int>(width), 6, 264, 470, 0);
}

// Covers 640 x 480 with 20 x 15 tiles of 32 pixels using cell 224 + FadeLevel (224..230). The
// level moves one step every second frame. Once it reaches its end, the step becomes 0 and the
// next frame draws no tiles.
void CGameScene::DrawFadeOverlay() {
  if (FadeStep == 0) return;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) PutCell(x * 32, y * 32, 224 + FadeLevel, TARGET_BACKBUFFER, 1);
  FadeTick += 1;
  if (FadeTick > 1) {
    FadeTick = 0;
    if ((FadeStep == -1 && FadeLevel == 0) || (FadeStep == 1 && FadeLevel == 6)) FadeStep = 0;
    FadeLevel += FadeStep;
  }
}

// Each letter takes the first free sprite, and a letter is dropped when all 32 are busy. text must
// hold at least count characters.
void CGameScene::PutText(int x, int y, int count, const char* text, int hold) {
  if (count > TEXT_SPRITE_COUNT) count = TEXT_SPRITE_COUNT;
  for (int i = 0; i < count; ++i) {
    TextSprite* free = nullptr;
    for (TextSprite& s : TextSprites)
      if (s.State == 0) {
        free = &s;
        break;
      }
    if (!free) continue;
    free->State = 1;
    // The cast to signed char makes bytes above 127 map below cell 800.
    free->Cell = static_cast<signed char>(text[i]) + 800;
    free->X = x + 26 * i;
    free->Y = y;
    free->Hold = hold;
    // Letter i starts its flight at Counter i, so it has a smaller start radius and lands i frames
    // sooner.
    free->Counter = i;
  }
}

void CGameScene::DrawText() {
  for (int i = 0; i < TEXT_SPRITE_COUNT; ++i) {
    TextSprite& s = TextSprites[i];
    switch (s.State) {
      case 1: {
        s.Counter += 1;
        // The factor is about π/30, so the angle turns once in 60 frames. The radius shrinks from
        // 480 to 0, and at Counter 60 the letter sits on (X, Y).
        const double a = s.Counter * 0.104719755 + i;
        const double radius = (60 - s.Counter) * 8.0;
        PutCell(static_cast<int>(s.X + std::cos(a) * radius), static_cast<int>(s.Y + std::sin(a) * radius),
                s.Cell, TARGET_BACKBUFFER, 1);
        if (s.Counter == 60) {
          s.Counter = 0;
          s.State = 2;
        }
        break;
      }
      case 2:
        PutCell(s.X, s.Y, s.Cell, TARGET_BACKBUFFER, 1);
        s.Counter += 1;
        // The letter holds for Hold + 1 frames before it falls.
        if (s.Counter > s.Hold) {
          s.Counter = 0;
          s.State = 3;
        }
        break;
      case 3: {
        s.Counter += 1;
        const int y = s.Y;
        // The fall speed grows by one pixel each frame, and the sprite is freed once Y passes 480.
        s.Y += s.Counter;
        PutCell(s.X, y, s.Cell, TARGET_BACKBUFFER, 1);
        if (s.Y > 480) s.State = 0;
        break;
      }
      default:
        break;
    }
  }
}

void CGameScene::FadeIn() {
  FadeLevel = 0;
  FadeStep = 1;
  FadeTick = 0;
}

void CGameScene::FadeOut() {
  FadeLevel = 6;
  FadeStep = -1;
  FadeTick = 0;
}

// Scratch cell 1023 is redefined on every call, so it only ever holds the last rectangle.
void CGameScene::PutRect(int slot, int sx, int sy, int w, int h, int x, int y, int keyed) {
  SetCell(1023, sx, sy, w, h, slot);
  PutCell(x, y, 1023, TARGET_BACKBUFFER, keyed);
}

// For example, with h 80, y 240 and s 0.5, row 0 lands at 220 and row 79 at 259. A negative s
// flips the picture, and an s of 0 stacks every row on y.
void CGameScene::PutFolded(int slot, int sx, int sy, int w, int h, int x, int y, double s, int keyed) {
  for (int i = 0; i < h; ++i)
    PutRect(slot, sx, sy + i, w, 1, x, static_cast<int>(y + s * (i - h / 2)), keyed);
}
