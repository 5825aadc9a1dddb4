// qormgame's stand-in data: every sheet at the size the program cuts it to, every cell inside its
// sheet and painted, distinct effect sounds and distinct tunes in the MIDS form.
#include "standin/qormgame_tree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>

#include "qormgame/pattern_tables.h"
#include "qormgame/title_tables.h"
#include "standin/klopin_medium.h"
#include "standin/mds_writer.h"
#include "standin/setup_medium.h"

namespace {

using hako::standin::Picture8;

bool Painted(const Picture8& p, int x, int y, int w, int h) {
  // A cell is drawn as a shape: some pixel at its centre row is not transparent.
  for (int i = x; i < x + w; ++i)
    if (p.At(i, y + h / 2) != 0) return true;
  return false;
}

TEST(QormgameTreeTest, SheetsHoldEveryCellTheProgramCuts) {
  for (int id : hako::standin::QormgameBitmapIds())
    EXPECT_GT(hako::standin::QormgameBitmap(id).width, 0) << id;
  const Picture8 title = hako::standin::QormgameBitmap(134);
  const Picture8 titleDefault = hako::standin::QormgameBitmap(142);
  EXPECT_EQ(title.width, 640);
  EXPECT_EQ(title.height, 360);
  EXPECT_EQ(titleDefault.width, 512);
  EXPECT_EQ(titleDefault.height, 512);
  EXPECT_EQ(hako::standin::QormgameBitmap(136).width, 1);
  for (const PatternDef& d : kTitlePatterns) {
    const Picture8& p = d.sheet == 1 ? title : titleDefault;
    EXPECT_LE(d.sourceX + d.width, p.width) << d.pattern;
    EXPECT_LE(d.sourceY + d.height, p.height) << d.pattern;
    EXPECT_TRUE(Painted(p, d.sourceX, d.sourceY, d.width, d.height)) << d.pattern;
  }
  const Picture8 play = hako::standin::QormgameBitmap(140);
  for (int stage = 1; stage <= 5; ++stage) {
    const int ids[5] = {228, 171, 178, 231, 232};
    const Picture8 sprites = hako::standin::QormgameBitmap(ids[stage - 1]);
    ASSERT_EQ(sprites.width, 640);
    ASSERT_EQ(sprites.height, 480);
    auto check = [&](std::span<const PatternRun> runs) {
      for (const hako::standin::QormgameCell& c : hako::standin::QormgameCells(runs)) {
        const Picture8& p = c.sheet == 1 ? sprites : play;
        EXPECT_GE(c.x, 0) << c.pattern;
        EXPECT_LE(c.x + c.width, p.width) << c.pattern;
        EXPECT_LE(c.y + c.height, p.height) << c.pattern;
      }
    };
    check(kObjectPatterns);
    check(kStageSpritePatterns[stage - 1]);
  }
  for (std::span<const PatternRun> runs :
       {std::span<const PatternRun>(kPlayPatterns), std::span<const PatternRun>(kStatusPatterns)})
    for (const hako::standin::QormgameCell& c : hako::standin::QormgameCells(runs))
      EXPECT_TRUE(Painted(play, c.x, c.y, c.width, c.height)) << c.pattern;
  for (int id : {251, 257, 252, 250, 249, 253, 258, 256, 255, 260, 259, 254}) {
    const Picture8 ending = hako::standin::QormgameBitmap(id);
    EXPECT_EQ(ending.width, 512);
    EXPECT_EQ(ending.height, 336);
  }
}

TEST(QormgameTreeTest, SoundsAndTunesAreDistinct) {
  std::set<std::vector<std::uint8_t>> waves;
  for (int id : hako::standin::QormgameWaveIds()) waves.insert(hako::standin::QormgameWave(id));
  EXPECT_EQ(waves.size(), 36u);
  std::set<std::vector<std::uint8_t>> tunes;
  for (int n = 0; n < 10; ++n) {
    auto tune = hako::standin::MakeStandinMds(n, 4 + n % 3);
    ASSERT_GT(tune.size(), 44u);
    EXPECT_EQ(std::string(tune.begin() + 8, tune.begin() + 12), "MIDS");
    tunes.insert(tune);
  }
  EXPECT_EQ(tunes.size(), 10u);
}

// The media install what the installed game and settings tool read from their folder: every file
// of the stand-in folder but vantor.ini, which the game writes on its first start (the setup medium
// brings its own).
TEST(QormgameTreeTest, TheMediaInstallWhatTheProgramsRead) {
  std::map<std::string, std::vector<std::uint8_t>> setup, klopin;
  const hako::standin::SetupMedium medium = hako::standin::QormgameMedium();
  for (const auto& [path, index] : medium.Installed) setup[path] = medium.Files[index].Content;
  const hako::standin::KlopinMedium package = hako::standin::QormgameKlopinMedium();
  for (const auto& [path, index] : package.Installed) klopin[path] = package.Spec.Entries[index].Content;
  for (const auto& [name, bytes] : hako::standin::QormgameProgramFiles()) {
    EXPECT_EQ(setup[name], bytes) << name;
    EXPECT_EQ(klopin[name], bytes) << name;
  }
}

}  // namespace
