// pelune's start-up and shutdown: the main form's components, the settings and score files, the
// display objects, the key table, and the program entry.
#include <cstdio>
#include <string>

#include "pelune/form_main.h"
#include "pelune/pelune.h"
#include "pelune/random.h"
#include "pelune/score_table.h"
#include "pelune/splash.h"
#include "platform/core/files.h"
#include "platform/core/profile.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/cursor.h"

TFormMain* FormMain = nullptr;
int pelune::ExitCode = 0;

namespace {

// Section names of the two modes' best results.
const std::string kSectionMode0 = hako::sjis::FromUtf8("オリジナル");
const std::string kSectionMode1 = hako::sjis::FromUtf8("アレンジ");

// Logical input, key of set 0, key of set 1 (0: no key).
struct KeyRow {
  int input;
  std::uint32_t set0, set1;
};
constexpr KeyRow kKeyTable[] = {
    {0, 0x2C, 0x39},   // Z, Space: confirm, fast movement
    {1, 0x2D, 0},      // X: cancel, slow movement
    {3, 0xD2, 0},      // Insert: coin
    {14, 0x01, 0},     // Escape: quit
    {15, 0x3B, 0},     // F1: back to the intro
    {16, 0x42, 0},     // F8: status strip
    {17, 0, 0},        // window / full screen: a joystick button only
    {18, 0x41, 0},     // F7: hit and graze marks
    {19, 0x36, 0x2A},  // right and left Shift: game clock
    {20, 0, 0xD3},     // Delete
};

std::string IniPath(const TFormMain& f) { return f.BasePath + ".ini"; }
std::string ScorePath(const TFormMain& f) { return f.BasePath + ".sco"; }

std::int32_t ReadIniInt(const std::string& file, const char* key, int fallback) {
  return static_cast<std::int32_t>(win::GetPrivateProfileInt("OPTION", key, fallback, file.c_str()));
}

// Writes the whole score file under a temporary name and renames it into place.
bool WriteScoreFile(const std::string& path) {
  std::string dir = vcl::ExtractFilePath(path);
  std::string name = path.substr(dir.size());
  hako::safepath::Target target = hako::safepath::Resolve(dir, name);
  hako::safepath::Status status = target.status;
  if (target.ok()) {
    std::vector<std::uint8_t> bytes = TablesToBytes();
    status = hako::safepath::WriteFile(target, bytes.data(), bytes.size());
  }
  if (status != hako::safepath::Status::Ok) {
    hako::files::ReportUnsaved(path.c_str(), hako::safepath::Describe(status));
    return false;
  }
  return true;
}

}  // namespace

TFormMain::TFormMain(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption(hako::sjis::FromUtf8("ペルーネ ミラノワ"));
  SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
  SetClientWidth(230);
  SetClientHeight(86);
  KeyPreview = true;
  OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
  OnDestroy = [this](vcl::TObject* sender) { FormDestroy(sender); };
  DDDD1 = new TDDDD(this);
  DDDD1->SetDisplayMode(dmWinVariable);
  DDDD1->BackColor = 0;
  DDDD1->AutoDisplayModeInitialize = false;
  DDDD1->DisableScreenSaver = true;
  DDDD1->Use3D = false;
  DDDD1->D3DOptions = 0;
  DDDD1->VsyncAtWindowed = true;
  DDDD1->AllowRakugaki = false;
  DDDD1->OnInit = [this](vcl::TObject* sender, bool needChange) { DDDD1Init(sender, needChange); };
  DDDD1->OnDestroy = [this](vcl::TObject* sender) { DDDD1Destroy(sender); };
  DDIDEX1 = new TDDIDEX(this);
  DDIDEX1->BackGround = true;
  DDSD1 = new TDDSD(this);
  DDSD1->ChannelCount = 2;
}

void TFormMain::FormCreate(vcl::TObject*) {
  SetClientWidth(640);
  SetClientHeight(480);

  FFX = std::make_unique<TDDIDFFX>(DDIDEX1);
  DDIDEX1->SetAutoCenter(2, true);
  FFX->LoadFromFile("machineGun.ffx");
  FFX->Apply(2);
  FFX->SetTriggerButton(-1);

  // On a CD-ROM the files go to the Windows folder; otherwise beside the program.
  char current[win::MAX_PATH] = {};
  win::GetCurrentDirectory(sizeof current, current);
  std::string drive = std::string(current).substr(0, 2) + "\\";
  if (win::GetDriveType(drive.c_str()) == win::DRIVE_CDROM) {
    char windows[300] = {};
    win::GetWindowsDirectory(windows, sizeof windows);
    BasePath = std::string(windows) + "\\pelune";
  } else {
    char program[win::MAX_PATH] = {};
    win::GetModuleFileName(nullptr, program, sizeof program);
    BasePath = vcl::ExtractFilePath(program) + "pelune";
  }

  std::string ini = IniPath(*this);
  if (vcl::FileExists(ini)) {
    Mode = ReadIniInt(ini, "Mode", 0);
    // Stored as 0..100; a value outside that range is clamped to the volume's range.
    std::int64_t stored = ReadIniInt(ini, "Volume", 80);
    std::int64_t volume = (stored - 100) * 50;
    Volume = static_cast<std::int32_t>(volume < -5000 ? -5000 : volume > 0 ? 0 : volume);
    Ctrl = ReadIniInt(ini, "Ctrl", 1) == 2 ? 2 : 1;
    Credit = ReadIniInt(ini, "Credit", 1);
    char time[100] = {};
    win::GetPrivateProfileString(kSectionMode0.c_str(), "TIME", "00.00.00", time, sizeof time, ini.c_str());
    TimeMode0 = time;
    win::GetPrivateProfileString(kSectionMode1.c_str(), "TIME", "00.00.00", time, sizeof time, ini.c_str());
    TimeMode1 = time;
  } else {
    Mode = 0;
    Volume = -1000;
    Ctrl = 1;
    Credit = 0;
    TimeMode0 = "00.00.00";
    TimeMode1 = "00.00.00";
  }

  std::string sco = ScorePath(*this);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (vcl::FileExists(sco)) bytes = hako::files::ReadWholeFile(sco.c_str());
  if (bytes) {
    TablesFromBytes(*bytes);
  } else {
    FillDefaultTables();
  }

  Vse2Present = vcl::FileExists("vse2.qda") ? 1 : 0;
  Work[66] = ScoreTables[Mode & 1][0].Score;
}

