// pelune play: whole games in both modes until the hit, force feedback on the hit, identical
// traces, bullet volley geometry, and hits, graze and score by distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "pelune/bullet_patterns.h"
#include "pelune/tests/pelune_fixture.h"

namespace {

constexpr long double kPi = pelune::kPi;

class PlayTest : public PeluneTest {
 protected:
  // A bot that skips the intro, starts a game and skips the stage intro.
  static void StartGame(Bot& bot) {
    bot.Add([](TFormMain& f) { return f.State == 35; }, kX);
    bot.Add(At(60), kZ);
    bot.Add([](TFormMain& f) { return f.State >= 180 && f.State < 200; }, kX);
  }
  void SetMode(int mode) {
    WriteFile(work_ + "/pelune.ini", "[OPTION]\r\nMode=" + std::to_string(mode) + "\r\n");
  }
};

struct GameLog {
  int enemyAt = 0, enemyX = 0, firstBulletAt = 0;
  int hitAt = 0, hitScore = 0, hitTime = 0;
  bool wreckShown = false, playerHidden = false;
  std::string timeBeforePlay;
};

void Watch(GameLog& log, TFormMain& f) {
  if (f.State >= 180 && f.State < 200 && log.timeBeforePlay.empty()) {
    for (int i = 80; i <= 87; ++i) log.timeBeforePlay += std::to_string(f.Reg(i)->IShape) + " ";
  }
  if (f.State == 200) {
    if (!log.enemyAt && f.Reg(71)->Visible) {
      log.enemyAt = f.Work[69];
      log.enemyX = f.Reg(71)->X - f.EnemyMoves[0].dx;  // it has moved once in this frame
    }
    if (!log.firstBulletAt && f.BulletCount > 0) log.firstBulletAt = f.Work[69];
  }
  if (f.State == 250 && !log.hitAt) {
    log.hitAt = f.Work[69];
    log.hitScore = f.Work[65];
    log.hitTime = f.Work[0];
    log.wreckShown = f.Reg(79)->Visible;
    log.playerHidden = !f.Reg(50)->Visible;
  }
}

TEST_F(PlayTest, GameInEachModeIsPlayedUntilTheHit) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    Bot bot;
    StartGame(bot);
    GameLog log;
    Run(6000, &bot, "", [&](TFormMain& f) { Watch(log, f); });
    ASSERT_TRUE(Reached(200));
    // The play time shows 00.00.00 (digit shape 10, dots 82 and 85) until play starts.
    EXPECT_EQ(log.timeBeforePlay, "10 10 82 10 10 85 10 10 ");
    // The first enemy enters at t = 88 where the sweep has reached (4 pixels a frame from 0).
    EXPECT_EQ(log.enemyAt, 88);
    EXPECT_EQ(log.enemyX, 352);
    // The first multiple of 49 (of 53 in "アレンジ") after it entered.
    EXPECT_EQ(log.firstBulletAt, mode == 0 ? 98 : 106);
    ASSERT_GT(log.hitAt, 0) << "no hit within the run";
    EXPECT_TRUE(log.wreckShown);
    EXPECT_TRUE(log.playerHidden);
    EXPECT_GT(log.hitScore, 0);
    EXPECT_GT(log.hitTime, 0);
    // The game-over picture after the miss sound, then (no rank reached) the title again.
    const int gameOver = FirstFrameIn(260);
    EXPECT_GT(gameOver, FirstFrameIn(250));
    EXPECT_NE(std::find(states_.begin() + gameOver, states_.end(), 60), states_.end());
  }
}

TEST_F(PlayTest, HitStartsTheForceFeedbackEffectOnce) {
  beforeRun_ = [] { hako::dinput::SetJoystickForTests(0, "Force Pad", true); };
  Bot bot;
  StartGame(bot);
  int startsBeforeHit = -1, startsAtHit = -1;
  auto starts = [] {
    int n = 0;
    for (const auto& e : hako::dinput::EffectEvents())
      if (e.kind == hako::dinput::EffectEvent::Kind::Start) {
        EXPECT_EQ(e.arg, 1u);  // played once
        ++n;
      }
    return n;
  };
  Run(6000, &bot, "0 joy 1 plug\n", [&](TFormMain& f) {
    if (f.State == 200) startsBeforeHit = starts();
    if (f.State == 250 && startsAtHit < 0) startsAtHit = starts();
  });
  EXPECT_EQ(startsBeforeHit, 0);
  EXPECT_EQ(startsAtHit, 1);
}

