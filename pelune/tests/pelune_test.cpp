// pelune run whole and in-process on the stand-in data: intro skips, title, options kept in the
// settings file, both ranking tables, damaged files, whole games with name entry and the new rank
// on the next run, and identical traces for identical input.
#include "pelune/pelune.h"

#include <unistd.h>

#include <map>
#include <sstream>

#include "pelune/tests/pelune_fixture.h"
#include "platform/core/tests/file_size_limit.h"

namespace {

constexpr const char* kMode0 = "\x83\x49\x83\x8a\x83\x57\x83\x69\x83\x8b";  // "オリジナル"
constexpr const char* kMode1 = "\x83\x41\x83\x8c\x83\x93\x83\x57";          // "アレンジ"

TEST_F(PeluneTest, IntroEndsByItselfOrByEitherButton) {
  struct Case {
    const char* script;
    int titleFrom, titleTo;  // when the title set-up is reached
  };
  const Case cases[] = {
      {"", 300 + 254, 300 + 260},                        // the logo, then a fade of 256 frames
      {"5 key down Z\n7 key up Z\n", 5 + 254, 5 + 260},  // the fade starts at once
      {"5 key down X\n7 key up X\n", 5, 8},              // straight to the title
  };
  for (const Case& c : cases) {
    Run(700, nullptr, c.script);
    int at = FirstFrameIn(40);
    EXPECT_GE(at, c.titleFrom) << c.script;
    EXPECT_LE(at, c.titleTo) << c.script;
    EXPECT_TRUE(Reached(60)) << c.script;
  }
  // First run without files: both written with the defaults.
  EXPECT_EQ(Ini("OPTION", "Mode"), "0");
  EXPECT_EQ(Ini("OPTION", "Volume"), "80");
  EXPECT_EQ(Ini("OPTION", "Ctrl"), "1");
  EXPECT_EQ(Ini("OPTION", "Credit"), "0");
  EXPECT_EQ(Ini(kMode0, "SCORE"), "50000");
  EXPECT_EQ(Ini(kMode1, "SCORE"), "1000000");
  EXPECT_EQ(Ini(kMode0, "NAME"), "32152221.5599976");  // 32152221.56 at 15 digits
  EXPECT_EQ(Ini(kMode1, "TIME"), "00.00.00");
  EXPECT_EQ(ReadFile(work_ + "/pelune.sco").size(), 200u);
}

TEST_F(PeluneTest, TitleMenuCoinsAndQuit) {
  Bot bot;
  std::int32_t credit = 0;
  bot.Add(At(35), kX);
  bot.Add(At(60), VK_INSERT, 31);  // one credit at once, one more after 30 frames
  bot.Add(At(60), VK_RIGHT);       // to options
  bot.Add(At(70), VK_LEFT);        // during the slide: ignored
  bot.Add(AtRest(70), VK_LEFT);    // back to the start item
  bot.Add(AtRest(60), VK_LEFT);    // exit item
  bot.Add(At(90), kZ, 6);          // held five frames: quit fade
  int maxSlide = 0;
  Run(2000, &bot, "", [&](TFormMain& f) {
    credit = f.Credit;
    if (f.State >= 60 && f.State <= 90) maxSlide = std::max(maxSlide, f.Work[70]);
  });
  EXPECT_EQ(bot.Done(), 7u) << Transitions();
  EXPECT_EQ(credit, 2);
  EXPECT_EQ(maxSlide, 310);
  // The quit fade ends the program well before the frame limit, and the credits are kept.
  EXPECT_LT(states_.size(), 1200u);
  EXPECT_EQ(Ini("OPTION", "Credit"), "2");
}

TEST_F(PeluneTest, OptionsAreKeptInTheSettingsFile) {
  Bot bot;
  bot.Add(At(35), kX);
  bot.Add(At(60), VK_RIGHT);
  bot.Add(At(70), kZ);
  bot.Add(At(140), kZ);           // mode 1
  bot.Add(At(140), VK_DOWN);      // volume
  bot.Add(At(145), VK_LEFT, 26);  // -1000 -> -1500 at once, -2000, -2500 every 12 frames
  bot.Add(At(145), VK_DOWN);      // control: no joystick, stays on the keyboard
  bot.Add(At(150), kZ);
  bot.Add(At(150), VK_DOWN);  // hit marks on
  bot.Add(At(151), kZ);
  bot.Add(At(151), VK_DOWN);  // background off
  bot.Add(At(152), kZ);
  bot.Add(At(152), VK_DOWN);
  bot.Add(At(155), kZ, 60);  // back, the press held on into the title
  bot.Add(At(60), VK_ESCAPE);
  std::int32_t volume = 0, credit = 0;
  int ctrl = 0, hit = 0, scroll = 1;
  Run(3000, &bot, "", [&](TFormMain& f) {
    volume = f.Volume;
    credit = f.Credit;
    ctrl = f.Ctrl;
    hit = f.ShowHitMark;
    scroll = f.ScrollBG;
  });
  EXPECT_EQ(bot.Done(), 15u) << Transitions();
  EXPECT_EQ(volume, -2500);
  EXPECT_EQ(ctrl, 1);
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(scroll, 0);
  // The held press that left the options started no game and spent no credit.
  EXPECT_FALSE(Reached(180));
  EXPECT_EQ(credit, 0);
  EXPECT_EQ(Ini("OPTION", "Mode"), "1");
  EXPECT_EQ(Ini("OPTION", "Volume"), "50");
  EXPECT_EQ(Ini("OPTION", "Ctrl"), "1");

  // The next run starts with them; the ranking opens on table 1.
  Bot next;
  next.Add(At(35), kX);
  next.Add(AtRest(60), VK_LEFT);
  next.Add(AtRest(90), VK_LEFT);
  next.Add(At(80), kZ);
  Run(400, &next, "", [&](TFormMain& f) { volume = f.Volume; });
  EXPECT_EQ(volume, -2500);
  EXPECT_TRUE(Reached(173));
  EXPECT_FALSE(Reached(168));
}

// Glyph shapes of a ranking row: nine digit places, five name characters.
struct Row {
  std::vector<int> digits, name;
};
Row RowOf(TFormMain& f, int k) {
  Row row;
  for (int j = 1; j <= 9; ++j) {
    TDDDDSprReg* r = f.Reg(200 + 10 * k + j);
    row.digits.push_back(r->Visible ? r->IShape - 143 : -1);
  }
  for (int m = 1; m <= 5; ++m) row.name.push_back(f.Reg(300 + 10 * k + m)->IShape - 100);
  return row;
}

TEST_F(PeluneTest, RankingShowsBothTables) {
  Bot bot;
  std::map<int, std::vector<Row>> shown;  // by state 168 / 173
  bot.Add(At(35), kX);
  bot.Add(AtRest(60), VK_RIGHT);
  bot.Add(AtRest(70), VK_RIGHT);
  bot.Add(At(80), kZ);
  bot.Add(At(168), VK_RIGHT, 20);  // switches once while held
  bot.Add(At(173), kZ);
  bot.Add(At(168), kX);
  Run(800, &bot, "", [&](TFormMain& f) {
    if ((f.State == 168 || f.State == 173) && !shown.count(f.State))
      for (int k = 0; k < 10; ++k) shown[f.State].push_back(RowOf(f, k));
  });
  EXPECT_EQ(bot.Done(), 7u) << Transitions();
  ASSERT_EQ(shown.size(), 2u);
  const std::vector<int> defaultName = {32, 15, 22, 21, 56};
  const int n = -1;
  EXPECT_EQ(shown[168][0].digits, (std::vector<int>{n, n, n, n, 5, 0, 0, 0, 0}));
  EXPECT_EQ(shown[168][9].digits, (std::vector<int>{n, n, n, n, n, 5, 0, 0, 0}));
  EXPECT_EQ(shown[173][0].digits, (std::vector<int>{n, n, 1, 0, 0, 0, 0, 0, 0}));
  for (auto& [state, rows] : shown)
    for (const Row& row : rows) EXPECT_EQ(row.name, defaultName);
  // Holding the direction switched once; button 0 switched back; X left.
  int switches = 0;
  for (std::size_t i = 1; i < states_.size(); ++i)
    if (states_[i] + states_[i - 1] == 168 + 173) ++switches;
  EXPECT_EQ(switches, 2);
  EXPECT_TRUE(Reached(40) && FirstFrameIn(40) < static_cast<int>(states_.size()));
}

TEST_F(PeluneTest, DamagedFilesGiveDefaultsAndBlankNames) {
  // A short score file (rank 1 of table 0 whole, the rest cut) and odd settings.
  FillDefaultTables();
  std::vector<std::uint8_t> bytes = TablesToBytes();
  WriteFile(work_ + "/pelune.sco", std::string(bytes.begin(), bytes.begin() + 13));
  WriteFile(work_ + "/pelune.ini",
            "[OPTION]\r\nMode=-7\r\nVolume=500\r\nCtrl=9\r\nCredit=abc\r\n["
            "\x83\x49\x83\x8a\x83\x57\x83\x69\x83\x8b]\r\n"
            "TIME=12.34.56\r\n");
  Bot bot;
  bot.Add(At(35), kX);
  bot.Add(AtRest(60), VK_RIGHT);
  bot.Add(AtRest(70), VK_RIGHT);
  bot.Add(At(80), kZ);
  std::vector<Row> rows;
  std::int32_t volume = 1, mode = 0, ctrl = 0;
  Run(300, &bot, "", [&](TFormMain& f) {
    volume = f.Volume;
    mode = f.Mode;
    ctrl = f.Ctrl;
    if (f.State == 173 && rows.empty())
      for (int k = 0; k < 10; ++k) rows.push_back(RowOf(f, k));
  });
  EXPECT_EQ(volume, 0);  // 500 stored: clamped to full volume
  EXPECT_EQ(mode, -7);
  EXPECT_EQ(ctrl, 1);
  ASSERT_EQ(rows.size(), 10u);  // an odd mode count opens table 1
  for (const Row& row : rows) {
    EXPECT_EQ(row.name, (std::vector<int>{56, 56, 56, 56, 56}));
    EXPECT_EQ(row.digits, std::vector<int>(9, -1));  // score 0 shows no digit
  }
  EXPECT_EQ(Ini("OPTION", "Mode"), "1");
  EXPECT_EQ(Ini("OPTION", "Volume"), "100");
  EXPECT_EQ(Ini("OPTION", "Credit"), "0");
  EXPECT_EQ(Ini(kMode0, "TIME"), "12.34.56");  // carried back unchanged
  EXPECT_EQ(Ini(kMode1, "TIME"), "00.00.00");
  std::string sco = ReadFile(work_ + "/pelune.sco");
  ASSERT_EQ(sco.size(), 200u);
  EXPECT_EQ(sco.substr(0, 10), std::string(bytes.begin(), bytes.begin() + 10));

  // A negative stored volume reads as the quietest.
  WriteFile(work_ + "/pelune.ini", "[OPTION]\r\nVolume=-3\r\n");
  Run(5, nullptr, "", [&](TFormMain& f) { volume = f.Volume; });
  EXPECT_EQ(volume, -5000);
}

// A full drive when the game ends: the score and settings files keep what they held, and each is
// said once on stderr, not once for every value written.
TEST_F(PeluneTest, FilesThatCannotBeSavedAreSaidOnceAndKept) {
  Run(5);  // the first run writes both files
  const std::string sco = ReadFile(work_ + "/pelune.sco"), ini = ReadFile(work_ + "/pelune.ini");
  ASSERT_EQ(sco.size(), 200u);
  ASSERT_GT(ini.size(), 100u);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const bool ran = hako::testing::RunWithFileSizeLimit(100, [&] {
    ::dup2(out[1], 2);
    Run(5);
  });
  ::close(out[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  EXPECT_TRUE(ran);
  std::vector<std::string> lines;
  std::istringstream in(said);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("hako: ")) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << said;
  EXPECT_TRUE(lines[0].starts_with("hako: cannot save ") && lines[0].ends_with("pelune.sco: disk full"))
      << said;
  EXPECT_TRUE(lines[1].starts_with("hako: cannot save ") && lines[1].ends_with("pelune.ini: disk full"))
      << said;
  EXPECT_EQ(ReadFile(work_ + "/pelune.sco"), sco);
  EXPECT_EQ(ReadFile(work_ + "/pelune.ini"), ini);
}

TEST_F(PeluneTest, IdenticalInputGivesIdenticalTraces) {
  const char* script =
      "5 key down X\n7 key up X\n20 key down Z\n22 key up Z\n300 key down LEFT\n340 key up LEFT\n"
      "400 key down UP\n430 key up UP\n";
  std::string first = Run(900, nullptr, script);
  std::filesystem::remove(work_ + "/pelune.ini");
  std::filesystem::remove(work_ + "/pelune.sco");
  std::string second = Run(900, nullptr, script);
  EXPECT_TRUE(Reached(200));
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == second);  // not printed: a trace is long
}

}  // namespace

