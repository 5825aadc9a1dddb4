// CGhostGame: set-up, the frame, the title and the play of wispo.
#include "minigames/wispo/ghost_game.h"

#include <cmath>
#include <cstdio>

#include "gamelib/wrap_math.h"
#include "minigames/wispo/ghost_shapes.h"

// Runs wispo's title and play: Frame polls input, clears the draw list, calls StepTitle or
// StepPlay by m_State and keeps the state it returns. In play, Throw spawns ghost effects,
// StepEffects moves them and raises m_Arrival at the catch zone, and the next StepPlay settles
// that flag through Arrive as a hit or a miss. Losing the last life starts a fall that leads back
// to the title. Only the constructor runs InitCounters, so the hi-score survives from game to
// game.
CGhostGame::CGhostGame(win::HWND window, int mode)
    : Rime256(Rime256Edition::Older, window, mode), CSoundPlayer(window, SoundPlayForm::Plain) {
  InitCounters();
  LoadPictures();
}

int CGhostGame::LoadPictures() {
  InitDIB("wspr.bmp", 1, 1);
  SetFont(kGhostFontLayer, kGhostFontX, kGhostFontY, kGhostFontCell, kGhostFontCell);
  SetupPalette(0);
  for (const GhostShape& s : kGhostShapes) ShapeSize(s.number, s.left, s.top, s.width, s.height, 1);
  return 1;
}

int CGhostGame::InitCounters() {
  m_State = GHOST_TITLE;
  m_Pose = POSE_IDLE;
  m_ThrowerCounter = 0;
  m_PoseTimer = 0;
  m_Score = m_HiScore = m_Combo = 0;
  m_TitleFrames = 0;
  m_Used.fill(false);
  m_ThrowTimer = m_Swing = m_Difficulty = 0;
  return 1;
}

int CGhostGame::ResetPlay() {
  m_Used.fill(false);
  m_ThrowTimer = m_Swing = m_Difficulty = m_Score = m_BestCombo = m_Combo = m_PoseTimer = 0;
  m_Lives = 4;
  m_Pose = POSE_IDLE;
  m_Phase = 0;
  m_Arrival = 0;
  return 1;
}

int CGhostGame::Frame() {
  // A screen that could not be set up is never drawn on.
  if (!IsInitialised()) return 0;
  m_Input.Poll();
  ClearDrawList();
  FillLayer(0, 0);
  if (m_State == GHOST_TITLE)
    m_State = StepTitle();
  else if (m_State == GHOST_PLAY)
    m_State = StepPlay();
  Flip(nullptr, 0);
  return 0;
}

int CGhostGame::StepTitle() {
  RequestDraw(PRIORITY_BACKGROUND, 0, 0, SHAPE_BACKGROUND, 0);
  RequestDraw(PRIORITY_TITLE_LOGO, 24, 40, SHAPE_TITLE_LOGO, kGhostSpriteFlags);
  FlushDrawList();
  PutString(80, 200, "VELK 1999");
  // A hold count of 1 is only the frame the button goes down, so a button still held from an
  // earlier press does not start play.
  if (m_Input.Hold(HOLD_BUTTON1, 0) == 1) {
    ResetPlay();
    Play(SOUND_MUSIC, 1);
    return GHOST_PLAY;
  }
  // Nothing resets m_TitleFrames after construction, so the title sound plays once per run, on the
  // fourth title frame.
  if (++m_TitleFrames == 4) Play(SOUND_TITLE, 0);
  return GHOST_TITLE;
}

// A ghost reached the character: whacked back during a swing, else a miss.
void CGhostGame::Arrive() {
  // A swing count below 1 covers both ready and recovering, so a ghost arriving during recovery is
  // a miss; setting m_Swing to 0 also cuts that recovery short.
  if (m_Swing < 1) {
    m_PoseTimer = 8;
    SpawnEffect(EFFECT_MISS, 80 * 1024, 160 * 1024, 0, 0, 0, SHAPE_MISS_FLASH);
    m_Swing = 0;
    m_Combo = 0;
    m_Pose = POSE_MISS;
    if (--m_Lives == 0) {
      Stop(SOUND_MUSIC);
      Play(SOUND_LAST_LIFE, 0);
      m_FallTimer = m_FallOffset = 0;
    } else {
      Play(SOUND_MISS, 0);
    }
  } else {
    ++m_Combo;
    // Points are (swing count left + 8) x combo x 100: a ghost met one frame after the press finds
    // m_Swing at 8, so a first hit gives 16 x 1 x 100 = 1600; AddHeld holds the score at
    // 2147483647 instead of wrapping.
    m_Score = AddHeld(m_Score, static_cast<std::int64_t>(m_Swing + 8) * m_Combo * 100);
    if (m_Score > m_HiScore) m_HiScore = m_Score;
    if (m_Combo > m_BestCombo) m_BestCombo = m_Combo;
    m_Pose = POSE_HIT;
    SpawnEffect(EFFECT_HIT, 100 * 1024, 140 * 1024, 0, 0, 0, SHAPE_HIT_FLASH);
    m_PoseTimer = 4;
    m_Swing = 0;
  }
}