void TFormMain::DDDD1Init(vcl::TObject*, bool) {
  DesktopBits = TDDDD::GetDesktopBitCount();
  DDDD1->InitDisplay(true, 640, 480, 8, 0, "");

  Sheet = std::make_unique<TDDDDSurface>(DDDD1, 640, 480, 0);
  BackPicture = std::make_unique<TDDDDSurface>(DDDD1, 640, 480, 0);
  Sheet->LoadFromArchive("graphic.qda", "title.bmp");
  BackPicture->LoadFromArchive("graphic.qda", "bg001.bmp");
  Sheet->SetColorKey(Sheet->GetPixel(1, 1));

  DDDD1->LoadPaletteFromArchive("graphic.qda", "main.bmp");
  DDDD1->UpdatePalette();
  DDDD1->ClearBackBuffer();
  DDDD1->Flip();
  DDDD1->ClearBackBuffer();

  NewScreenBG();

  Sprites = std::make_unique<TDDDDSprite>(400, 400);
  SetShape(0, 0, 440, 640, 480);
  for (int i = 0; i < 400; ++i) Reg(i)->IShape = i;
  Sprites->SetZCount(1);
  Reg(0)->X = 0;
  Reg(0)->Y = 0;
  Reg(0)->Hide();
  ChooseLogoStrip();

  DDDD1->BackColor = static_cast<std::int32_t>(SheetColour(0, 0, 0));

  for (const KeyRow& k : kKeyTable) {
    DDIDEX1->SetKey(0, k.input, k.set0);
    DDIDEX1->SetKey(1, k.input, k.set1);
  }

  DDSD1->ChannelCount = 2;
  win::ShowCursor(win::FALSE);
  vcl::Application->OnIdle = [this](vcl::TObject* sender, bool& done) { AppIdle(sender, done); };

  State = 30;
  IntroTimer = 0;
  ShowHitMark = 0;
  ScrollBG = 1;
}

void TFormMain::FormDestroy(vcl::TObject*) {
  win::ShowCursor(win::TRUE);
  if (vcl::Application) vcl::Application->OnIdle = nullptr;
  BG.reset();
  Sprites.reset();
  Wave1.reset();
  Wave2.reset();

  // The score file first; a failure there never keeps the settings from being written.
  WriteScoreFile(ScorePath(*this));

  std::string ini = IniPath(*this);
  auto write = [&](const char* section, const char* key, const std::string& value) {
    win::WritePrivateProfileString(section, key, value.c_str(), ini.c_str());  // a failure is said once there
  };
  write("OPTION", "Mode", vcl::IntToStr(Mode & 1));
  write("OPTION", "Volume", vcl::IntToStr(Volume / 50 + 100));
  write("OPTION", "Ctrl", vcl::IntToStr(Ctrl));
  write("OPTION", "Credit", vcl::IntToStr(Credit));
  const char* sections[2] = {kSectionMode0.c_str(), kSectionMode1.c_str()};
  const vcl::AnsiString* times[2] = {&TimeMode0, &TimeMode1};
  for (int t = 0; t < 2; ++t) {
    write(sections[t], "SCORE", vcl::IntToStr(ScoreTables[t][0].Score));
    write(sections[t], "NAME", NameNumberText(ScoreTables[t][0].Name));
    write(sections[t], "TIME", *times[t]);
  }
  FFX.reset();
}

void TFormMain::DDDD1Destroy(vcl::TObject*) {
  Sheet.reset();
  BackPicture.reset();
}

namespace pelune {

int WinMain(win::HINSTANCE, win::HINSTANCE, char*, int) {
  // Every run starts from the same state, also when tests run the game more than once.
  RandSeed = 0;
  ExitCode = 0;
  FoundRank = 0;
  NameLength = 0;
  return PeluneMain();
}

}  // namespace pelune
