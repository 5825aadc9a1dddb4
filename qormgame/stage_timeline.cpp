// The stage flow of the play scene: the stage start (tune, background, timeline start), the
// per-frame stage step with the stage-clear clock, and the interpreter of timeline events.
#include "qormgame/stage_timeline.h"

#include "qormgame/game_math.h"
#include "qormgame/play_scene.h"
#include "qormgame/qormgame.h"
#include "qormgame/sound_effects.h"

namespace {

// Object slot of a boss's main body; the stage is cleared once it is empty.
constexpr int kBossSlot = 310;
// Frames the stage-clear clock counts to: stage 5, the other stages.
constexpr std::int32_t kClearClockLastStage = 240;
constexpr std::int32_t kClearClock = 210;

// Display slot of background sprite i is kBgDisplaySlot - i.
constexpr int kBgDisplaySlot = 984;

}  // namespace

void CPlayScene::StartStage(int stage) {
  DeleteTune();
  bossClock = 0;
  for (FormationSlot& f : formations) {
    f.code = 0;
    f.killed = 0;
    f.escaped = 0;
    f.bonus = 0;
    f.showing = 0;
  }
  StartFadeIn();
  StartStageBanner();
  noMiss = 1;
  timelineWait = 0;
  if (stage < 1 || stage > 5) return;

  // Settings shared by every stage, then each stage's own.
  scrollSpeed = 1;
  g_Render.bgEnabled = 1;
  g_Render.bgTop = 200;
  g_Render.bgDrop = 0;
  timelineIndex = kStageTimelineStart[stage - 1];
  DefinePatterns(kStageSpritePatterns[stage - 1]);
  switch (stage) {
    case 1:
      g_Render.backColor = 55;
      for (int i = 0; i < 3; ++i) {
        bgSprites[i].x = 640;
        bgSprites[i].y = Rand() % 280;
        bgSprites[i].dx = -((Rand() % 3) + i + 2);
      }
      PlayTune("stage1.mds");
      break;
    case 2:
      g_Render.backColor = 23;
      g_Render.bgDrop = 240;
      g_Render.bgScroll = 3452;
      for (int i = 0; i < 3; ++i) {
        bgSprites[i].x = 1540;
        bgSprites[i].y = Rand() % 280;
      }
      PlayTune("stage2.mds");
      break;
    case 3:
      g_Render.backColor = 44;
      g_Render.bgDrop = 240;
      g_Render.bgScroll = 0;
      for (int i = 0; i < 3; ++i) {
        bgSprites[i].x = 640;
        bgSprites[i].y = Rand() % 280;
        bgSprites[i].dx = 0;
      }
      PlayTune("stage3.mds");
      break;
    case 4:
    case 5:
      g_Render.backColor = 0;
      if (stage == 4) {
        for (BgSprite& s : bgSprites) {
          s.x = Rand() % 640;
          s.y = Rand() % 280;
          s.dx = -1;
        }
        PlayTune("stage4.mds");
      } else {
        scrollSpeed = 0;
        g_Render.bgTop = 16;
        g_Render.bgScroll = 0;
        for (BgSprite& s : bgSprites) {
          s.x = Rand() % 640;
          s.y = Rand() % 464;
          s.dx = -(Rand() % 8) - 1;
        }
        PlayTune("stage5.mds");
      }
      break;
  }
}

// Moves and shows the stage's background sprites.
void CPlayScene::UpdateBackgroundSprites() {
  switch (g_Qorm.currentStage) {
    case 1:
      for (int i = 0; i < 3; ++i) {
        BgSprite& s = bgSprites[i];
        SetSprite(kBgDisplaySlot - i, s.x, s.y, 720 + i, 1);
        s.x = WrapAdd(s.x, s.dx);
        if (s.x < -128) {
          s.x = 640;
          s.y = Rand() % 280;
          s.dx = -((Rand() % 3) + i + 2);
        }
      }
      break;
    case 2:
      SetSprite(kBgDisplaySlot, bgSprites[0].x / 4, 88, 722, 1);
      bgSprites[0].x = WrapSub(bgSprites[0].x, 1);
      break;
    case 4:
      for (int i = 0; i < BG_SPRITES; ++i) {
        BgSprite& s = bgSprites[i];
        SetSprite(kBgDisplaySlot - i, s.x, s.y, 720 + i, 1);
        s.x = WrapAdd(s.x, s.dx);
        if (s.x < -128) {
          s.x = 640;
          s.y = Rand() % 280;
          s.dx = -1;
        }
      }
      break;
    case 5:
      for (int i = 0; i < BG_SPRITES; ++i) {
        BgSprite& s = bgSprites[i];
        SetSprite(kBgDisplaySlot - i, s.x, s.y, 720 + i % 16, 1);
        s.x = WrapAdd(s.x, s.dx);
        if (s.x < -16) {
          s.x = 640;
          s.y = Rand() % 464;
          s.dx = -(Rand() % 8) - 1;
        }
      }
      // The background itself creeps one pixel every eight frames up to its end.
      g_Render.bgDrop = Mod(WrapAdd(g_Render.bgDrop, 1), 8);
      if (g_Render.bgDrop == 0 && g_Render.bgScroll < 639) ++g_Render.bgScroll;
      break;
    default:
      break;
  }
}

void CPlayScene::UpdateStage() {
  UpdateBackgroundSprites();
  if (playerState == SHIP_NAMEENTRY || playerState == SHIP_RANKING) return;

  // The stage-clear clock runs once the boss's main body is gone; the timeline waits meanwhile.
  if (bossClock != 0 && objects[kBossSlot].kind == 0 && playerState == SHIP_PLAY) {
    bossClock = WrapAdd(bossClock, 1);
    playerTimer = 2;
    const bool lastStage = g_Qorm.currentStage >= 5;
    if (bossClock >= (lastStage ? kClearClockLastStage : kClearClock)) {
      StartClearBanner();
      playerState = SHIP_STAGEEXIT;
      playerTimer = -64;
      exitSpeed = -32;
      PlaySoundEffect(lastStage ? 52 : 50, 320);
    }
    return;
  }

  // Timeline step: every entry whose delay has run fires, entries with delay 0 in the same frame.
  timelineWait = WrapAdd(timelineWait, 1);
  while (timelineIndex >= 0 && timelineIndex < TIMELINE_ENTRIES) {
    const TimelineEntry& e = g_Timeline[timelineIndex];
    if (e.code == TIMELINE_END || e.delay != timelineWait) break;
    SpawnFormation(e.code, e.param);
    ++timelineIndex;
    timelineWait = 0;
  }
  UpdateFormations();
}
