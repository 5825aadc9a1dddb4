// The ending: twelve pictures, each brought in as 28 strips sliding from the left one after
// another, held, slid out to the right; the tune loops throughout and button 1 cuts it short.
#include "qormgame/ending_show.h"

#include "qormgame/midi_stream_player.h"
#include "qormgame/qormgame.h"

namespace {

constexpr int kStrips = 28;
constexpr int kStripHeight = 12;
constexpr int kStripTop = 72;
constexpr int kPictureLeft = 64;
constexpr int kOffLeft = -527;
constexpr int kOffRight = 640;
constexpr int kHoldFrames = 192;
constexpr int kLastPicture = 11;
constexpr int kSkipFrames = 20;

}  // namespace

CEndingShow::CEndingShow() {}

CEndingShow::~CEndingShow() { delete endingMusic; }

void CEndingShow::Start() {
  skipCount = 0;
  ClearSprites();
  g_Render.backColor = 0;
  g_Render.bgEnabled = 0;
  // An ending cut short during a slide left its strips moving: each showing starts them still.
  for (std::int32_t& speed : stripSpeed) speed = 0;
  waitCounter = 0;
  phase = 0;
  pictureRequest = 1;
  pictureIndex = 0;
  delete endingMusic;
  endingMusic = new CMidiStreamPlayer("ending.mds");
  endingMusic->Play(1);
}

void CEndingShow::InitStrips() {
  for (int i = 0; i < kStrips; ++i) {
    SetPattern(i, 0, kStripHeight * i, 512, kStripHeight, 1);
    stripX[i] = kOffLeft;
  }
  firstMovingStrip = kStrips - 1;
  phase = 1;
}

// The strips from the first moving one down to the top accelerate until they reach the limit,
// where they stop; one more strip starts each frame. True once strip 0 stands at the limit.
namespace {
bool Slide(CEndingShow& e, int limit, int gain) {
  for (int i = e.firstMovingStrip; i < kStrips; ++i) {
    if (e.stripX[i] >= limit) {
      e.stripX[i] = limit;
      e.stripSpeed[i] = 0;
    } else {
      e.stripSpeed[i] += gain;
    }
  }
  if (e.firstMovingStrip > 0) --e.firstMovingStrip;
  return e.stripX[0] == limit;
}

}  // namespace

void CEndingShow::SlideIn() {
  if (Slide(*this, kPictureLeft, 2)) phase = 2;
}

void CEndingShow::ResetStrips() {
  for (std::int32_t& x : stripX) x = kPictureLeft;
  firstMovingStrip = kStrips - 1;
  phase = 4;
}

void CEndingShow::SlideOut() {
  if (Slide(*this, kOffRight, 13)) phase = 5;
}

int CEndingShow::Frame() {
  switch (phase) {
    case 0:
      InitStrips();
      waitCounter = 0;
      break;
    case 1:
      SlideIn();
      break;
    case 2:
      if (++waitCounter > kHoldFrames) phase = 3;
      break;
    case 3:
      ResetStrips();
      break;
    case 4:
      SlideOut();
      break;
    case 5:
      pictureRequest = 1;
      ++pictureIndex;
      phase = pictureIndex > kLastPicture ? 6 : 0;
      break;
    default:
      delete endingMusic;
      endingMusic = nullptr;
      return SCENE_TITLE;
  }
  for (int i = 0; i < kStrips; ++i) {
    stripX[i] += stripSpeed[i];
    SetSprite(i, stripX[i], kStripTop + kStripHeight * i, i, 1);
  }
  input.Poll();
  if (input.button1 != 0) ++skipCount;
  if (skipCount > kSkipFrames) phase = 6;
  return SCENE_ENDING;
}
