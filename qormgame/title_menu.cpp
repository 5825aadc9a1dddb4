// The title scene: the logo intro, the main menu with its idle count to the attract demo, the
// ship choice and the options page, drawn through the display list.
#include "qormgame/title_menu.h"

#include "platform/win/keys.h"
#include "qormgame/midi_stream_player.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"
#include "qormgame/title_tables.h"

namespace {

// 999 is set when the intro hands over and 1000 on return from the ship choice or the options
// page; the switch below handles both alike.
constexpr int kStateMenuFirst = 999;
constexpr int kStateMenu = 1000;
constexpr int kStateChoice = 1001;
constexpr int kStateOptions = 2000;
// Idle menu frames before the attract demo, and the frame after which the intro ends by itself.
constexpr int kDemoAfter = 1600;
constexpr int kIntroEnd = 270;

constexpr int kEffectMove = 9;
constexpr int kEffectConfirm = 10;
constexpr int kEffectIntro = 60;

// The spring of a bob offset: pulled back toward 0 by one a frame.
void Spring(std::int32_t& position, std::int32_t& speed) {
  // The speed is never damped, so the offset keeps swinging. From -8 at rest it runs -7, -5, -2,
  // 2, 5, 7, 8, 8, 7 and back, staying between -8 and 8.
  speed += position < 0 ? 1 : -1;
  position += speed;
}

}  // namespace

CTitleMenu::CTitleMenu() { Init(); }

// Frame nulls titleMusic after deleting it when leaving for play or demo, so this delete frees
// only a tune still held.
CTitleMenu::~CTitleMenu() { delete titleMusic; }

void CTitleMenu::ReadInput() { input.Poll(); }

void CTitleMenu::Init() {
  input.InitJoystick();
  if (win::GetAsyncKeyState(win::VK_HOME) & 0x8000) input.Calibrate();
  characterChoice = 0;
  ClearSprites();
  g_Render.backColor = 0;
  g_Render.bgEnabled = 0;
  g_Render.bgOff = 0;
  frameCounter = 0;
  dropCount = 0;
  // One start in 64 takes the strips from source rows 64..127 instead of 0..63.
  logoVariant = Rand() % 64 == 0 ? 1 : 0;
  for (int i = 0; i < kLogoStrips; ++i) {
    SetPattern(i, 0, i + 64 * logoVariant, kLogoWidth, 1, 1);
    // Even strips wait left of x 0 and odd ones right of x 640, so neighbouring strips swing in
    // from opposite sides: strip 0 starts at -192, strip 1 at 644 and strip 2 at -200.
    stripPosition[i] = i % 2 == 0 ? -(4 * i + 192) : 4 * i + 640;
    stripSpeed[i] = 0;
  }
  phase = 1;
  for (const PatternDef& d : kTitlePatterns)
    SetPattern(d.pattern, d.sourceX, d.sourceY, d.width, d.height, d.sheet);
  for (int k = 0; k < 4; ++k) {
    driftX[k] = kDriftStart[k][0];
    driftY[k] = kDriftStart[k][1];
  }
}

// Hides a slot where it stands.
namespace {
void Hide(CSpriteBoard& board, int slot) {
  board.SetSprite(slot, g_Slots[slot].x, g_Slots[slot].y, g_Slots[slot].pattern, 0);
}

}  // namespace

