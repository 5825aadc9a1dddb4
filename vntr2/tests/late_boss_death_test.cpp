// Tests of the deaths of the bosses of stages 3, 4 and 5 as the stage script sees them: the script
// is released, the boss's event record is freed, and every part is gone once the wreck is.
#include <gtest/gtest.h>

#include "vntr2/tests/enemy_scene_fixture.h"

namespace {

using vntr2_test::EnemySceneTest;
using LateBossDeathTest = EnemySceneTest;

TEST_F(LateBossDeathTest, ShotDownBossReleasesTheScriptFreesItsEventAndTakesItsPartsAlong) {
  struct Case {
    int type, x, y;
    int parts[4];
  } cases[] = {
      {220, 500, 240, {221, 223, 225, 227}},
      {230, 500, 240, {236, 239, 227, 0}},
      {240, 500, 240, {241, 242, 0, 0}},
  };
  for (const Case& c : cases) {
    SetUp();
    s.Players[0].Visible = 1;
    s.Players[0].Character = 2;  // the stage-5 boss brings its wave pair
    StageEvent& ev = s.StageEvents[3];
    ev.Command = 1;
    ev.Total = 1;
    ASSERT_EQ(s.CreateEnemy(c.x * 1024, c.y * 1024, c.type, 0, 0, -1, 3), 0);
    Enemy& boss = s.Enemies[0];
    s.ScriptWait = 1;
    Frames(12);
    int parts = 0;
    for (int type : c.parts) parts += type != 0 ? Busy(type) : 0;
    EXPECT_GE(parts, 2) << c.type;
    boss.Hp = 1;
    Buki& shot =
        Shot(0, boss.X + boss.HitDX + boss.VX, boss.Y + boss.HitDY + boss.VY, 10);  // where it moves to
    Frames(1);
    shot.Kind = 0;
    ASSERT_EQ(boss.Type, 48) << c.type;
    EXPECT_EQ(s.ScriptWait, 0) << c.type;
    EXPECT_EQ(ev.Command, 0) << c.type;
    EXPECT_EQ(boss.Event, -1) << c.type;
    EXPECT_EQ(s.BulletClearTimer, 10) << c.type;
    Frames(60);
    EXPECT_NE(boss.Type, 48) << c.type;
    for (int type : c.parts) {
      if (type != 0) {
        EXPECT_EQ(Busy(type), 0) << c.type << " " << type;
      }
    }
  }
}

}  // namespace
