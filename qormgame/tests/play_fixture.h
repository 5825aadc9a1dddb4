// Test fixture of the play scene: a fresh scene on the headless platform, helpers that place the
// ship, shots, bullets and objects, and the pieces of the scripted whole-stage runs.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/input.h"
#include "platform/win/keys.h"
#include "qormgame/play_scene.h"
#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {

class PlayTest : public QormTest {
 protected:
  void SetUp() override {
    QormTest::SetUp();
    if (HasFatalFailure()) return;
    play = std::make_unique<CPlayScene>();
  }
  void TearDown() override {
    play.reset();
    QormTest::TearDown();
  }

  // Round 1 as a stage start leaves it (kind table laid out, rank 0, score multiplier 1) with the
  // ship in play at (shipX, shipY).
  void StartRoundOne(int shipX, int shipY) {
    play->round = 1;
    play->scoreMultiplier = 1;
    play->rank = 0;
    play->InitKindTable();
    ShipAt(shipX, shipY);
  }

  // The ship in play at (x, y) with its centre worked out, no immunity.
  void ShipAt(int x, int y) {
    play->playerState = SHIP_PLAY;
    play->playerTimer = 0;
    play->playerX = x;
    play->playerY = y;
    play->playerCentreX = x + 36;
    play->playerCentreY = y + 24;
  }

  // An object of kind in slot i at pixel (x, y) with a kind row that homing shots may chase.
  void ObjectAt(int i, int kind, int x, int y, int hitPoints = 100) {
    GameObject& o = play->objects[i];
    o = GameObject{};
    o.kind = kind;
    o.x = x * 4096;
    o.y = y * 4096;
    o.hitPoints = hitPoints;
    o.slot = i;
    o.formation = -1;
    play->kinds[kind].flags = 0;
    play->kinds[kind].hitX = 24;
    play->kinds[kind].hitY = 24;
  }

  // An object of a real kind placed at pixel (x, y) and standing still there.
  int Still(int kind, int x, int y, int param = 0, int formation = -1) {
    const int s = play->SpawnObject(x, y, kind, formation, param);
    EXPECT_GE(s, 0);
    play->objects[s].dx = 0;
    play->objects[s].dy = 0;
    return s;
  }

  // A shot in slot i whose 32 x 16 hit box is centred on (cx, cy).
  PlayerShot& ShotAt(int i, int kind, int cx, int cy, int damage) {
    PlayerShot& s = play->shots[i];
    s = PlayerShot{};
    s.kind = kind;
    s.hitX = 16;
    s.hitY = 8;
    s.hitHalfW = 16;
    s.hitHalfH = 8;
    s.x = cx - 16;
    s.y = cy - 8;
    s.slot = i;
    s.damage = damage;
    return s;
  }

  void ClearBullets() {
    for (BulletSlot& b : play->bullets) b = BulletSlot{};
  }
  // One object pass from an empty bullet table; the result is the number of bullets it fired.
  int PassBullets() {
    ClearBullets();
    play->UpdateObjects();
    return LiveBullets();
  }

  // A new scene over the program's start-up globals and renderer, for a scripted game.
  void NewScene() {
    g_Qorm = QormGlobals{};
    ResetRenderer();
    play = std::make_unique<CPlayScene>();
  }
  // A new game from stage 1 of round 1.
  void StartGame(int level, int rank, int lives) {
    g_Qorm.currentStage = 1;
    play->round = 1;
    play->level = level;
    play->rank = rank;
    play->lives = lives;
    play->score = 0;
    play->InitStage();
  }
  // The scripted ship weaves: up for 90 frames, then down for 90, from frame 1.
  static void WeaveKeys(int frame) {
    if (frame % 90 != 1) return;
    const bool up = (frame / 90) % 2 == 0;
    Key(win::VK_UP, up);
    Key(win::VK_DOWN, !up);
  }
  // Steps the fade as the renderer steps it when it draws a frame (these runs draw none).
  static void StepFade() {
    if (g_Render.fadeCounter > 0 && g_Render.fadeCounter < 16) g_Render.fadeCounter += g_Render.fadeStep;
  }
  // h carried on over the objects, bullets and score.
  std::uint64_t HashPlay(std::uint64_t h) const {
    h = Fnv(h, play->objects, sizeof play->objects);
    h = Fnv(h, play->bullets, sizeof play->bullets);
    return Fnv(h, &play->score, sizeof play->score);
  }

  int LiveShots(int kind = -1) const {
    int n = 0;
    for (const PlayerShot& s : play->shots) n += kind < 0 ? s.kind != 0 : s.kind == kind;
    return n;
  }
  int LiveBullets() const {
    int n = 0;
    for (const BulletSlot& b : play->bullets) n += b.kind != 0;
    return n;
  }
  int LiveObjects(int kind) const {
    int n = 0;
    for (const GameObject& o : play->objects) n += o.kind == kind;
    return n;
  }

  std::unique_ptr<CPlayScene> play;
};

}  // namespace qormgame_test
