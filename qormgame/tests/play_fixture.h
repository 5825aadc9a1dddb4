// Test fixture of the play scene: a fresh scene on the headless platform, keys fed as the
// scripted input would, and small helpers that place shots, bullets and objects.
#pragma once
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

  static void Key(int vk, bool down) {
    hako::input::Event e;
    e.kind = down ? hako::input::Event::Kind::KeyDown : hako::input::Event::Kind::KeyUp;
    e.vk = vk;
    hako::input::Feed(e);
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
