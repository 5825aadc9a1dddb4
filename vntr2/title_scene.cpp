// The title scene: set-up, the logo intro, the picture zoom, the menu over the star field, the
// decision fade and the drifting decorations of its pages.
#include "vntr2/title_scene.h"

#include <cmath>
#include <cstdlib>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "platform/win/keys.h"
#include "vntr2/title_helpers.h"
#include "vntr2/title_tables.h"
#include "vntr2/vntr2.h"

using title::Fade;
using title::Held;
using title::Pressed;
using title::PressedEither;

namespace {

// GetAsyncKeyState returns a signed short whose top bit means the key is down now. The cast to 16
// bits lets the test read bit 15 directly.
bool EscapeDown() {
  return (static_cast<std::uint16_t>(win::GetAsyncKeyState(win::VK_ESCAPE)) & 0x8000) != 0;
}

// There is one logo row per cell of the logo run. Row n is drawn one pixel tall at y 200 + n, and
// LogoX and LogoSpeed keep one entry per row.
constexpr int kLogoRows = kLogoRowCells.count;
constexpr int kStars = 128;
constexpr int kSparkles = 8;
// Logo positions and speeds use fixed point at 1024 units per pixel.
constexpr std::int32_t kPixel = 1024;

// Defines run.count consecutive cells starting at run.first. Each step moves the source by dx, dy
// and widens it by dwidth, while height and slot stay shared. With x 0, dx 16 and count 3, the
// sources sit at x 0, 16 and 32.
void DefineCells(CTitleScene& scene, const TitleCellRun& run) {
  for (int n = 0; n < run.count; ++n)
    scene.SetCell(run.first + n, run.x + run.dx * n, run.y + run.dy * n, run.width + run.dwidth * n,
                  run.height, run.slot);
}

}  // namespace

CTitleScene::CTitleScene() = default;

CTitleScene::CTitleScene(QormDD* screen) { Init(screen); }

CTitleScene::~CTitleScene() = default;

int CTitleScene::Init(QormDD* screen) {
  // The intro timeout flips DemoStage before the first demo, so starting at 1 makes that first
  // demo use stage 0.
  DemoStage = 1;
  Attach(screen);
  if (screen) {
    screen->LoadSlotFile(kTitleFontFile, TITLE_SLOT_FONT, 1, 1, 0, -1);
    screen->LoadSlotFile(kTitlePartsFile, TITLE_SLOT_PARTS, 0, 1, 0, 0);
    screen->LoadSlotFile(kTitlePictureFile, TITLE_SLOT_PICTURE, 0, 1, 0, 0);
    screen->LoadSlotFile(kTitleFramesFile, TITLE_SLOT_FRAMES, 0, 1, 0, 0);
  }
  for (const TitleCellRun& run : kTitleCells) DefineCells(*this, run);
  Lives = 2;
  Difficulty = 1;
  OptionsLastItem = OPTION_EFFECT;
  OptionsCursor = 0;
  KeyboardPlayer = 0;
  RankingPage = 0;
  EnterTitle();
  InitSparkles();
  // The score file has to be loaded before its hidden record is copied into the global credit
  // stock and unlock.
  Ranking.LoadScore();
  g_CreditStock = Ranking.Hidden.CreditStock;
  g_ExtraUnlock = Ranking.Hidden.ExtraUnlock;
  return 1;
}

int CTitleScene::EnterTitle() {
  if (QormDD* screen = GetScreen()) {
    screen->LoadSlotFile(kTitlePartsFile, TITLE_SLOT_PARTS, 1, 1, 128, 128);
    screen->LoadSlotFile(kTitlePictureFile, TITLE_SLOT_PICTURE, 0, 1, 0, 0);
    screen->LoadSlotFile(kTitleFontFile, TITLE_SLOT_FONT, 0, 1, 0, 0);
    screen->LoadSlotFile(kTitleFramesFile, TITLE_SLOT_FRAMES, 0, 1, 0, 0);
  }
  TitlePhase = TITLE_INTRO;
  for (int n = 0; n < kLogoRows; ++n) {
    // Even rows start 4n + 192 pixels left of the screen, odd rows at 4n + 640.
    LogoX[n] = ((n % 2 != 0 ? 8 * n + 832 : 0) - (4 * n + 192)) * kPixel;
    // Each row starts at rest; the intro's spring pulls it toward x 224. Row 1, for example,
    // starts at 644 pixels.
    LogoSpeed[n] = 0;
  }
  DefineCells(*this, kLogoRowCells);
  // The scene opens fully blended to white; the intro then lowers this level frame by frame.
  Clear();
  Fade(GetScreen(), 255, 255, 255, 255);
  MenuItem = 0;
  MenuScroll = 0;
  MenuScrollSpeed = 0;
  PhaseCounter = 0;
  if (g_pBgm) g_pBgm->Stop();
  return 1;
}