namespace {

// A game in each mode played until the hit, a name entered, the rank kept in the score file and
// shown by the ranking screen of the next run.
TEST_F(PeluneTest, WholeGameThenNameEntryThenRanking) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    std::filesystem::remove(work_ + "/pelune.ini");
    WriteFile(work_ + "/pelune.ini", "[OPTION]\r\nMode=" + std::to_string(mode) + "\r\nCredit=3\r\n");
    WriteScores(100, 100, 10);  // any score above 100 takes rank 1
    Bot bot;
    bot.Add(At(35), kX);
    bot.Add(At(60), kZ);
    bot.Add(At(180), kX);  // skip the stage intro
    bot.Add(At(260), kZ);  // skip the game-over picture
    bot.Add(At(290), kZ);  // "A"
    bot.Add(At(290), VK_RIGHT);
    bot.Add(At(290), kZ);  // "B"
    bot.Add(At(290), VK_DOWN);
    bot.Add(At(290), VK_DOWN);
    bot.Add(At(290), VK_LEFT);
    bot.Add(At(290), VK_LEFT);  // wraps to the end cell
    bot.Add(At(290), kZ, 5);    // held three frames: stored
    bot.Add(At(60), VK_ESCAPE);
    std::int32_t score = -1, time = -1, credit = 0, rank = 0;
    Run(8000, &bot, "", [&](TFormMain& f) {
      if (f.State == 250 && score < 0) {
        score = f.Work[65];
        time = f.Work[0];
      }
      if (f.State == 290) rank = FoundRank;
      credit = f.Credit;
    });
    ASSERT_EQ(bot.Done(), 13u) << Transitions();
    EXPECT_GT(score, 100);
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(credit, 2);
    for (int s : {200, 250, 260, 280, 290}) EXPECT_TRUE(Reached(s)) << s;