int CTitleMenu::Frame() {
  ReadInput();
  if (phase == 0) {
    Init();
    return SCENE_TITLE;
  }
  if (phase == 1) {
    if (++frameCounter == 40) PlaySoundEffect(kEffectIntro, 320);
    AnimateLogo();
    // The intro ends when button 1 reads 1 or at frame 271.
    if (input.button1 == 1 || frameCounter > kIntroEnd) {
      phase = 2;
      menuState = kStateMenuFirst;
      delete titleMusic;
      titleMusic = new CMidiStreamPlayer("vq-op1.mds");
      titleMusic->Play(1);
      g_Render.bgScroll = 0;
      ClearSprites();
      StopSoundEffect(kEffectIntro);
      // Strips 0..2 now serve as bob offsets. Strip 0 springs the cursor between -8 and 8, strip 1
      // ramps the logo between -33 and 33, and strip 2 springs the caption between -32 and 32.
      stripPosition[0] = -8;
      stripPosition[1] = -33;
      stripPosition[2] = -32;
      stripSpeed[0] = stripSpeed[1] = stripSpeed[2] = 0;
      menuCursor = 0;
    }
    return SCENE_TITLE;
  }

  // The menu.
  MoveClouds();
  g_Render.backColor = 60;
  SetSprite(50, 64, 48, 140, 1);
  std::int32_t& bob0 = stripPosition[0];
  std::int32_t& bob1 = stripPosition[1];
  std::int32_t& bob2 = stripPosition[2];
  if (bob1 < -32) stripSpeed[1] = 1;
  if (bob1 > 32) stripSpeed[1] = -1;
  bob1 += stripSpeed[1];
  Spring(bob2, stripSpeed[2]);
  if (menuState == kStateChoice) {
    SetSprite(30, 136, 120, 100, 0);
    SetSprite(40, 248, 152, 180, 0);
    SetSprite(42, 240, 32, 181, 0);
  } else {
    SetSprite(30, 128, 120 + bob1 / 4, 100, 1);
    SetSprite(40, 240, 152 + bob2 / 8, 180, 1);
    SetSprite(42, 224, 32, 181, 1);
  }

  switch (menuState) {
    case kStateMenuFirst:
    case kStateMenu:
      SetSprite(2, 256, 300, 98, 1);
      SetSprite(3, 256, 360, 99, 1);
      if (input.up == 1 || input.down == 1) {
        frameCounter = 0;
        menuCursor = 1 - menuCursor;
        PlaySoundEffect(kEffectMove, 320);
      }
      Spring(bob0, stripSpeed[0]);
      // The chosen item's slot is set again, with the bob added, over its still place set above;
      // with cursor 1, slot 3 is redrawn at y 360 plus bob0.
      SetSprite(2 + menuCursor, 256, 300 + 60 * menuCursor + bob0, 98 + menuCursor, 1);
      // frameCounter is not reset when the intro ends, so the first wait counts on from the
      // intro's last frame.
      if (++frameCounter > kDemoAfter) {
        delete titleMusic;
        titleMusic = nullptr;
        return SCENE_DEMO;
      }
      if (input.button1 == 1) {
        frameCounter = 0;
        PlaySoundEffect(kEffectConfirm, 320);
        if (menuCursor == 0) {
          characterChoice = 0;
          menuState = kStateChoice;
        } else {
          menuState = kStateOptions;
        }
      }
      break;
    case kStateChoice:
      // Slots 2 and 3 are set hidden every frame. The chosen one is then set again, visible, as
      // cursor pattern 150 at x 160 or 250.
      SetSprite(1, 230, 300, 101, 1);
      SetSprite(2, 240, 240, 102, 0);
      SetSprite(3, 352, 240, 103, 0);
      if (input.left == 1 || input.right == 1) {
        characterChoice = 1 - characterChoice;
        PlaySoundEffect(kEffectMove, 320);
      }
      Spring(bob0, stripSpeed[0]);
      SetSprite(2 + characterChoice, 160 + 90 * characterChoice, 200 + bob0, 150, 1);
      if (input.button2 == 1) {
        menuState = kStateMenu;
        Hide(*this, 1);
      }
      if (input.button1 == 1) {
        PlaySoundEffect(kEffectConfirm, 320);
        delete titleMusic;
        titleMusic = nullptr;
        return SCENE_PLAY;
      }
      break;
    case kStateOptions:
      OptionsFrame();
      break;
    default:
      break;
  }
  return SCENE_TITLE;
}