namespace {

// The title picture and the bottom strip, through the scratch cell.
void DrawTitlePicture(CTitleScene& scene) {
  // CELL_SCRATCH is redefined by each of these helpers and by the wipe. Each SetCell must
  // therefore be followed by its PutCell before the cell is set again.
  scene.SetCell(CELL_SCRATCH, kTitlePicture.x, kTitlePicture.y, kTitlePicture.width, kTitlePicture.height,
                TITLE_SLOT_PICTURE);
  scene.PutCell(TITLE_PICTURE_X, TITLE_PICTURE_Y, CELL_SCRATCH, TARGET_BACKBUFFER, 1);
}
void DrawBottomStrip(CTitleScene& scene) {
  scene.SetCell(CELL_SCRATCH, kBottomStrip.x, kBottomStrip.y, kBottomStrip.width, kBottomStrip.height,
                TITLE_SLOT_PICTURE);
  scene.PutCell(BOTTOM_STRIP_X, BOTTOM_STRIP_Y, CELL_SCRATCH, TARGET_BACKBUFFER, 1);
}

}  // namespace

// Returns STATE_TITLE after drawing and presenting. A phase that returns another state skips
// DrawListRestore and the final Present, so it presents on its own first.
int CTitleScene::Frame() {
  if (g_pInput) g_pInput->Poll();
  Clear();
  QormDD* screen = GetScreen();

  switch (TitlePhase) {
    case TITLE_INTRO: {
      if (EscapeDown()) return STATE_EXIT;
      SetFillColor(FILL_INTRO);
      // PhaseCounter is 30 here before the increment, so the jingle starts on the frame where c
      // becomes 31.
      if (PhaseCounter == 30) Play(SOUND_JINGLE, 0);
      const int c = ++PhaseCounter;
      // The white fade runs from level 253 at c = 1 down to 1 at c = 127. From c = 174 to 300 the
      // screen darkens toward black, from level 2 up to 254.
      if (c < 128) Fade(screen, 255 - 2 * c, 255, 255, 255);
      if (c > 173) Fade(screen, 2 * c - 346, 0, 0, 0);
      for (int n = 0; n < kLogoRows; ++n) {
        // Rows left of 224 pixels are pushed right by 1024 to 4099 units, and rows at 225 or
        // beyond are pushed left. Inside that band, a speed under one pixel stops the row. The
        // damping by 0.68 each frame settles the rows like a spring.
        if (LogoX[n] < 224 * kPixel) {
          LogoSpeed[n] += 1024 + Rand() % 3076;
        } else if (LogoX[n] >= 225 * kPixel) {
          LogoSpeed[n] -= 1024 + Rand() % 3076;
        } else if (std::abs(LogoSpeed[n]) < 1024) {
          LogoSpeed[n] = 0;
        }
        LogoX[n] += LogoSpeed[n];
        LogoSpeed[n] = static_cast<std::int32_t>(LogoSpeed[n] * 0.68);
        PutCell(LogoX[n] / kPixel, 200 + n, CELL_LOGO_ROW + n, TARGET_BACKBUFFER, 0);
      }
      // After 300 intro frames with no press, the scene goes to the picture wipe instead of the
      // menu.
      if (c == 300) {
        DemoStage = DemoStage == 1 ? 0 : 1;
        InitStars();
        Stop(SOUND_JINGLE);
        TitlePhase = TITLE_WIPE;
        PhaseCounter = 16;
        SetFillColor(0);
        Clear();
        Fade(screen, 255, 255, 255, 255);
      } else if (Pressed(HOLD_BUTTON1, 0) || Held(HOLD_BUTTON1, 1)) {
        SetFillColor(FILL_MENU);
        InitStars();
        Stop(SOUND_JINGLE);
        TitlePhase = TITLE_MENU;
        PhaseCounter = 79;
      }
      break;
    }

    case TITLE_WIPE: {
      if (EscapeDown()) return STATE_EXIT;
      // Starting from 16, c is 32 on the first wipe frame. At that point line j samples only j/32
      // rows away from row 240, so the picture appears strongly zoomed in. The wipe reaches 1:1 at
      // c = 1024, after 63 frames, when the fade level also reaches 0.
      PhaseCounter += 16;
      const int c = PhaseCounter;
      for (int j = -240; j < 240; ++j) {
        // Line j shows picture row 240 + j x c / 1024, held to the picture's 400 rows.
        std::int64_t s = 240 * kPixel + static_cast<std::int64_t>(j) * c;
        if (s < 0) s = 0;
        if (s > 400 * kPixel) s = 400 * kPixel;
        SetCell(CELL_SCRATCH, 0, static_cast<int>(s / kPixel), 496, 1, TITLE_SLOT_PICTURE);
        PutCell(TITLE_PICTURE_X, 240 + j, CELL_SCRATCH, TARGET_BACKBUFFER, 0);
      }
      Fade(screen, 256 - c / 4, 128, 192, 255);
      if (c >= 1024 || PressedEither(HOLD_BUTTON1)) {
        SetFillColor(FILL_MENU);
        InitStars();
        TitlePhase = TITLE_MENU;
        // A timeout enters the menu at counter 0 to get the white flash-in. A press uses 79 to
        // show the menu at once.
        PhaseCounter = c >= 1024 ? 0 : 79;
      }
      break;
    }

    case TITLE_MENU: {
      if (EscapeDown()) return STATE_EXIT;
      const int c = ++PhaseCounter;
      SetFillColor(FILL_MENU);
      Clear();
      MoveStars();
      // The idle menu hands over to the attract demo. Entering at counter 79 leaves 241 drawn
      // frames before c reaches 321.
      if (c > 320) {
        SetFillColor(0);
        Clear();
        Present(1);
        return STATE_DEMO;
      }
      DrawTitlePicture(*this);
      // During c = 1 to 15 the blend rises toward white from 76 to 244, and only the picture is
      // drawn. Then 320 − 4c lowers it from 256 at c = 16 to 0 at c = 80.
      if (c < 16) {
        Fade(screen, 12 * c + 64, 255, 255, 255);
        break;
      }
      if (c <= 80) Fade(screen, 320 - 4 * c, 255, 255, 255);
      DrawBottomStrip(*this);
      if (MenuScrollSpeed == 0 && PressedEither(HOLD_UP)) {
        Play(SOUND_CURSOR, 0);
        // The selection wraps at both ends. Setting the counter to 79 restarts the idle timeout.
        MenuItem = MenuItem - 1 < 0 ? MENU_ITEMS - 1 : MenuItem - 1;
        MenuScrollSpeed = -8;
        PhaseCounter = 79;
      }
      // Down counts only while the strip still rests, so an up and a down on the same frame (one
      // from each player) cannot leave the label showing another item than the one selected.
      if (MenuScrollSpeed == 0 && PressedEither(HOLD_DOWN)) {
        Play(SOUND_CURSOR, 0);
        MenuItem = MenuItem + 1 >= MENU_ITEMS ? 0 : MenuItem + 1;
        MenuScrollSpeed = 8;
        PhaseCounter = 79;
      }
      MenuScroll += MenuScrollSpeed;
      // The strip stops once the scroll lands on an item boundary. The wrap runs after that test,
      // so a step of −8 from 0 becomes MENU_STRIP_HEIGHT − 8.
      if (MenuScroll % MENU_ITEM_HEIGHT == 0) MenuScrollSpeed = 0;
      MenuScroll = (MenuScroll + MENU_STRIP_HEIGHT) % MENU_STRIP_HEIGHT;
      SetCell(CELL_MENU_LABEL, MENU_LABEL_SOURCE_X, MenuScroll, 160, MENU_ITEM_HEIGHT, TITLE_SLOT_PARTS);
      PutCell(MENU_LABEL_X, MENU_LABEL_Y, CELL_MENU_LABEL, TARGET_BACKBUFFER, 1);
      // Only fresh presses decide. When both players press on the same frame, player 0 wins.
      if (Pressed(HOLD_BUTTON1, 0)) {
        Play(SOUND_DECIDE, 0);
        PhaseCounter = 0;
        TitlePhase = TITLE_DECIDE;
        StartPlayer = 0;
      } else if (Pressed(HOLD_BUTTON1, 1)) {
        Play(SOUND_DECIDE, 0);
        PhaseCounter = 0;
        TitlePhase = TITLE_DECIDE;
        StartPlayer = 1;
      }
      break;
    }

    case TITLE_DECIDE: {
      Clear();
      MoveStars();
      // The fade goes to black from level 0 to 256 over 33 frames. Then the chosen item is acted
      // on, with the fade reset to 0.
      Fade(screen, 8 * PhaseCounter, 0, 0, 0);
      PhaseCounter += 1;
      if (PhaseCounter > 32) {
        SetFillColor(FILL_MENU);
        Clear();
        Present(1);
        Fade(screen, 0, 0, 0, 0);
        switch (MenuItem) {
          case 0:
            // The phase is left at intro, so the next return to the title begins there.
            TitlePhase = TITLE_INTRO;
            return STATE_PLAY;
          case 1:
            TitlePhase = TITLE_OPTIONS;
            OptionsCursor = 0;
            break;
          case 2:
            TitlePhase = TITLE_RANKING;
            OptionsCursor = 0;
            break;
          case 3:
            return STATE_EXIT;
          default:
            TitlePhase = TITLE_MENU;
            break;
        }
      }
      DrawTitlePicture(*this);
      DrawBottomStrip(*this);
      // The chosen menu label blinks by being drawn on even counts only.
      if (PhaseCounter % 2 == 0) PutCell(MENU_LABEL_X, MENU_LABEL_Y, CELL_MENU_LABEL, TARGET_BACKBUFFER, 1);
      break;
    }

    case TITLE_NAMEENTRY:
      Clear();
      // Any result other than 1 ends the entry and restarts the intro.
      if (NameEntry() != 1) {
        TitlePhase = TITLE_INTRO;
        EnterTitle();
      }
      break;

    case TITLE_RANKING:
    case TITLE_OPTIONS:
      // A zero result leaves the page and returns to the menu with item 0 at rest.
      if ((TitlePhase == TITLE_RANKING ? ShowRanking() : Options()) == 0) {
        MenuScrollSpeed = 0;
        MenuScroll = 0;
        MenuItem = 0;
        TitlePhase = TITLE_MENU;
      }
      break;

    default:
      break;
  }

  DrawListRestore();
  Present(g_BltWait);
  return STATE_TITLE;
}

