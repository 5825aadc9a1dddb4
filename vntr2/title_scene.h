// CTitleScene: vntr2's title, the hub between games: the logo intro, the picture zoom, the menu
// over a star field, the options page, the ranking pages and the name entry.
#pragma once
#include <cstdint>

#include "gamelib/qorm_dd.h"
#include "gamelib/sound_player.h"
#include "gamelib/sprite_table.h"
#include "vntr2/ranking.h"

// TitlePhase values.
constexpr int TITLE_INTRO = 6502;
constexpr int TITLE_WIPE = 6400;
constexpr int TITLE_MENU = 6500;
constexpr int TITLE_DECIDE = 8000;
constexpr int TITLE_NAMEENTRY = 8001;
constexpr int TITLE_RANKING = 5900;
constexpr int TITLE_OPTIONS = 5606;

class CTitleScene : public CSpriteTable, public CSoundPlayer {
 public:
  CTitleScene();
  explicit CTitleScene(QormDD* screen);
  ~CTitleScene() override;

  int Init(QormDD* screen);
  int EnterTitle();
  // One frame: STATE_TITLE to stay, STATE_PLAY, STATE_DEMO or STATE_EXIT.
  int Frame();
  void InitSparkles();
  void DrawSparkles();
  void InitStars();
  void MoveStars();
  int DrawName(int x, int y, const char* text, int max);
  // One frame of a page: 1 to stay, 0 to leave.
  int Options();
  int ShowRanking();
  int NameEntry();
  int EnterRanking(int score1, int character1, int type1, int score2, int character2, int type2,
                   int difficulty);

  int TitlePhase = 0;
  CRanking Ranking;
  std::int32_t LogoX[64] = {};
  std::int32_t LogoSpeed[64] = {};
  std::int32_t StarDistance[256] = {};
  std::int32_t StarSpeed[256] = {};
  double StarAngle[256] = {};
  std::int32_t SparkleX[8] = {};
  std::int32_t SparkleY[8] = {};
  int MenuItem = 0;
  int MenuScroll = 0;
  int MenuScrollSpeed = 0;
  int PhaseCounter = 0;
  int Lives = 0;
  int Difficulty = 0;
  int KeyboardPlayer = 0;
  int StartStage = 0;
  int KeyboardLatch = 0;
  int RankingPage = 0;
  int OptionsLastItem = 0;
  int OptionsCursor = 0;
  int EntryDone[2] = {};
  int EntryScore[2] = {};
  int EntryRank[2] = {};
  int EntryCharacter[2] = {};
  int EntryType[2] = {};
  int EntryTotalRank[2] = {};
  int EntryStep = 0;
  int LetterCursor[2] = {};
  int NamePos[2] = {};
  char EntryName[2][RANKING_NAME_BYTES] = {};
  int StartPlayer = 0;
  int DemoStage = 0;
};
