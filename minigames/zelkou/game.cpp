// zelkou's game states: the title, play with its spawn schedule and head-up texts, game over; the
// object table.
#include <cstdio>

#include "minigames/zelkou/objects.h"
#include "minigames/zelkou/zelkou.h"

// Keeps zelkou's whole state in one global: screen, sound, input, player, difficulty T, score,
// rate and a table of object pointers. Spawn functions put each new object in the first free slot
// and drop it when none is free; StepObjects steps each object and deletes the ones no longer
// alive. StepGame dispatches on the state; the title and game over reuse T as a frame counter,
// while play raises it as the difficulty.
ZelkouGlobals g_Zelkou;

namespace {

// The first free slot, or -1 with all 320 taken.
int FreeSlot() {
  for (int i = 0; i < OBJECT_SLOTS; ++i)
    if (!g_Zelkou.objects[i]) return i;
  return -1;
}

void PutNumberText(int x, int y, const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  g_Zelkou.screen->PutString(x, y, text);
}

}  // namespace

void SpawnBullet(std::int32_t x, std::int32_t y, std::int32_t speed, double angle, int variant) {
  const int slot = FreeSlot();
  if (slot < 0) return;
  auto* bullet = new CBullet(x, y, speed, angle, variant);
  bullet->SetTarget(g_Zelkou.player);
  g_Zelkou.objects[slot] = bullet;
}

void SpawnEnemy(std::int32_t x, std::int32_t y, int type) {
  const int slot = FreeSlot();
  if (slot < 0) return;
  g_Zelkou.objects[slot] = new CEnemy(x, y, type);
}

void SpawnItem(std::int32_t x, std::int32_t y, int value) {
  const int slot = FreeSlot();
  if (slot < 0) return;
  auto* item = new CRateItem(x, y, value);
  item->SetTarget(g_Zelkou.player);
  g_Zelkou.objects[slot] = item;
}

void StepObjects() {
  // An object spawned into a later free slot during this loop is stepped in the same pass; one put
  // in an earlier slot waits for the next frame.
  for (auto& object : g_Zelkou.objects) {
    if (!object) continue;
    object->Step();
    if (!object->IsAlive()) {
      delete object;
      object = nullptr;
    }
  }
}

void DrawObjects() {
  for (CGameObject* object : g_Zelkou.objects)
    if (object) object->Draw();
}

void DeleteObjects() {
  delete g_Zelkou.player;
  g_Zelkou.player = nullptr;
  for (auto& object : g_Zelkou.objects) {
    delete object;
    object = nullptr;
  }
}

void InitGame() {
  g_Zelkou.player = nullptr;
  // Slots are cleared without being deleted, unlike in StartGame.
  for (auto& object : g_Zelkou.objects) object = nullptr;
  for (const ShapeRow& row : kShapeRows)
    for (int i = 0; i < row.count; ++i)
      g_Zelkou.screen->ShapeSize(row.first + i, row.left + row.step * i, row.top, row.width,
                                 row.height + row.heightStep * i, 1);
  g_Zelkou.state = STATE_TITLE;
  // Only this sets the high score to 0, so it carries over from game to game.
  g_Zelkou.highScore = 0;
}

void StartGame() {
  delete g_Zelkou.player;
  g_Zelkou.player = new CPlayer;
  g_Zelkou.player->Reset();
  for (auto& object : g_Zelkou.objects) {
    delete object;
    object = nullptr;
  }
  g_Zelkou.T = 0;
  g_Zelkou.spawn = 0;
  g_Zelkou.score = 0;
  g_Zelkou.rate = 1;
  g_Zelkou.sound->Stop(SOUND_TITLE);
  g_Zelkou.sound->Play(SOUND_BGM, 1);
}

void StepGame() {
  switch (g_Zelkou.state) {
    case STATE_TITLE:
      StepTitle();
      break;
    case STATE_PLAY:
      StepPlay();
      break;
    case STATE_GAMEOVER:
      StepGameOver();
      break;
    default:
      break;
  }
}