void CTitleScene::InitStars() {
  for (int n = 0; n < kStars; ++n) {
    StarDistance[n] = 0;
    // Speeds range from 2048 to 4095. The angles run from 0 to about 6.28 radians, which covers
    // the full circle.
    StarSpeed[n] = Rand() % 2048 + 2048;
    StarAngle[n] = (Rand() % 20000) * 0.000314;
  }
}

void CTitleScene::MoveStars() {
  for (int n = 0; n < kStars; ++n) {
    StarDistance[n] += StarSpeed[n];
    // The radius grows with the square of the distance, and the angle grows with the distance, so
    // stars spiral outward. A star at speed 2048 reaches radius 320 after about 286 frames. The
    // cell index r / 45 stays within 0 to 7.
    double r = StarDistance[n] / 32768.0;
    r *= r;
    const double a = StarDistance[n] / 320000.0 + StarAngle[n];
    if (r >= 320) {
      // Back to the centre: drawn there this frame, then out again.
      StarDistance[n] = 0;
      r = 0;
    }
    PutCell(static_cast<int>(std::cos(a) * r + 320), static_cast<int>(std::sin(a) * r + 240),
            CELL_STAR + static_cast<int>(r / 45), TARGET_BACKBUFFER, 1);
  }
}

void CTitleScene::InitSparkles() {
  for (int n = 0; n < kSparkles; ++n) {
    SparkleX[n] = 2700 * n;
    SparkleY[n] = 300 * n;
  }
}