    std::string sco = ReadFile(work_ + "/pelune.sco");
    ASSERT_EQ(sco.size(), 200u);
    TablesFromBytes(std::vector<std::uint8_t>(sco.begin(), sco.end()));
    EXPECT_EQ(ScoreTables[mode][0].Score, score);
    EXPECT_EQ(ScoreTables[mode][1].Score, 100);  // the old rank 1 moved down
    EXPECT_EQ(ScoreTables[1 - mode][0].Score, 100);
    int codes[5];
    DecodeNameNumber(ScoreTables[mode][0].Name, codes);
    EXPECT_EQ(std::vector<int>(codes, codes + 5), (std::vector<int>{11, 12, 56, 56, 56}));
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d.%02d.%d%d", time / 60000, (time % 60000) / 1000,
                  (time % 1000) / 100, (time % 100) / 10);
    EXPECT_EQ(Ini(mode == 0 ? kMode0 : kMode1, "TIME"), expected);
    EXPECT_EQ(Ini(mode == 0 ? kMode1 : kMode0, "TIME"), "00.00.00");
    EXPECT_EQ(Ini(mode == 0 ? kMode0 : kMode1, "SCORE"), std::to_string(score));

    // The next run's ranking screen shows the new rank 1 in the mode's table.
    Bot next;
    next.Add(At(35), kX);
    next.Add(AtRest(60), VK_LEFT);
    next.Add(AtRest(90), VK_LEFT);
    next.Add(At(80), kZ);
    std::vector<Row> rows;
    Run(400, &next, "", [&](TFormMain& f) {
      if (f.State == (mode == 0 ? 168 : 173) && rows.empty())
        for (int k = 0; k < 2; ++k) rows.push_back(RowOf(f, k));
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, (std::vector<int>{11, 12, 56, 56, 56}));
    std::vector<int> digits;
    for (int j = 1; j <= 9; ++j) {
      int place = 1;
      for (int p = j; p < 9; ++p) place *= 10;
      digits.push_back(score >= place || j == 9 ? (score / place) % 10 : -1);
    }
    EXPECT_EQ(rows[0].digits, digits);
    EXPECT_EQ(rows[1].name, (std::vector<int>{32, 15, 22, 21, 56}));
  }
}

// Without a rank, a press held from the game-over picture into the title starts no new game.
TEST_F(PeluneTest, GameOverPressHeldIntoTheTitleStartsNoGame) {
  WriteScores(2000000000, 2000000000, 1);
  Bot bot;
  bot.Add(At(35), kX);
  bot.Add(At(60), kZ);
  bot.Add(At(180), kX);
  bot.Add(At(260), kZ, 200);
  std::int32_t credit = 0;
  int games = 0, last = 0;
  Run(6000, &bot, "", [&](TFormMain& f) {
    credit = f.Credit;
    if (f.State == 180 && last != 180) ++games;
    last = f.State;
  });
  ASSERT_EQ(bot.Done(), 4u) << Transitions();
  EXPECT_EQ(games, 1);
  EXPECT_EQ(credit, -1);
  EXPECT_FALSE(Reached(280));
  EXPECT_EQ(states_.back(), 60);
}

}  // namespace
