// CEndingScene: the staff roll beside the scrolling picture, then the extra ending that tallies a
// no-continue clear's bonuses into the score and can unlock the extra difficulty.
#include "vntr2/ending_scene.h"

#include <algorithm>
#include <cstdint>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "vntr2/ending_tables.h"
#include "vntr2/game_scene.h"
#include "vntr2/vntr2.h"

namespace {

// Positions such as RowY are kept in 1/1024-pixel units and are divided by this when drawn.
constexpr int kPixel = 1024;
constexpr int kRows = 16;
constexpr int kLastScrollLine = 2879;

// Any of buttons 1 to 3 of either player held on the input device.
bool AnyButtonHeld() {
  // With no input device, the roll keeps its slow speed and the extra ending cannot be cut short
  // by a button.
  if (!g_pInput) return false;
  const InputBlock& live = g_pInput->Live();
  for (int group : {HOLD_BUTTON1, HOLD_BUTTON2, HOLD_BUTTON3})
    for (int p = 0; p < 2; ++p)
      if (live.Hold[group * 4 + p] > 0) return true;
  return false;
}

std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CEndingScene::CEndingScene() = default;

CEndingScene::CEndingScene(QormDD* screen) { Init(screen); }

CEndingScene::~CEndingScene() = default;

int CEndingScene::Init(QormDD* screen) {
  Attach(screen);
  if (screen) {
    screen->LoadSlotFile("bm\\default.bmp", 0, 1, 1, 0, 255);
    screen->LoadSlotFile("bm\\endfont.bmp", 3, 1, 1, 128, 96);
  }
  return 1;
}

// Game is kept for the extra ending's tally. It may be null, and then no player gets the extra
// ending.
int CEndingScene::StartEnding(CGameScene* game) {
  Game = game;
  if (QormDD* screen = GetScreen()) {
    screen->LoadSlotFile("bm\\default.bmp", 0, 1, 1, 0, 255);
    screen->LoadSlotFile("bm\\endfont.bmp", 3, 1, 1, 0, 255);
    screen->LoadSlotFile("bm\\ending1.bmp", 4, 0, 1);
    screen->LoadSlotFile("bm\\nocont.bmp", 5, 0, 1);
    screen->LoadSlotFile("bm\\ending1.bmp", 8, 0, 0);
    screen->LoadSlotFile("bm\\ending2.bmp", 9, 0, 0);
    screen->LoadSlotFile("bm\\ending3.bmp", 10, 0, 0);
  }
  // The blank canvas of the picture scroll: the left half of slot 4 filled with its top strip.
  SetCell(1023, 0, 0, 320, 20, 4);
  for (int y = 20; y <= 460; y += 20) PutCell(0, y, 1023, 4, 0);

  // Rows start 40 pixels apart, from -80 to 520, which spans the 640 pixels by which a row wraps
  // below.
  for (int i = 0; i < kRows; ++i) {
    RowY[i] = (40 * i - 80) * kPixel;
    RowCell[i] = 0;
  }
  TableIndex = 0;
  ScrollLine = 0;
  RollEnd = 0;
  Phase = ENDING_STAFFROLL;
  ExtraPhase = ExtraCounter = 0;
  for (int p = 0; p < 2; ++p) {
    ExtraFlag[p] = game && game->Players[p].NoContinueClear == 1 ? 1 : 0;
    ClearBonus[p] = MissBonus[p] = LargeItemBonus[p] = SmallItemBonus[p] = 0;
  }

  SetFillColor(0);
  for (const EndingCell& c : kEndingCells) SetCell(c.Cell, c.X, c.Y, c.Width, c.Height, c.Slot);
  if (g_pBgm) g_pBgm->Play(20, 21);
  return 1;
}

// An unknown phase draws nothing and keeps returning STATE_ENDING. ENDING_DONE shows one cleared
// frame before handing over to the title.
int CEndingScene::Frame() {
  switch (Phase) {
    case ENDING_STAFFROLL:
      Phase = StaffRoll();
      break;
    case ENDING_EXTRA:
      Phase = ExtraEnding();
      break;
    case ENDING_DONE:
      Clear();
      Present(1);
      return STATE_TITLE;
    default:
      break;
  }
  return STATE_ENDING;
}

int CEndingScene::StaffRoll() {
  Clear();
  if (g_pInput) g_pInput->Poll();
  const int speed = AnyButtonHeld() ? 8 : 1;

  for (int i = 0; i < kRows; ++i) {
    if (RollEnd == 0) {
      RowY[i] -= speed * 1920;
      // A row above -80 pixels wraps down by 640, the 16 rows times 40, so -80.5 becomes 559.5 and
      // the row takes the next table entry.
      if (RowY[i] < -80 * kPixel) {
        RowY[i] += 640 * kPixel;
        // The end mark shows as a blank row; the table is never read past it.
        const int cell = TableIndex < static_cast<int>(std::size(kStaffRollTable))
                             ? kStaffRollTable[TableIndex]
                             : STAFFROLL_END;
        if (TableIndex < static_cast<int>(std::size(kStaffRollTable))) TableIndex += 1;
        RowCell[i] = cell == STAFFROLL_END ? 0 : cell;
        // Once RollEnd is set, it stops every row, including the later rows of this same pass.
        if (cell == STAFFROLL_END) RollEnd = 1;
      }
    }
    SetSprite(400 + i, 480, RowY[i] / kPixel, RowCell[i], 1, 0);
  }

  // RollEnd counts up by the speed. From 241 to 256 the palette fades by (RollEnd - 240) * 16, so
  // 248 gives 128 and 256 gives 256; past 256 the roll ends. With a held button it moves by 8 and
  // skips fade steps.
  if (RollEnd > 0) {
    RollEnd += speed;
    QormDD* screen = GetScreen();
    if (RollEnd > 240 && RollEnd <= 256 && screen)
      screen->SetPaletteFade((RollEnd - 240) * 16, 0, 0, 0, 0, 255);
    if (RollEnd > 256) {
      Clear();
      Present(1);
      ExtraPhase = ExtraCounter = 0;
      // If neither player made a no-continue clear, the ending goes straight to ENDING_DONE.
      if (ExtraFlag[0] != 1 && ExtraFlag[1] != 1) return ENDING_DONE;
      if (screen) {
        // The fade is undone before slot 4, the scroll canvas, is replaced by the extra ending's
        // picture.
        screen->SetPaletteFade(0, 0, 0, 0, 0, 255);
        screen->LoadSlotFile("bm\\endingx1.bmp", 4, 1, 1, 0, 255);
      }
      if (g_pBgm) g_pBgm->Stop();
      return ENDING_EXTRA;
    }
  }

  DrawListRestore();

  // The picture scroll: the next line of the tall picture enters the canvas at its foot, the
  // canvas moves up one line and is drawn on the left half.
  const int line = ScrollLine;
  SetCell(1023, ((line % 960) / 480) * 320, line % 480, 320, 1, 8 + line / 960);
  // The new line is pasted at row 479, then rows 1 to 479 move up one, then rows 0 to 478 go to
  // the back buffer, so the new line is the bottom row shown.
  PutCell(0, 479, 1023, 4, 0);
  SetCell(1023, 0, 1, 320, 479, 4);
  PutCell(0, 0, 1023, 4, 0);
  SetCell(1023, 0, 0, 320, 479, 4);
  PutCell(0, 0, 1023, TARGET_BACKBUFFER, 0);
  ScrollLine = std::min(ScrollLine + 1, kLastScrollLine);

  Present(g_BltWait);
  return ENDING_STAFFROLL;
}

int CEndingScene::ExtraEnding() {
  Clear();
  if (g_pInput) g_pInput->Poll();
  SetCell(1023, 0, 0, 640, 480, 4);
  PutCell(0, 0, 1023, TARGET_BACKBUFFER, 0);

  switch (ExtraPhase) {
    case 0:
      ExtraCounter += 1;
      PutCell(176, 16, 400, TARGET_BACKBUFFER, 1);
      PutCell(40, 64, 401, TARGET_BACKBUFFER, 1);
      if (ExtraCounter > 80) {
        ExtraPhase = 1;
        ExtraCounter = 0;
      }
      break;
    case 1: {
      ExtraCounter += 1;
      PutCell(176, 16, 400, TARGET_BACKBUFFER, 1);
      PutCell(40, 64, 401, TARGET_BACKBUFFER, 1);
      // Difficulty is held to 0..3 because it picks cell 420 + d and the strip at row d * 24 + 144
      // of slot 5.
      const int difficulty = Game ? std::clamp(Game->Difficulty, 0, 3) : 0;
      for (int p = 0; p < 2; ++p) {
        if (ExtraFlag[p] != 1 || !Game) continue;
        TallyPlayer(p, difficulty);
      }
      // Past 280 the counter gains two a frame, so from there phase 1 ends after 181 more frames.
      // Every exact counter value TallyPlayer waits for lies below 281, where it still steps by
      // one.
      if (ExtraCounter > 280) ExtraCounter += 1;
      // A held button jumps to the fade at once, even before the bonus is added at 200.
      if (ExtraCounter > 640 || AnyButtonHeld()) {
        ExtraCounter = 0;
        ExtraPhase = 100;
      }
      break;
    }
    case 100:
      if (ExtraCounter > 127) return ENDING_DONE;
      if (QormDD* screen = GetScreen()) screen->SetPaletteFade(ExtraCounter * 2, 0, 0, 0, 0, 255);
      ExtraCounter += 1;
      break;
    default:
      break;
  }
  Present(g_BltWait);
  return ENDING_EXTRA;
}

void CEndingScene::TallyPlayer(int p, int difficulty) {
  Player& player = Game->Players[p];
  const int x0 = 320 * p;
  const int counter = ExtraCounter;
  PutCell(x0 + 16, 120, 410 + p, TARGET_BACKBUFFER, 1);
  PutCell(x0 + 80, 120, 409, TARGET_BACKBUFFER, 1);
  DrawNumber(player.Score, x0 + 240, 144, 24);

  // Four misses already leave no miss bonus; the count is held small so the product cannot wrap.
  const std::int64_t misses = std::clamp(player.Misses, 0, 100);
  if (counter == 40) {
    // These are computed once, at 40. Difficulty 2 gives a clear bonus of 1,800,000. The miss
    // bonus is 900,000 for one miss, 700,000 for two and 400,000 for three.
    ClearBonus[p] = difficulty * 200000 + 1400000;
    MissBonus[p] = Clamp32(std::max<std::int64_t>(0, 1000000 - 50000 * misses * (misses + 1)));
    LargeItemBonus[p] = Clamp32(static_cast<std::int64_t>(player.LargeItems) * 5000);
    SmallItemBonus[p] = Clamp32(static_cast<std::int64_t>(player.SmallItems) * 500);
  }
  if (counter == 40 || counter == 60 || counter == 80) Play(50, 0);
  if (counter >= 41) {
    PutCell(x0 + 32, 176, 402, TARGET_BACKBUFFER, 1);
    PutCell(x0 + 192, 176, 420 + difficulty, TARGET_BACKBUFFER, 1);
    DrawNumber(ClearBonus[p], x0 + 256, 200, 24);
  }
  if (counter >= 61) {
    PutCell(x0 + 32, 240, 403, TARGET_BACKBUFFER, 1);
    // One digit shows the misses; nine stands for more.
    PutCell(x0 + 288, 240, 960 + static_cast<int>(std::min<std::int64_t>(misses, 9)), TARGET_BACKBUFFER, 1);
    DrawNumber(MissBonus[p], x0 + 256, 264, 24);
  }
  if (counter >= 81) {
    PutCell(x0 + 32, 296, 404, TARGET_BACKBUFFER, 1);
    PutCell(x0 + 72, 320, 405, TARGET_BACKBUFFER, 1);
    DrawNumber(player.LargeItems, x0 + 288, 320, 24);
    DrawNumber(LargeItemBonus[p], x0 + 256, 344, 24);
    PutCell(x0 + 72, 368, 406, TARGET_BACKBUFFER, 1);
    DrawNumber(player.SmallItems, x0 + 288, 368, 24);
    DrawNumber(SmallItemBonus[p], x0 + 256, 392, 24);
  }
  // From 161 the slot 5 strip for the difficulty is shown. On difficulty 2 or 3 the extra
  // difficulty is unlocked, and this only happens while a flagged player's tally runs.
  if (counter >= 161) {
    SetCell(1023, 0, difficulty * 24 + 144, 640, 24, 5);
    PutCell(0, 448, 1023, TARGET_BACKBUFFER, 1);
    if (difficulty > 1) g_ExtraUnlock = 1;
  }
  // The bonus is added once, at exactly 200. The four int32 values are summed in 64 bits, so the
  // total cannot wrap before AddScore.
  if (counter == 200) {
    AddScore(player,
             static_cast<std::int64_t>(ClearBonus[p]) + MissBonus[p] + LargeItemBonus[p] + SmallItemBonus[p]);
    Play(60, 0);
  }
}