void CTitleMenu::AnimateLogo() {
  // At frame 180 each strip is put at y 208 + i, its logo row, with zero speed, and the fall
  // starts with one strip.
  if (frameCounter == 180) {
    for (int i = 0; i < kLogoStrips; ++i) {
      stripPosition[i] = 208 + i;
      stripSpeed[i] = 0;
    }
    dropCount = 1;
  }
  if (dropCount == 0) {
    // The strips swing in from both sides and settle on x 224.
    for (int i = 0; i < kLogoStrips; ++i) {
      // Each frame a strip gets a random push of 1 to 3 toward x 224, then keeps nine tenths of
      // its speed, cut toward zero: 3 becomes 2 and 1 becomes 0.
      if (stripPosition[i] < 224) stripSpeed[i] += 1 + Rand() % 3;
      if (stripPosition[i] > 224) stripSpeed[i] -= 1 + Rand() % 3;
      stripPosition[i] += stripSpeed[i];
      stripSpeed[i] = static_cast<std::int32_t>(stripSpeed[i] * 0.9);
      SetSprite(i, stripPosition[i], 208 + i, i, 1);
    }
  } else {
    // One more strip from the bottom falls each frame.
    for (int i = kLogoStrips - 1; i >= kLogoStrips - dropCount; --i) {
      stripSpeed[i] += 1;
      stripPosition[i] += stripSpeed[i];
      SetSprite(i, 224, stripPosition[i], i, 1);
    }
    if (dropCount < kLogoStrips) ++dropCount;
  }
}

void CTitleMenu::MoveClouds() {
  for (int k = 0; k < 4; ++k) {
    driftX[k] += 1;
    driftY[k] += 2;
    if (driftX[k] > 640) driftX[k] = -240;
    if (driftY[k] > 480) driftY[k] = -80;
    SetSprite(500 + k, driftX[k], driftY[k], 141, 1);
  }
}

void CTitleMenu::OptionsFrame() {
  for (int row = 0; row < 4; ++row) SetSprite(row, 256, kOptionLabelY[row], 107 + row, 1);
  SetSprite(4, 344, 260, 300 + controlMode, 1);
  // One icon more than lives is set, then the next loop hides slots 8 + lives to 15. So lives 3
  // leaves slots 8..10 shown and clears icons left by a larger earlier value.
  for (int k = 0; k <= lives; ++k) SetSprite(8 + k, 344 + 16 * k, 310, 161, 1);
  for (int k = lives; k <= 7; ++k) Hide(*this, 8 + k);
  SetSprite(6, 344, 360, 120 + level, 1);
  SetSprite(7, 344, 410, 112 - bgMode, 1);

  if (input.up == 1) {
    --optionsRow;
    PlaySoundEffect(kEffectMove, 320);
  }
  if (input.down == 1) {
    ++optionsRow;
    PlaySoundEffect(kEffectMove, 320);
  }
  // Up from row 0 gives -1, which the mask turns into 3; down from 3 gives 4, which becomes 0.
  optionsRow &= 3;
  Spring(stripPosition[0], stripSpeed[0]);
  SetSprite(16, 160, 260 + 50 * optionsRow + stripPosition[0], 150, 1);

  // Left lowers and right raises the value of the row, each wrapping round its range.
  for (int change : {input.left == 1 ? -1 : 0, input.right == 1 ? 1 : 0}) {
    if (change == 0) continue;
    PlaySoundEffect(kEffectMove, 320);
    switch (optionsRow) {
      case 0:
        controlMode += change;
        if (controlMode < 0) controlMode = 2;
        if (controlMode > 2) controlMode = 0;
        break;
      case 1:
        // Lowering lives from 0 wraps to 7; level wraps within 0..3 and background mode within
        // 0..1.
        lives = (lives + change) & 7;
        break;
      case 2:
        level = (level + change) & 3;
        break;
      default:
        bgMode = (bgMode + change) & 1;
        break;
    }
  }
  if (input.button1 == 1) {
    PlaySoundEffect(kEffectConfirm, 320);
    menuState = kStateMenu;
    for (int slot = 0; slot < 20; ++slot) Hide(*this, slot);
  }
}