void StepTitle() {
  Rime256& screen = *g_Zelkou.screen;
  screen.FillLayer(0, 0);
  screen.ClearDrawList();
  screen.RequestCopy(PRIORITY_BACKGROUND, 0, 0, SHAPE_TITLE, 0);
  // Game over hands back T at 1 or more, so the title sound plays only when the title is entered
  // with T at 0.
  if (g_Zelkou.T == 0) g_Zelkou.sound->Play(SOUND_TITLE, 0);
  ++g_Zelkou.T;
  if (g_Zelkou.input->Hold(HOLD_BUTTON1, 0) == 1) {
    g_Zelkou.state = STATE_PLAY;
    StartGame();
    g_Zelkou.sound->Stop(SOUND_TITLE);
  }
  screen.FlushDrawList();
}

void StepPlay() {
  Rime256& screen = *g_Zelkou.screen;
  screen.FillLayer(0, 0);
  screen.ClearDrawList();
  screen.RequestCopy(PRIORITY_BACKGROUND, 0, 0, SHAPE_BACKGROUND, 0);

  int& T = g_Zelkou.T;
  T += 3;
  if (T > T_MAX) T = T_MAX;
  // At T near 0 the meter passes 1500000 after about 94 frames; the random restart, up to 299700,
  // varies the gap after that.
  g_Zelkou.spawn += 16000 + T;
  // A new type unlocks every 3200 of T: only type 0 below 3200, all four from 9600.
  int types = T / 3200 + 1;
  if (types > 4) types = 4;
  if (g_Zelkou.spawn > 1500000) {
    g_Zelkou.spawn = (Rand() % 1000) * 300;
    const int type = Rand() % types;
    switch (type) {
      case 0: {
        const int side = Rand();
        // Type 0 starts 180 pixels off centre, at -20 or 340, just inside the enemy bounds.
        const std::int32_t x = side & 1 ? (160 + 180) * PIXEL : (160 - 180) * PIXEL;
        const std::int32_t y = 40 * PIXEL + (Rand() % T) * 2;
        SpawnEnemy(x, y, 0);
        break;
      }
      case 1:
        SpawnEnemy((Rand() % 600 + 20) * PIXEL, 1, 1);
        break;
      case 2: {
        g_Zelkou.sound->Play(SOUND_ENEMY2, 0);
        const int side = Rand();
        const std::int32_t x = side & 1 ? (160 + 140) * PIXEL : (160 - 140) * PIXEL;
        const std::int32_t y = (Rand() % 160 + 60) * PIXEL;
        SpawnEnemy(x, y, 2);
        break;
      }
      default: {
        g_Zelkou.sound->Play(SOUND_ENEMY3, 0);
        const std::int32_t y = (Rand() % 80 + 100) * PIXEL;
        const std::int32_t x = (Rand() % 540 + 60) * PIXEL;
        SpawnEnemy(x, y, 3);
        break;
      }
    }
  }

  // Clearing T here lets the game-over screen play its sound on its first frame.
  if (g_Zelkou.player->Step() != 1) {
    T = 0;
    g_Zelkou.state = STATE_GAMEOVER;
  }
  // Objects step after the player, so shots test against the player's new state.
  StepObjects();
  g_Zelkou.player->Draw();
  DrawObjects();
  screen.FlushDrawList();

  if (g_Zelkou.score > g_Zelkou.highScore) g_Zelkou.highScore = g_Zelkou.score;
  PutNumberText(0, 1, "SCORE %10d", g_Zelkou.score);
  PutNumberText(160, 1, "HIGE %10d", g_Zelkou.highScore);
  PutNumberText(0, 10, "RATE %10d", g_Zelkou.rate);
}

void StepGameOver() {
  Rime256& screen = *g_Zelkou.screen;
  screen.FillLayer(0, 0);
  screen.PutString(120, 48, "GAME  OBAR");
  PutNumberText(72, 80, "YOUR SGORE  %10d", g_Zelkou.score);
  PutNumberText(72, 112, "HIGE SGORE  %10d", g_Zelkou.highScore);
  if (g_Zelkou.T == 0) g_Zelkou.sound->Play(SOUND_GAMEOVER, 0);
  ++g_Zelkou.T;
  // Game over leaves on a fresh press or once T passes 600.
  if (g_Zelkou.input->Hold(HOLD_BUTTON1, 0) == 1 || g_Zelkou.T > 600) {
    g_Zelkou.state = STATE_TITLE;
    g_Zelkou.sound->Stop(SOUND_GAMEOVER);
  }
}