void CTitleScene::DrawSparkles() {
  const int cell = TitlePhase == TITLE_OPTIONS   ? CELL_SPARKLE_OPTIONS
                   : TitlePhase == TITLE_RANKING ? CELL_SPARKLE_RANKING
                                                 : CELL_SPARKLE_NAMEENTRY;
  for (int n = 0; n < kSparkles; ++n) {
    // The stored values are four times the pixel position. Sparkles drift 0.75 pixel right and 2.5
    // pixels up per frame, wrapping within x −240 to 659 and y −64 to 535.
    SparkleX[n] = (SparkleX[n] + 3) % 3600;
    SparkleY[n] = (SparkleY[n] - 10 + 2400) % 2400;
    PutCell(SparkleX[n] / 4 - 240, SparkleY[n] / 4 - 64, cell, TARGET_BACKBUFFER, 1);
  }
}

int CTitleScene::DrawName(int x, int y, const char* text, int max) {
  // Drawing stops at max characters or at the first zero byte, with 24 pixels per place. The
  // result is always 1.
  for (int i = 0; i < max && text[i] != 0; ++i) {
    // Only characters the font has are drawn; any other byte leaves its place empty.
    const int code = static_cast<unsigned char>(text[i]);
    if (code >= TEXT_FIRST_CODE && code <= TEXT_LAST_CODE)
      PutCell(x + 24 * i, y, CELL_TEXT + code, TARGET_BACKBUFFER, 1);
  }
  return 1;
}