TEST_F(PlayTest, TwoRunsGiveIdenticalTraces) {
  std::string traces[2];
  for (std::string& trace : traces) {
    // Each run starts from the same files (a run writes its credits and scores at exit).
    SetMode(1);
    std::filesystem::remove(work_ + "/pelune.sco");
    Bot bot;
    StartGame(bot);
    trace = Run(1500, &bot, "600 key down LEFT\n700 key down X\n760 key up LEFT\n800 key up X\n");
  }
  EXPECT_GT(traces[0].size(), 1000u);
  EXPECT_TRUE(traces[0] == traces[1]);
}

// Puts the game into a known scene for direct calls: one enemy at (286, 100) (its bullets start
// at (315, 148)), the player at (x, y), no bullets, the clock at t.
void Scene(TFormMain& f, int mode, int t, int playerX = 293, int playerY = 286) {
  f.Mode = mode;
  f.State = 200;
  f.Work[69] = t;
  for (int i = 71; i <= 73; ++i) f.Reg(i)->Hide();
  for (int i = 100; i < 400; ++i) f.Reg(i)->Hide();
  TDDDDSprReg* enemy = f.Reg(71);
  enemy->IShape = 71;
  enemy->Frame = 0;
  enemy->X = 286;
  enemy->Y = 100;
  enemy->Show();
  TDDDDSprReg* player = f.Reg(50);
  player->Frame = 0;
  player->X = playerX;
  player->Y = playerY;
  player->Show();
  f.Reg(79)->Hide();
}

struct Fired {
  int originX, originY;
  long double angle, speed;
};

std::vector<Fired> FiredBullets(TFormMain& f) {
  std::vector<Fired> out;
  for (int i = 100; i < 400; ++i) {
    if (!f.Reg(i)->Visible) continue;
    const BulletRecord& b = f.Bullets[i - 100];
    out.push_back({b.OriginX, b.OriginY, std::atan2(b.SpeedY, b.SpeedX), std::hypot(b.SpeedX, b.SpeedY)});
  }
  return out;
}

// The same direction, whatever the turns between them.
void ExpectAngle(long double actual, long double expected) {
  const long double d = std::remainder(actual - expected, 2 * kPi);
  EXPECT_NEAR(static_cast<double>(d), 0.0, 1e-12)
      << static_cast<double>(actual) << " vs " << static_cast<double>(expected);
}

TEST_F(PlayTest, VolleyGeometry) {
  Bot bot;
  StartGame(bot);
  bool done = false;
  Run(700, &bot, "", [&](TFormMain& f) {
    if (f.State != 200 || done) return;
    done = true;
    const long double aim = std::atan2(176.0L, 5.0L);  // from (315, 148) to the centre (320, 324)

    // O2 alone (t = 1827): one aimed bullet at 2.8.
    Scene(f, 0, 1827);
    f.FirePatterns();
    auto b = FiredBullets(f);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].originX, 315);
    EXPECT_EQ(b[0].originY, 148);
    ExpectAngle(b[0].angle, aim);
    EXPECT_NEAR(static_cast<double>(b[0].speed), 2.8, 1e-12);

    // Aimed to the left (angle + pi) and straight up (3 pi / 2).
    Scene(f, 0, 1827, 100, 286);
    f.FirePatterns();
    ExpectAngle(FiredBullets(f).at(0).angle, std::atan2(176.0L, -188.0L));
    Scene(f, 0, 1827, 288, 0);
    f.FirePatterns();
    ExpectAngle(FiredBullets(f).at(0).angle, 3 * kPi / 2);
    // On the player's centre, a plain aimed bullet takes the angle before it (none: 0).
    Scene(f, 0, 1827, 288, 110);
    f.FirePatterns();
    ExpectAngle(FiredBullets(f).at(0).angle, 0);

    // O1 (t = 49): aimed at a speed of 2.6 + 0.1 r, r 0..4.
    Scene(f, 0, 49);
    f.FirePatterns();
    b = FiredBullets(f);
    ASSERT_EQ(b.size(), 1u);
    ExpectAngle(b[0].angle, aim);
    const double r = (static_cast<double>(b[0].speed) - 2.6) / 0.1;
    EXPECT_NEAR(r, std::round(r), 1e-9);
    EXPECT_GE(std::round(r), 0);
    EXPECT_LE(std::round(r), 4);

    // A3 alone (t = 1837): a fan of seven around the aim, the middle slowest.
    Scene(f, 1, 1837);
    f.FirePatterns();
    b = FiredBullets(f);
    ASSERT_EQ(b.size(), 7u);
    const long double fan[7] = {-kPi / 40, -kPi / 60, -kPi / 120, 0, kPi / 120, kPi / 60, kPi / 40};
    const double speeds[7] = {2.78, 2.68, 2.58, 2.48, 2.58, 2.68, 2.78};
    for (int k = 0; k < 7; ++k) {
      ExpectAngle(b[k].angle, aim + fan[k]);
      EXPECT_NEAR(static_cast<double>(b[k].speed), speeds[k], 1e-12) << k;
    }

    // A6 alone (t = 4512): three in parallel, the outer two from (x + 6, y - 8) and (x - 6, y - 8).
    Scene(f, 1, 4512);
    f.FirePatterns();
    b = FiredBullets(f);
    ASSERT_EQ(b.size(), 3u);
    const int origins[3][2] = {{315, 148}, {321, 140}, {309, 140}};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(b[k].originX, origins[k][0]) << k;
      EXPECT_EQ(b[k].originY, origins[k][1]) << k;
      ExpectAngle(b[k].angle, aim);
      EXPECT_NEAR(static_cast<double>(b[k].speed), 2.29, 1e-12);
    }

    // A9 alone (t = 9604): rotating, 12 degrees further for each bullet.
    Scene(f, 1, 9604);
    f.SpinAngle = 30;
    f.FirePatterns();
    b = FiredBullets(f);
    ASSERT_EQ(b.size(), 1u);
    ExpectAngle(b[0].angle, kPi / 6);
    EXPECT_NEAR(static_cast<double>(b[0].speed), 2.5, 1e-12);
    EXPECT_EQ(f.SpinAngle, 42);

    // O3 alone (t = 3608): scattered at 10 pi / (r + 1), r 0..17.
    Scene(f, 0, 3608);
    f.FirePatterns();
    b = FiredBullets(f);
    ASSERT_EQ(b.size(), 1u);
    bool known = false;
    for (int k = 1; k <= 18; ++k)
      known = known || std::fabs(std::remainder(b[0].angle - 10 * kPi / k, 2 * kPi)) < 1e-12;
    EXPECT_TRUE(known);
    EXPECT_NEAR(static_cast<double>(b[0].speed), 2.54, 1e-12);

    // A full pool drops the volley.
    Scene(f, 0, 1827);
    for (int i = 100; i < 400; ++i) f.Reg(i)->Show();
    f.Bullets[0].SpeedX = 7;
    f.FirePatterns();
    EXPECT_EQ(f.Bullets[0].SpeedX, 7);
    Scene(f, 0, 1);  // leave a quiet scene
  });
  EXPECT_TRUE(done);
}

