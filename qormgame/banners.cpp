// The STAGE n banner of a stage start and the CLEAR / STAGE n banner of a stage clear. The letters
// live in free object slots (kind 0, so the object loop leaves them alone), in pixels.
#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"

namespace {

// Letter n of the alphabet (A = 0) and digit d, as defined for the ranking table.
constexpr std::int32_t Letter(char c) { return 800 + (c - 'A'); }
constexpr std::int32_t kDigitPattern = 830;

constexpr int kStageLetters = 200;  // object slots of the STAGE n line
constexpr int kClearLetters = 210;  // object slots of the clear banner's STAGE n line
constexpr int kTopDisplay = 70;     // display slots of the first line
constexpr int kLowerDisplay = 80;   // display slots of the clear banner's STAGE n line

constexpr std::int32_t kStageX[6] = {224, 256, 288, 320, 352, 390};
constexpr std::int32_t kClearX[5] = {240, 272, 304, 336, 368};
constexpr std::int32_t kStageBannerFrames = 80;
constexpr std::int32_t kClearBannerFrames = 270;

// Shows count letters from object slot first in the display slots from display on.
void ShowLetters(CPlayScene& scene, int first, int count, int display) {
  for (int i = 0; i < count; ++i) {
    const GameObject& o = scene.objects[first + i];
    scene.SetSprite(display + i, o.x, o.y, o.p0, 1);
  }
}

// Hides the first line's six letters.
void HideTopLine(CPlayScene& scene) {
  for (int i = 0; i < 6; ++i) scene.SetSprite(kTopDisplay + i, 0, 0, 0, 0);
}

}  // namespace

// Writes the letters S T A G E and the stage digit into six object slots from first.
void CPlayScene::PlaceStageLetters(int first, std::int32_t y) {
  const std::int32_t patterns[6] = {Letter('S'), Letter('T'), Letter('A'),
                                    Letter('G'), Letter('E'), kDigitPattern + g_Qorm.currentStage};
  for (int i = 0; i < 6; ++i) {
    GameObject& o = objects[first + i];
    o.kind = 0;
    o.x = kStageX[i];
    o.y = y;
    o.p0 = patterns[i];
  }
}

void CPlayScene::StartStageBanner() {
  PlaceStageLetters(kStageLetters, 190);
  stageBannerTimer = kStageBannerFrames;
}

void CPlayScene::DrawStageBanner() {
  ShowLetters(*this, kStageLetters, 6, kTopDisplay);
  stageBannerTimer = WrapSub(stageBannerTimer, 1);
  if (stageBannerTimer == 0) HideTopLine(*this);
}

void CPlayScene::StartClearBanner() {
  constexpr std::int32_t clear[5] = {Letter('C'), Letter('L'), Letter('E'), Letter('A'), Letter('R')};
  for (int i = 0; i < 6; ++i) {
    GameObject& o = objects[kStageLetters + i];
    o.kind = 0;
    o.y = 224;
    o.dx = 0;
    o.dy = 0;
    if (i < 5) {
      o.x = kClearX[i];
      o.p0 = clear[i];
    }
  }
  PlaceStageLetters(kClearLetters, 190);
  for (int i = 0; i < 6; ++i) {
    objects[kClearLetters + i].dx = 0;
    objects[kClearLetters + i].dy = 0;
  }
  clearBannerTimer = kClearBannerFrames;
}

void CPlayScene::DrawClearBanner() {
  ShowLetters(*this, kStageLetters, 5, kTopDisplay);
  ShowLetters(*this, kClearLetters, 6, kLowerDisplay);
  clearBannerTimer = WrapSub(clearBannerTimer, 1);
  // Only the CLEAR line goes; the STAGE line stays through the fade-out.
  if (clearBannerTimer == 0) HideTopLine(*this);
}
