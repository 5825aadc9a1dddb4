// The main form of pelune: the whole game. Its components, every field the screens share, and one
// method per screen run once a frame for its range of states.
#pragma once
#include <cstdint>
#include <memory>

#include "dddd/bg.h"
#include "dddd/dddd.h"
#include "dddd/ddidex.h"
#include "dddd/ddidffx.h"
#include "dddd/ddsd.h"
#include "dddd/sprite.h"
#include "dddd/surface.h"
#include "platform/vcl/forms.h"

// Movement of one enemy register, in pixels per frame.
struct TEnemyMove {
  std::int32_t dx = 0, dy = 0;
};

// One bullet register's flight: where it was fired, its speed and the distance travelled.
struct BulletRecord {
  std::int32_t OriginX = 0, OriginY = 0;
  long double SpeedX = 0, SpeedY = 0;
  long double TravelX = 0, TravelY = 0;
};

class TFormMain : public vcl::TForm {
 public:
  explicit TFormMain(vcl::TComponent* owner);

  // Components placed on the form.
  TDDDD* DDDD1 = nullptr;
  TDDIDEX* DDIDEX1 = nullptr;
  TDDSD* DDSD1 = nullptr;

  // Start-up and shutdown (program.cpp).
  void FormCreate(vcl::TObject* Sender);
  void DDDD1Init(vcl::TObject* Sender, bool fNeedChange);
  void FormDestroy(vcl::TObject* Sender);
  void DDDD1Destroy(vcl::TObject* Sender);

  // Frame driver (frame.cpp).
  void AppIdle(vcl::TObject* Sender, bool& Done);
  // One frame: input, the work of the state, the picture and the status texts.
  void RunFrame();
  void InputFrame();

  // Intro, title, fades, quit and restart (title.cpp).
  void IntroFrame();
  void TitleSetup();
  void TitleFrame();
  void FadeOut(int r, int g, int b);
  void FadeIn(int r, int g, int b);
  void QuitFade();
  void ResetToIntro();
  void TitleKeys();

  // Options (options.cpp) and ranking (ranking.cpp) with their keys.
  void OptionFrame();
  void OptionKeys();
  void RankingFrame();
  void RankingKeys();

  // Game start and stage intro (game_start.cpp), play (play*.cpp).
  void GameStart();
  void StageIntroFrame();
  void PlayFrame();
  void PlayerMove();  // the movement part of InputFrame in state 200
  // Parts of play: the marks and the hit (play_player.cpp), enemies (play_enemies.cpp), bullet
  // patterns and flight (play_bullets.cpp), the score of each bullet (play_score.cpp).
  void ShowMarks();
  bool BulletHitsPlayer(int reg);
  void PlayerHit();
  void SpawnEnemy();
  void MoveEnemies();
  void FirePatterns();
  void MoveBullets();
  void ScoreBullet(int reg);

  // Rank search and name entry (name_entry.cpp).
  void NameEntryFrame();
  void NameEntryKeys();

  // Shared by play and name entry (score_display.cpp): the score and high-score digits on
  // registers 20..28 and 30..38, and a play time in milliseconds on registers 80..87.
  void ShowScores();
  void ShowPlayTime(std::int32_t ms);

  // Helpers shared by the screens (form_main.cpp).
  TDDDDSprReg* Reg(int i) { return Sprites->GetReg(i); }
  // Shape i := the rectangle (left, top)-(right, bottom) of Sheet.
  void SetShape(int i, int left, int top, int right, int bottom);
  // Registers 1..399 hidden with IShape = their own number.
  void ClearRegisters();
  // A new one-chip background of the whole screen from BackPicture.
  void NewScreenBG();
  // A new 2 x 2 checkerboard background of the Sheet rectangle at (x, y), w x h, transparent.
  void NewCheckerBG(int x, int y, int w, int h);
  // The entry of the options and ranking screens: channel 0 stopped, registers 1..399 hidden with
  // IShape = their own number at scale 1; then, unless InputLatch holds (false), Sheet := `member`
  // of graphic.qda, a checkerboard of its (x, y), w x h, and a grey back colour.
  bool EnterCheckerScreen(const char* member, int x, int y, int w, int h);
  // wave := a new sound of the archive, bound to the channel.
  void LoadWave(std::unique_ptr<TDDSDWaveData>& wave, const char* archive, const char* member, int channel);
  TDDSDChannel* Channel(int i) { return DDSD1->GetChannel(i); }
  // Plays the channel once (or looping) at Volume.
  void PlayChannel(int i, bool loop);
  // The palette-relative colour (flag byte 2) matched on Sheet.
  std::uint32_t SheetColour(int r, int g, int b);
  // The palette := SavedPalette, then UpdatePalette.
  void RestorePalette();
  // A new logo strip and rows 1..62 at (640 + random 0..59, 480).
  void ChooseLogoStrip();
  // Button n of the merged input, and the two axes.
  bool Pressed(int n) { return DDIDEX1->Button(n); }
  std::int32_t AxisX() const { return DDIDEX1->InputState.lX; }
  std::int32_t AxisY() const { return DDIDEX1->InputState.lY; }

  // Fields.
  std::unique_ptr<TDDDDSurface> Sheet;
  std::unique_ptr<TDDDDSurface> BackPicture;
  std::unique_ptr<TDDDDBG> BG;
  std::unique_ptr<TDDDDSprite> Sprites;
  std::unique_ptr<TDDSDWaveData> Wave1, Wave2;
  std::unique_ptr<TDDIDFFX> FFX;
  std::int32_t State = 0;
  std::int32_t InputLatch = 0;
  std::int32_t DesktopBits = 0;
  std::int32_t Work[71] = {};
  std::uint8_t Windowed = 0;
  std::uint8_t ShowHitMark = 0;
  std::uint8_t ScrollBG = 0;
  std::int32_t Credit = 0;
  std::int32_t Mode = 0;
  std::int32_t Ctrl = 0;
  std::int32_t Volume = 0;
  std::int32_t IntroTimer = 0;
  std::int32_t Vse2Present = 0;
  vcl::AnsiString BasePath;
  std::int32_t BulletCount = 0;
  std::int32_t FadeCount = 0;
  std::uint8_t QuitRequested = 0;
  TDDDDPaletteEntry SavedPalette[256] = {};
  vcl::AnsiString TimeMode0, TimeMode1;
  std::int32_t NameCursor = 0;

  // Play.
  std::int32_t SpawnX = 0;
  std::int32_t SpawnStep = 0;
  std::int32_t SpinAngle = 0;
  std::int32_t StartTick = 0;
  TEnemyMove EnemyMoves[3];   // registers 71, 72, 73
  BulletRecord Bullets[300];  // registers 100..399
};

extern TFormMain* FormMain;

namespace pelune {
// The program's exit code: 1 once a failure has ended the game.
extern int ExitCode;
}  // namespace pelune