TEST_F(PlayTest, HitsGrazeAndScoreByDistance) {
  struct Case {
    int mode, t, h, v;
    bool hit;
    int points;
    bool flash;
  };
  const Case cases[] = {
      {0, 6, 4, 4, true, 10, false},    // within 4 on both axes hits in "オリジナル"
      {0, 6, -4, 5, false, 10, false},  //
      {0, 7, 0, 0, true, 0, false},     // scores only when t is a multiple of 6
      {1, 7, 4, 4, false, 12, true},    // "アレンジ" hits within 3 only
      {1, 7, 3, -3, true, 12, true},    {1, 7, 20, -20, false, 12, true},  // inner graze
      {1, 7, 21, 0, false, 11, true},                                      // outer graze
      {1, 7, -28, 39, false, 11, true}, {1, 7, 29, 0, false, 10, false},  {1, 7, 0, 40, false, 10, false},
  };
  Bot bot;
  StartGame(bot);
  bool done = false;
  Run(700, &bot, "", [&](TFormMain& f) {
    if (f.State != 200 || done) return;
    done = true;
    auto fly = [&](int mode, int t, int h, int v, std::int32_t score) {
      Scene(f, mode, t);
      f.Reg(71)->Hide();
      f.Work[65] = score;
      f.Work[66] = 0;
      TDDDDSprReg* bullet = f.Reg(100);
      bullet->IShape = 100;
      bullet->Frame = 0;
      // The player's centre is (320, 324); the bullet's is 5 pixels in from its corner.
      f.Bullets[0] = BulletRecord{320 + h - 5, 324 + v - 5, 0, 0, 0, 0};
      bullet->Show();
      f.Reg(48)->Hide();
      f.MoveBullets();
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.mode << " " << c.h << "," << c.v);
      fly(c.mode, c.t, c.h, c.v, 100);
      EXPECT_EQ(f.State, c.hit ? 250 : 200);
      EXPECT_EQ(f.Reg(50)->Visible, !c.hit);
      EXPECT_EQ(f.Work[65], 100 + c.points);
      EXPECT_EQ(f.Work[66], 100 + c.points);  // the high score shown follows
      EXPECT_EQ(f.Reg(48)->Visible, c.flash);
      EXPECT_EQ(f.BulletCount, 1);
    }
    // The score stops at the largest 32-bit value.
    fly(1, 7, 0, 40, INT_MAX - 5);
    EXPECT_EQ(f.Work[65], INT_MAX);
    fly(1, 7, 0, 40, INT_MAX);
    EXPECT_EQ(f.Work[65], INT_MAX);
    Scene(f, 0, 1);
  });
  EXPECT_TRUE(done);
}

}  // namespace