// The thrower's rate swings in waves and rises with the difficulty.
void CGhostGame::Throw() {
  ++m_ThrowTimer;
  m_Phase = (m_Phase + 1) % 256;
  const int level = m_Difficulty / 10;
  // No throw until the timer passes the wave threshold: at level 0 that threshold is 66 frames at
  // phase 0, and the first throw comes at frame 63, where 34 + 32 cos(63 x 0.00714) is about 62.8.
  if ((34 - level) + (32 - level) * std::cos(m_Phase * 0.007142857142857143) >= m_ThrowTimer) return;
  if (m_Difficulty < 160) ++m_Difficulty;
  const int d = m_Difficulty;
  const int flight = m_Random.Rand() % (d / 3 + 4) - d / 4 + 64;
  // 196608 is 192 pixels in 1/1024 units, so the ghost goes from x 240 to about 48 in flight
  // frames; a gravity of twice vy/flight turns the upward speed into the same speed downward by
  // the end.
  const int vx = -196608 / flight;
  const int vy = -3767 - m_Random.Rand() % 3096;
  const int gravity = (vy / flight) * -2;
  const int shape = m_Random.Rand() % (d / 45 + 1) + SHAPE_GHOST;
  SpawnEffect(EFFECT_GHOST, 240 * 1024, 140 * 1024, vx, vy, gravity, shape);
  m_ThrowTimer = 0;
  m_ThrowerCounter = 12;
}

int CGhostGame::StepPlay() {
  RequestDraw(PRIORITY_THROWER, 144, 112, SHAPE_THROWER, kGhostSpriteFlags);
  if (m_ThrowerCounter > 0) --m_ThrowerCounter;
  RequestDraw(PRIORITY_CHARACTER, 208, 112, m_ThrowerCounter / 4 + SHAPE_ARM, kGhostSpriteFlags);
  RequestDraw(PRIORITY_BACKGROUND, 0, 0, SHAPE_BACKGROUND, 0);

  if (m_Lives == 0) {
    // During the fall no input, throws or effect movement are run; after n frames the drop is
    // n(n+1)/2 pixels, and play ends on frame 181 or on a fresh button press.
    ++m_FallTimer;
    m_FallOffset += m_FallTimer;
    m_Pose = POSE_MISS;
    RequestDraw(PRIORITY_CHARACTER, 16, 112 + m_FallOffset, SHAPE_FALLING, kGhostSpriteFlags);
    if (m_FallTimer == 60) Play(SOUND_GAME_OVER, 0);
    if (m_FallTimer > 180 || m_Input.Hold(HOLD_BUTTON1, 0) == 1) return GHOST_TITLE;
  } else {
    if (m_Arrival) Arrive();
    m_Arrival = 0;
    if (m_PoseTimer > 0 && --m_PoseTimer == 0) m_Pose = POSE_IDLE;
    // A press while ready sets 9, counted down to 8 in this same frame; a press during a swing or
    // a recovery forces the long recovery instead.
    if (m_Input.Hold(HOLD_RIGHT, 0) == 1) m_Swing = m_Swing == 0 ? 9 : -16;
    if (m_Swing > 0) {
      --m_Swing;
      if (m_Pose != POSE_MISS) m_Pose = POSE_SWING;
      if (m_Swing == 0) {
        m_Swing = -8;
        m_Pose = POSE_IDLE;
      }
    } else if (m_Swing < 0) {
      ++m_Swing;
    }
    Throw();
    RequestDraw(PRIORITY_CHARACTER, 16, 112, m_Pose + SHAPE_CHARACTER, kGhostSpriteFlags);
    for (int i = 0; i < m_Lives; ++i)
      RequestDraw(PRIORITY_CHARACTER, 16 + 16 * i, 200, SHAPE_LIFE + m_Phase % 2, kGhostSpriteFlags);
    StepEffects();
  }

  // Effects are drawn in both branches, so they stay on screen, frozen, during the fall.
  DrawEffects();
  FlushDrawList();
  char text[64];
  std::snprintf(text, sizeof(text), "SGORE %d", m_Score);
  PutString(8, 4, text);
  std::snprintf(text, sizeof(text), "HIGE %d", m_HiScore);
  PutString(8, 20, text);
  std::snprintf(text, sizeof(text), "KOMBO %d  MK %d", m_Combo, m_BestCombo);
  PutString(8, 36, text);
  return GHOST_PLAY;
}
