// Whole runs of qormgame in-process: exit codes, the start dialog answered every way, the single
// instance, set-up failures, the Esc rule, first-run writes, a game start and identical traces.
#include "platform/win/program.h"

#include <functional>
#include <vector>

#include "platform/core/sync.h"
#include "platform/win/dialog.h"
#include "qormgame/ranking_table.h"
#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {
namespace {

class ProgramTest : public QormTest {
 protected:
  void TearDown() override {
    hako::dialogs::ResetForTests();
    QormTest::TearDown();
  }
  // One run of the program in the working folder; `prepare` runs after the platform is reset.
  std::string Run(
      const std::string& script, int frames, int* code, const std::function<void()>& prepare = [] {}) {
    ResetPlatform();
    hako::dialogs::ResetForTests();
    prepare();
    WriteFile(work_ + "/input.txt", script);
    ::setenv("HAKO_INPUT", (work_ + "/input.txt").c_str(), 1);
    ::setenv("HAKO_FRAMES", std::to_string(frames).c_str(), 1);
    ::setenv("HAKO_TRACE", (work_ + "/trace.txt").c_str(), 1);
    std::filesystem::remove(work_ + "/trace.txt");
    hako::env::ResetForTests();
    char name[] = "qormgame";
    char* argv[] = {name, nullptr};
    *code = hako::RunProgram(1, argv, &WinMain);
    for (const char* v : {"HAKO_INPUT", "HAKO_FRAMES", "HAKO_TRACE"}) ::unsetenv(v);
    hako::env::ResetForTests();
    return ReadFile(work_ + "/trace.txt");
  }
  static int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
};

constexpr const char* kStart = "0 dialog 269 button 1003\n";

TEST_F(ProgramTest, StartDialogAnswers) {
  struct Case {
    const char* script;
    int code;
    int frames;       // presented
    int useHardware;  // afterwards
  };
  const Case cases[] = {
      {"0 dialog 269 button 1003\n", 0, 20, 1},
      {"0 dialog 269 radio 1001\n0 dialog 269 button 1003\n", 0, 20, 0},
      {"0 dialog 269 radio 1001\n0 dialog 269 radio 1000\n0 dialog 269 button 1003\n", 0, 20, 1},
      {"0 dialog 269 radio 1001\n0 dialog 269 rclick\n", 0, 20, 0},  // a right click starts too
      {"0 dialog 269 close\n", 2, 0, 1},
      {"0 dialog 269 key RETURN\n0 dialog 269 close\n", 2, 0, 1},  // Enter does not start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::filesystem::remove(work_ + "/vantor.ini");
    int code = -1;
    const std::string trace = Run(c.script, 20, &code);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(Lines(trace), c.frames);
    EXPECT_EQ(g_Qorm.useHardware, c.useHardware);
    // Closing the dialog ends the program before the settings are read.
    EXPECT_EQ(std::filesystem::exists(work_ + "/vantor.ini"), c.code == 0);
  }
  EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
}

TEST_F(ProgramTest, TheDialogShowsItsTexts) {
  ::setenv("HAKO_DEBUG", "1", 1);
  int code = -1;
  Run(kStart, 1, &code);
  ::unsetenv("HAKO_DEBUG");
  const std::string log = hako::debug::Captured();
  // The caption and the button text, written as UTF-8.
  EXPECT_NE(log.find("Dialog 269 shown: ヴァントルスター"), std::string::npos);
  EXPECT_NE(log.find("Dialog 269 item 1003: 始める"), std::string::npos);
}

TEST_F(ProgramTest, ASecondCopyEndsAtOnce) {
  int code = -1;
  const std::string trace = Run(kStart, 20, &code, [] {
    win::WNDCLASS wc;
    wc.lpfnWndProc = &win::DefWindowProc;
    wc.lpszClassName = "OurDemoClass";
    win::RegisterClass(&wc);
    win::CreateWindow("OurDemoClass", "Vantor star", win::WS_SYSMENU, 0, 0, 640, 480, nullptr, nullptr,
                      nullptr, nullptr);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(trace, "");
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vantor.ini"));
}

TEST_F(ProgramTest, SetUpFailuresEndWithCodeOne) {
  struct Case {
    std::function<void()> prepare;
    const char* text;
    int frames;  // the display's two clearing flips come before the sound set-up
  };
  const Case cases[] = {
      {[] { hako::ddraw_test::FailNext("SetDisplayMode"); }, "Could not set display mode", 0},
      {[] { hako::ddraw_test::FailNext("CreateSurface", dd::DDERR_OUTOFMEMORY); },
       "Could not create the primary surface!", 0},
      {[] { hako::audio::SetDeviceMissingForTests(true); }, "Could not create DirectSound object!", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int code = -1;
    const std::string trace = Run(kStart, 20, &code, c.prepare);
    hako::audio::SetDeviceMissingForTests(false);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Lines(trace), c.frames);
    EXPECT_NE(hako::debug::Captured().find(c.text), std::string::npos);
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
  }
}

TEST_F(ProgramTest, HoldingEscClosesOnTheEleventhPass) {
  int code = -1;
  // Esc goes down once 5 frames are shown: passes 6..16 find it held and the 11th closes.
  std::string trace = Run(std::string(kStart) + "5 key down ESCAPE\n", 200, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Lines(trace), 16);
  // Released after ten passes, pressed again: the count starts over.
  trace = Run(std::string(kStart) + "5 key down ESCAPE\n15 key up ESCAPE\n16 key down ESCAPE\n", 200, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Lines(trace), 27);
  trace = Run(std::string(kStart) + "5 key down ESCAPE\n15 key up ESCAPE\n", 100, &code);
  EXPECT_EQ(Lines(trace), 100);
}

TEST_F(ProgramTest, FirstRunWritesAndAFramePeriodFromTheFile) {
  int code = -1;
  std::string trace = Run(kStart, 40, &code);
  EXPECT_EQ(Ini("VANTORSTAR", "DIPSWITCH"), "OFF");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "1");
  EXPECT_EQ(Ini("PLAYERDATA", "REST"), "2");
  EXPECT_EQ(Ini("DISPLAY", "BGMODE"), "0");
  // The frame period paces the loop: 40 frames of 50 ms take about twice as long as of 25 ms.
  auto lastTime = [](const std::string& t) {
    const auto line = t.substr(t.rfind('\n', t.size() - 2) + 1);
    return std::stol(line.substr(line.find(' ') + 1));
  };
  const long at25 = lastTime(trace);
  WriteFile(work_ + "/vantor.ini", "[VANTORSTAR]\r\nDIPSWITCH=ON\r\n[DIFFICULTY]\r\nFRAMELATE=50\r\n");
  trace = Run(kStart, 40, &code);
  const long at50 = lastTime(trace);
  EXPECT_GT(at50 - at25, 39 * 20);
  EXPECT_EQ(Ini("VANTORSTAR", "DIPSWITCH"), "ON");
  EXPECT_EQ(Ini("DIFFICULTY", "LEVEL"), "<none>");  // nothing written with the switch on
}

TEST_F(ProgramTest, AGameFromTheTitleStartsAtTheStageOfTheSettings) {
  const std::string script = std::string(kStart) +
                             "20 key down SPACE\n22 key up SPACE\n"   // the intro ends
                             "40 key down SPACE\n42 key up SPACE\n"   // start
                             "60 key down SPACE\n62 key up SPACE\n";  // this ship
  for (const auto& [stage, want] : {std::pair{"3", 3}, std::pair{"9", 1}}) {
    SCOPED_TRACE(stage);
    WriteFile(work_ + "/vantor.ini",
              std::string("[VANTORSTAR]\r\nDIPSWITCH=ON\r\n[PLAYERDATA]\r\nSTAGE=") + stage + "\r\n");
    int code = -1;
    const std::string trace = Run(script, 120, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Lines(trace), 120);
    EXPECT_EQ(g_Qorm.currentStage, want);
    EXPECT_EQ(g_Qorm.sceneCode, SCENE_PLAY);
  }
}

TEST_F(ProgramTest, TwoRunsGiveIdenticalTraces) {
  const std::string script = std::string(kStart) +
                             "30 key down SPACE\n31 key up SPACE\n50 key down DOWN\n"
                             "52 key up DOWN\n70 key down SPACE\n72 key up SPACE\n";
  int code = -1;
  const std::string first = Run(script, 150, &code);
  std::filesystem::remove(work_ + "/vantor.ini");
  const std::string second = Run(script, 150, &code);
  EXPECT_EQ(Lines(first), 150);
  EXPECT_EQ(first, second);
}

// A whole game: title, stage 1, a pause with Delete that ends the game, game over, name entry of
// three letters, the ranking, and the title again; two runs give the same frames.
TEST_F(ProgramTest, AWholeGameFromTitleToRankingAndBack) {
  const std::string script = std::string(kStart) +
                             "20 key down SPACE\n22 key up SPACE\n"      // the intro ends
                             "40 key down SPACE\n42 key up SPACE\n"      // start
                             "60 key down SPACE\n62 key up SPACE\n"      // this ship
                             "150 key down F1\n152 key up F1\n"          // pause
                             "160 key down DELETE\n260 key up DELETE\n"  // the last life falls
                             "560 key down Z\n562 key up Z\n570 key down Z\n572 key up Z\n"
                             "580 key down Z\n582 key up Z\n590 key down Z\n592 key up Z\n"
                             "640 key down Z\n642 key up Z\n";  // the ranking ends
  // A table of low scores, so that even a score of 0 takes the top row.
  auto lowScores = [this] {
    std::string table(10 * sizeof(ScoreEntry), '\0');
    for (int row = 0; row < 10; ++row) table[row * 12 + 4] = 25;  // "Z"
    WriteFile(work_ + "/vantor.sco", table);
  };
  std::vector<std::string> traces;
  for (int run = 0; run < 2; ++run) {
    std::filesystem::remove(work_ + "/vantor.ini");
    int code = -1;
    traces.push_back(Run(script, 720, &code, lowScores));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_Qorm.sceneCode, SCENE_TITLE);
    const std::string table = ReadFile(work_ + "/vantor.sco");
    ASSERT_EQ(table.size(), 120u);
    // The new top row: score 0, the name A A A and a blank, the ship's mark 0.
    EXPECT_EQ(table.substr(0, 12), std::string("\0\0\0\0\0\0\0\x1d\0\0\0\0", 12));
    EXPECT_EQ(table[12 + 4], 25);  // the old rows moved down
  }
  EXPECT_EQ(Lines(traces[0]), 720);
  EXPECT_EQ(traces[0], traces[1]);
  // A guard against unnoticed changes of any frame: the trace's hash as it stood when the game was
  // built. A change to what is drawn or when must come with a new value here.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char ch : traces[0]) hash = (hash ^ ch) * 1099511628211ull;
  EXPECT_EQ(hash, 13456891667620828864ull);
}

// Left alone, the title starts the attract demo (stage 1 under the ranking) and the demo returns to
// the title after its 400 frames and the fade.
TEST_F(ProgramTest, TheAttractDemoRunsAndReturnsToTheTitle) {
  struct Case {
    int frames;
    int scene;
  };
  for (const Case& c : {Case{1700, SCENE_PLAY}, Case{2060, SCENE_TITLE}}) {
    SCOPED_TRACE(c.frames);
    int code = -1;
    Run(kStart, c.frames, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g_Qorm.sceneCode, c.scene);
    EXPECT_EQ(g_Qorm.currentStage, 1);
  }
}

}  // namespace
}  // namespace qormgame_test
