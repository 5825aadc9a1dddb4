// rollomon's game object: one frame of the panels, the face and the pile, then the step of the
// current state; the conveyor, the hand, scoring and the bonuses.
#include "minigames/rollomon/catch_game.h"

#include <cstdlib>

#include "gamelib/dib.h"
#include "minigames/rollomon/rollomon_tables.h"
#include "platform/win/keys.h"

using namespace rollomon;

namespace {

// Positions are fixed point, with 1024 units per pixel.
constexpr std::int32_t kSpawnX = 116736;         // 114 pixels
constexpr std::int32_t kConveyorEnd = 524288;    // 512 pixels
// 1 << 20 is 1024 pixels.
constexpr std::int32_t kConveyorXCap = 1 << 20;  // past the end and past every hand: x stops here
constexpr std::int32_t kGrabReach = 28672;       // 28 pixels
// Escape's hold count stops here, so holding Escape never overflows it.
constexpr int kEscapeCap = 30000;
constexpr int kKeyed = 1;
constexpr int kOpaque = 0;
constexpr int kCentred = SPRITE_ANCHOR_CENTRE_X | SPRITE_ANCHOR_CENTRE_Y;

bool KeyHeld(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

}  // namespace

// The sound player of this game owns its DirectSound object at the normal cooperative level.
CCatchGame::CCatchGame(QormDD* screen) : CSoundPlayer(SoundPlayForm::OwnDevice) {
  // The screen is attached before Init, which loads slot resources through GetScreen.
  Attach(screen);
  Init();
  input = new CSimpleInput(SimpleInputForm::Rollomon);
}

// Puts the game on the title with every counter cleared, the high score included. The cells are
// defined here, so Init has to run before any PutCell.
int CCatchGame::Init() {
  QormDD* screen = GetScreen();
  screen->LoadSlotResource(BITMAP_SHEET, SLOT_SHEET, 1, 0);
  screen->LoadSlotResource(BITMAP_FIELD, SLOT_FIELD, 1, 0);
  for (const CellDef& c : rollomon::kCells) SetCell(c.cell, c.x, c.y, c.width, c.height, c.slot);
  state = STATE_TITLE;
  score = 0;
  hiScore = 0;
  level = 0;
  caught = 0;
  spawnAccumulator = 0;
  face = FACE_CALM;
  handPosition = 0;
  nextRecord = 0;
  pile = {};
  history = {};
  bonus = 0;
  bonusTimer = 0;
  SetFillColor(0);
  return 1;
}

int CCatchGame::DrawBackground() {
  SetClipRect(0, 0, 640, 480);
  Clear();
  PutCell(160, 0, CELL_FIELD, TARGET_BACKBUFFER, kOpaque);
  PutCell(0, 0, CELL_LEFT_PANEL, TARGET_BACKBUFFER, kOpaque);
  PutCell(480, 0, CELL_RIGHT_PANEL, TARGET_BACKBUFFER, kOpaque);
  return 1;
}

// The field picture changes every five levels: levels 1 to 4 use entry 0 and levels 5 to 9 use
// entry 1. Setting fieldRedraw makes Frame redraw the whole background after the next Present.
int CCatchGame::LoadLevelPicture() {
  QormDD* screen = GetScreen();
  const char* name = kLevelPictures[static_cast<std::size_t>(level / 5)];
  // A picture cut short would load with blank rows: it falls back like a missing one.
  if (!hako::dib::IsCompletePictureFile(name, screen->GetOptions().fileTypeWord) ||
      screen->LoadSlotFile(name, SLOT_FIELD, 1, 0) != 1)
    screen->LoadSlotResource(BITMAP_FIELD, SLOT_FIELD, 1, 0);
  SetClipRect(160, 0, 480, 480);
  PutCell(160, 0, CELL_FIELD, TARGET_BACKBUFFER, kOpaque);
  fieldRedraw = 1;
  return 1;
}

void CCatchGame::AddScore(std::int32_t points) {
  // Comparing against kScoreCap - points means score + points is never formed when it would pass
  // the cap. With the score 5 below the cap, adding 10 gives exactly the cap.
  score = score > kScoreCap - points ? kScoreCap : score + points;
}

void CCatchGame::DrawFace() {
  int cell = face;
  if (face == FACE_HAPPY) {
    --faceTimer;
    // While happy, the face blinks: in each 16 frames, 9 show the happy cell.
    cell = faceTimer % 16 < 9 ? FACE_HAPPY : FACE_CALM;
    // The happy face ends once faceTimer drops below 0, which from 60 takes 61 frames.
    if (faceTimer < 0) face = FACE_CALM;
  } else if (face == FACE_DIZZY) {
    --faceTimer;
    // When dizziness ends, the hand's left, right and button counters are zeroed. MoveCatcher acts
    // only on a counter equal to 1.
    if (faceTimer < 0) {
      input->left = 0;
      input->right = 0;
      input->button1 = 0;
      face = FACE_CALM;
    }
  }
  PutCell(528, 32, cell, TARGET_BACKBUFFER, kOpaque);
}

void CCatchGame::DrawPile() {
  SetClipRect(528, 224, 576, 464);
  Clear();
  // Slot 0 is drawn lowest, at y 416, and each slot above it 36 pixels higher. Values up to 100
  // are kinds or empty (0), drawn from CELL_PIECE_BASE. Values above 100 were marked by
  // MarkPileSlot and show on 4 of every 8 bonusTimer frames.
  for (int i = 0; i < kPileSlots; ++i) {
    const int value = pile[static_cast<std::size_t>(i)];
    if (value <= 100)
      PutCell(528, 416 - 36 * i, value + CELL_PIECE_BASE, TARGET_BACKBUFFER, kKeyed);
    else if (bonusTimer % 8 < 4)
      PutCell(528, 416 - 36 * i, value, TARGET_BACKBUFFER, kKeyed);
  }
}

// Panels, face and pile are drawn and input is polled before the state step. The background is
// redrawn only after Present, and only when a step set fieldRedraw.
int CCatchGame::Frame() {
  if (score > kScoreCap) score = kScoreCap;
  if (score > hiScore) hiScore = score;
  SetClipRect(0, 0, 640, 480);
  DrawNumber(score, 112, 32, 12);
  DrawNumber(hiScore, 112, 80, 12);
  DrawNumber(level, 112, 128, 12);
  DrawNumber(caught, 112, 160, 12);
  DrawFace();
  DrawPile();
  input->Poll();
  SetClipRect(512, 176, 624, 192);
  Clear();
  if (bonusTimer > 0) DrawNumber(bonus, 608, 176, 12);
  // Counts consecutive frames with Escape down. Pause and resume test for 1, so one press toggles
  // once however long it is held.
  escapeCounter = KeyHeld(win::VK_ESCAPE) ? (escapeCounter < kEscapeCap ? escapeCounter + 1 : kEscapeCap) : 0;
  switch (state) {
    case STATE_TITLE:
      TitleStep();
      break;
    case STATE_PLAY:
      PlayStep();
      break;
    case STATE_GAME_OVER:
      GameOverStep();
      break;
    case STATE_PAUSE:
      PauseStep();
      break;
    default:
      break;
  }
  Present();
  if (fieldRedraw > 0) {
    fieldRedraw = 0;
    DrawBackground();
  }
  return 1;
}

void CCatchGame::TitleStep() {
  SetClipRect(160, 0, 480, 480);
  PutCell(160, 96, CELL_TITLE, TARGET_BACKBUFFER, kKeyed);
  PutCell(232, 320, CELL_START_PROMPT, TARGET_BACKBUFFER, kKeyed);
  face = FACE_CALM;
  // Rand is called on every title frame, so the piece sequence depends on how long the title stays
  // up.
  random.Rand();
  if (input->button1 == 1) StartGame();
}

void CCatchGame::StartGame() {
  state = STATE_PLAY;
  level = 1;
  score = 0;
  caught = 0;
  pileCount = 0;
  slowDown = 0;
  bonus = 0;
  bonusTimer = 0;
  pile = {};
  history = {};
  conveyor = {};
  LoadLevelPicture();
  DrawBackground();
  Stop(SOUND_TITLE_MUSIC);
  Play(SOUND_PLAY_MUSIC, 1);
}

void CCatchGame::GameOverStep() {
  SetClipRect(160, 160, 480, 320);
  PutCell(240, 200, CELL_GAME_OVER, TARGET_BACKBUFFER, kOpaque);
  face = FACE_GAME_OVER;
  // Only "below 1" is ever asked of the counter here, so it stops at 0 instead of falling forever.
  if (slowDown > 0) --slowDown;
  // Game over sets slowDown to 120, so the button is ignored until it has counted down to 0.
  if (input->button1 == 1 && slowDown < 1) {
    Play(SOUND_TITLE_MUSIC, 1);
    state = STATE_TITLE;
    GetScreen()->LoadSlotResource(BITMAP_FIELD, SLOT_FIELD, 1, 0);
    DrawBackground();
    fieldRedraw = 1;
  }
}

void CCatchGame::PauseStep() {
  SetClipRect(160, 320, 480, 480);
  PutCell(240, 360, CELL_PAUSE, TARGET_BACKBUFFER, kOpaque);
  if (escapeCounter == 1) state = STATE_PLAY;
}

void CCatchGame::PlayStep() {
  SetClipRect(160, 320, 480, 480);
  if (escapeCounter == 1) state = STATE_PAUSE;
  // Level 1 gives (0 + 6) x 1 + 128 = 134, and level 12 gives (1 + 6) x 12 + 128 = 212.
  baseSpeed = ((level - 1) % 10 + 6) * level + 128;
  // A slowDown above 8 makes this negative, and it is clamped to 0 below. After a catch (slowDown
  // 12), the belt stands still while slowDown is still 8 or more.
  speed = (8 - slowDown) * baseSpeed;
  if (speed < 0) speed = 0;
  if (slowDown > 0) --slowDown;
  PutCell(160, 320, CELL_FIELD_LOWER, TARGET_BACKBUFFER, kOpaque);
  // While a bonus is showing, the hand, pieces and belt freeze. The bonus is banked on the frame
  // bonusTimer reaches 0.
  if (bonusTimer == 0) {
    MoveCatcher();
    // 81920 is 80 pixels, the width of the belt cell, so the scroll wraps once per cell. The
    // roller switches picture at the half-way point of its 12800 cycle.
    beltOffset = (beltOffset + speed) % 81920;
    rollerOffset = (rollerOffset + speed) % 12800;
  } else if (--bonusTimer == 0) {
    BankBonus();
  }
  DrawConveyorSurface();
  DrawListRestore();
}

void CCatchGame::DrawConveyorSurface() {
  // The belt scrolls by moving the source rectangle of its cells each frame, not where they are
  // put.
  SetCell(CELL_BELT, 240 - beltOffset / 1024, 240, 80, 32, SLOT_SHEET);
  SetCell(CELL_BELT_EDGE, 240 - beltOffset / 1024, 304, 80, 8, SLOT_SHEET);
  for (int x = 160; x <= 400; x += 80) {
    PutCell(x, 384, CELL_BELT, TARGET_BACKBUFFER, kOpaque);
    PutCell(x, 448, CELL_BELT_EDGE, TARGET_BACKBUFFER, kOpaque);
  }
  SetCell(CELL_ROLLER, rollerOffset <= 6400 ? 192 : 160, 272, 32, 32, SLOT_SHEET);
  for (int x = 160; x <= 448; x += 32) PutCell(x, 416, CELL_ROLLER, TARGET_BACKBUFFER, kOpaque);
  // The newest caught kind is drawn at x 320, and each older one 32 pixels further left.
  for (int i = 0; i < kHistory; ++i)
    PutCell(320 - 32 * i, 432, history[static_cast<std::size_t>(i)] + CELL_PIECE_BASE, TARGET_BACKBUFFER,
            kKeyed);
}

int CCatchGame::MoveCatcher() {
  const bool dizzy = face == FACE_DIZZY;
  // The hand steps one position per press, between 0 and 4. It does not move while grabbing or
  // dizzy.
  if (!grab && !dizzy) {
    if (input->left == 1 && handPosition > 0) --handPosition;
    if (input->right == 1 && handPosition < 4) ++handPosition;
  }
  // A grab starts on a press and lasts while the button is held. MovePieces also ends it when a
  // record is within reach.
  if (input->button1 == 1 && !dizzy) grab = 1;
  if (input->button1 == 0) grab = 0;
  // Positions 0 to 4 put the hand at 192 to 448 pixels, in fixed point.
  handX = (handPosition + 3) * 64 * 1024;
  handY = (grab ? 384 : 352) * 1024;
  int drawnX = handX / 1024;
  if (dizzy) drawnX += random.Rand() % 16 - 7;
  SetSprite(ENTRY_HAND, drawnX, handY / 1024, dizzy ? CELL_HAND_DIZZY : CELL_HAND, 1, kCentred);
  SpawnPiece();
  MovePieces();
  return 1;
}

int CCatchGame::SpawnPiece() {
  spawnAccumulator += speed;
  // The excess is dropped, not carried. At level 1, speed is 8 x 134 = 1072, so it takes 62 frames
  // to pass 65536, since 61 frames reach only 65392.
  if (spawnAccumulator > 65536) {
    spawnAccumulator = 0;
    ConveyorRecord& r = conveyor[static_cast<std::size_t>(nextRecord)];
    r.x = kSpawnX;
    r.kind = kPieceKinds[static_cast<std::size_t>(random.Rand() % 28)];
    // Records form a ring, and a new piece takes the oldest record whatever it holds.
    nextRecord = (nextRecord + 1) % kConveyorRecords;
  }
  return 1;
}

void CCatchGame::PushOntoPile(int kind) {
  // The lowest free slot; a slot marked for removal counts as free, so a piece arriving while a
  // bonus is pending never covers an unmarked one.
  for (int& slot : pile)
    if (slot == 0 || slot > 100) {
      slot = kind;
      ++pileCount;
      return;
    }
}

int CCatchGame::MovePieces() {
  for (int n = 0; n < kConveyorRecords; ++n) {
    ConveyorRecord& r = conveyor[static_cast<std::size_t>(n)];
    // x stops at kConveyorXCap, so records moved every frame never overflow.
    r.x = r.x > kConveyorXCap - speed ? kConveyorXCap : r.x + speed;
    if (r.kind == 0)
      SetSprite(ENTRY_CONVEYOR + n, r.x / 1024, 384, CELL_PIECE_BASE, 0, kCentred);
    else
      SetSprite(ENTRY_CONVEYOR + n, r.x / 1024, 384, r.kind + CELL_PIECE_BASE, 1, kCentred);
    // A piece past the end counts only once, since its kind is then set to 0. Kinds 1 to 6 go on
    // the pile, or end the game when the pile is full. Kinds 7 and up score 10 points.
    if (r.x > kConveyorEnd) {
      if (r.kind >= 1 && r.kind <= 6) {
        if (pileCount < kPileSlots) {
          PushOntoPile(r.kind);
        } else {
          Stop(SOUND_PLAY_MUSIC);
          Stop(SOUND_CATCH);
          Stop(SOUND_JUNK);
          Play(SOUND_GAME_OVER, 0);
          slowDown = 120;
          state = STATE_GAME_OVER;
        }
      } else if (r.kind >= 7) {
        AddScore(10);
      }
      r.kind = 0;
    }
    // Any record within 28 pixels of the hand ends the grab. Only kinds 1 to 6 and kinds 7 and up
    // then have an effect.
    if (std::abs(r.x - handX) < kGrabReach && grab) {
      grab = 0;
      if (r.kind >= 1 && r.kind <= 6) {
        slowDown = 12;
        Play(SOUND_CATCH, 0);
        face = FACE_HAPPY;
        faceTimer = 60;
        // Points grow with the kind, the level band of five, and how far left the hand is. Kind 6
        // at position 0 on level 1 gives 5 x 1 x 6 x 10 = 300.
        AddScore((5 - handPosition) * ((level - 1) / 5 + 1) * r.kind * 10);
        if (caught < INT32_MAX) ++caught;
        // The history shifts toward the end and the new kind enters at index 0, so CheckCombo sees
        // the newest first.
        for (int i = kHistory - 1; i > 0; --i)
          history[static_cast<std::size_t>(i)] = history[static_cast<std::size_t>(i - 1)];
        history[0] = r.kind;
        CheckCombo();
        // The level rises one per ten catches, up to the cap. Every tenth catch also changes the
        // field picture.
        level = caught / 10 + 1 > kMaxLevel ? kMaxLevel : caught / 10 + 1;
        if (caught % 10 == 0) {
          LoadLevelPicture();
          Play(SOUND_LEVEL_UP, 0);
        }
      } else if (r.kind >= 7) {
        slowDown = 6;
        Play(SOUND_JUNK, 0);
        face = FACE_DIZZY;
        // At level 1 the dizzy face lasts 19000 / 134 = 141 frames, and faster levels shorten it.
        faceTimer = 19000 / baseSpeed;
      }
      r.kind = 0;
    }
  }
  return 1;
}

void CCatchGame::MarkPileSlot(int slot) {
  // Adding 100 marks the slot for removal while keeping its kind readable. The lower count lets
  // PushOntoPile reuse the slot.
  pile[static_cast<std::size_t>(slot)] += 100;
  --pileCount;
}

int CCatchGame::CheckCombo() {
  // k is 1 on levels 1 to 10, 2 on levels 11 to 20, and so on.
  const std::int32_t k = (level - 1) / 10 + 1;
  bool found = false;
  // Only the first run of three equal kinds, searched from the newest, is scored.
  for (std::size_t i = 0; i + 2 < kHistory && !found; ++i) {
    const int kind = history[i];
    if (kind == 0 || history[i + 1] != kind || history[i + 2] != kind) continue;
    found = true;
    bonus = k * kind * 500;
    std::int32_t step = k * 1000;
    // Each pile slot of that kind is marked and adds a doubling step. Kind 3 at level 1 with two
    // such slots gives 1500 + 1000 + 2000 = 4500.
    for (int s = 0; s < kPileSlots; ++s)
      if (pile[static_cast<std::size_t>(s)] == kind) {
        MarkPileSlot(s);
        bonus += step;
        step *= 2;
      }
  }
  if (!found) {
    int sum = 0;
    for (int kind : history) sum += kKindWeights[static_cast<std::size_t>(kind)];
    // Without a run, the weighted sum of the history is compared with kAllSixSum. A match marks
    // the lowest pile slot of each kind 1 to 6 present and adds k x 500 for each one.
    if (sum == kAllSixSum) {
      found = true;
      bonus = k * 3000;
      for (int kind = 1; kind <= 6; ++kind)
        for (int s = 0; s < kPileSlots; ++s)
          if (pile[static_cast<std::size_t>(s)] == kind) {
            MarkPileSlot(s);
            bonus += k * 500;
            break;
          }
    }
  }
  if (!found) return 0;
  Play(SOUND_BONUS, 0);
  // The bonus shows for 90 frames, during which PlayStep freezes play before it calls BankBonus.
  bonusTimer = 90;
  return 1;
}

int CCatchGame::BankBonus() {
  history = {};
  AddScore(bonus);
  // Each pass moves every piece that sits above a free or marked slot down by one, so five passes
  // close gaps of up to five slots. A marked value is overwritten by the value above it.
  for (int pass = 0; pass < 5; ++pass)
    for (int s = 0; s + 1 < kPileSlots; ++s) {
      int& slot = pile[static_cast<std::size_t>(s)];
      int& above = pile[static_cast<std::size_t>(s + 1)];
      if (slot == 0 || slot > 100) {
        slot = above;
        above = 0;
      }
    }
  // Marked pieces that reached the top slot without a neighbour to move down are dropped too.
  pileCount = 0;
  for (int& slot : pile) {
    if (slot > 100) slot = 0;
    if (slot != 0) ++pileCount;
  }
  // With slowDown at 20, speed stays 0 for the 13 frames in which it counts from 20 down to 8.
  slowDown = 20;
  return 1;
}
