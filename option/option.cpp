// The settings tool's event handling: reads vantor.ini item by item, replaces a file without the
// tool's signature with the default layout at once, writes the 19-line layout on "O K".
#include "option/option.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/forms/files.h"

namespace option {

// Compared against the element read at index 18 to tell a file this tool wrote from any other.
const std::string kSignature = J("設定保存済み");

namespace {

constexpr int kFileNumber = 1;
const std::string kLineEnd = "\r\n";

// The layout's defaults of elements 0..16 (the empty lines hold a line end but are never written).
const char* const kDefaults[17] = {
    "[VANTORSTAR]", "DIPSWITCH=ON", "\r\n",    "[SOUND]",   "DIRECTSOUND=ON", "PLAY=ON",
    "\r\n",         "[DIFFICULTY]", "Level=1", "\r\n",      "[PLAYERDATA]",   "REST=2",
    "STAGE=1",      "ROUND=1",      "\r\n",    "[DISPLAY]", "BGMODE=0"};

// These indices are written as blank lines whatever IniLines holds there.
bool IsEmptyLine(int index) { return index == 2 || index == 6 || index == 9 || index == 14 || index == 17; }

// An 8-bit uncompressed BMP as 0x00RRGGBB rows, top first; false, with the file named on stderr
// once, when the file is missing or not such a picture whole.
bool ReadPicture(const std::string& path, std::vector<std::uint32_t>* pixels, int* width, int* height) {
  auto file = hako::files::ReadWholeFile(path.c_str());
  if (!file) {
    hako::files::ReportUnloadable(path.c_str(), hako::files::OpenFailure());
    return false;
  }
  const std::vector<std::uint8_t>& b = *file;
  auto refuse = [&](const std::string& why) {
    hako::files::ReportUnloadable(path.c_str(), why.c_str());
    return false;
  };
  constexpr std::size_t kHeaders = 54;  // file header and information header
  // Fields up to offset 46 are read below, so a file under 54 bytes is refused first.
  if (b.size() < kHeaders) return refuse(hako::files::CutShort(b.size(), kHeaders));
  if (b[0] != 'B' || b[1] != 'M') return refuse("not a BMP picture");
  auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8); };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const std::uint32_t offset = u32(10), header = u32(14);
  const std::int32_t w = static_cast<std::int32_t>(u32(18)), h = static_cast<std::int32_t>(u32(22));
  if (u16(28) != 8 || u32(30) != 0) return refuse("not an uncompressed 8-bit picture");
  // Width must be 1..1024; a negative height marks rows stored top first, a positive one rows
  // stored bottom first, both limited to 1024.
  if (w <= 0 || w > 1024 || h == 0 || h > 1024 || h < -1024) return refuse("bad picture size");
  const int rows = h < 0 ? -h : h;
  std::uint32_t colours = u32(46);
  if (colours == 0 || colours > 256) colours = 256;
  const std::size_t table = 14 + static_cast<std::size_t>(header);
  // Rows are padded to 4 bytes: a width of 33 gives a stride of 36.
  const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  // The file must hold both the colour table, which starts after the 14-byte file header and the
  // declared information header, and every pixel row.
  const std::size_t whole = std::max<std::size_t>(table + colours * 4, offset + stride * rows);
  if (whole > b.size()) return refuse(hako::files::CutShort(b.size(), whole));
  pixels->assign(static_cast<std::size_t>(w) * rows, 0);
  for (int y = 0; y < rows; ++y) {
    // For a positive height, output row 0 comes from the last row stored in the file.
    const std::size_t row = offset + stride * static_cast<std::size_t>(h < 0 ? y : rows - 1 - y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t index = b[row + x];
      // Indexes past the colour table leave the pixel at 0.
      if (index >= colours) continue;
      const std::size_t c = table + index * 4;  // blue, green, red, reserved
      (*pixels)[static_cast<std::size_t>(y) * w + x] = u32(c) & 0xFFFFFF;
    }
  }
  *width = w;
  *height = rows;
  return true;
}

}  // namespace

// Cmd_END only resets the controls and lines; the file changes only on O K.
OptionTool::OptionTool() {
  Form1.OnLoad = [this] { Load(); };
  HScroll.OnChange = [this] { LevelChange(); };
  Cmd_UP.OnClick = [this] { UpClick(); };
  Cmd_DOWN.OnClick = [this] { DownClick(); };
  Opt_ST.OnClick([this](int k) { StageClick(k); });
  Opt_RND.OnClick([this](int k) { RoundClick(k); });
  Cmd_END.OnClick = [this] { Reset(); };
  Cmd_OK.OnClick = [this] { OkClick(); };
}

void OptionTool::Run() { Form1.Show(); }

void OptionTool::LoadPictures() {
  // A level or life picture that fails to read keeps whatever pixels its image held, since
  // ReadPicture returns before assigning.
  for (int k = 0; k < 4; ++k) {
    forms::Image& lv = Img_LV[k];
    ReadPicture(kLevelPicture + std::to_string(k) + ".bmp", &lv.Picture, &lv.PictureWidth, &lv.PictureHeight);
  }
  for (forms::Image& life : Img_REST)
    ReadPicture(kLifePicture, &life.Picture, &life.PictureWidth, &life.PictureHeight);
  int w = 0, h = 0;
  // The icon is kept only when it is square; otherwise it is emptied, even after a successful
  // read.
  if (ReadPicture(kIconPicture, &Form1.Icon, &w, &h) && w == h) {
    Form1.IconSize = w;
  } else {
    Form1.Icon.clear();
  }
}

void OptionTool::Load() {
  forms::ChDir(forms::AppPath());
  LoadPictures();
  try {
    forms::OpenForInput(kFileNumber, kSettingsFile);
  } catch (const forms::RunTimeError& error) {
    // EndOver throws, so a settings file that cannot be opened ends Load here.
    EndOver(error, "open", hako::files::OpenFailure());
  }
  while (!forms::Eof(kFileNumber)) {
    const std::string item = forms::InputItem(kFileNumber);
    // Lines past the array are still matched but not kept (the array holds 21).
    if (ReadIndex >= 0 && ReadIndex < static_cast<int>(IniLines.size())) IniLines[ReadIndex] = item;
    ReadItem(item);
    // ReadIndex is 16-bit; stopping at INT16_MAX keeps the increment from overflowing on a very
    // long file.
    if (ReadIndex < INT16_MAX) ++ReadIndex;
  }
  forms::Close(kFileNumber);
  // A file whose 19th element is the signature is kept as read; ReadItem has already set the
  // controls from it.
  if (IniLines[18] == kSignature) return;

  // Anything else is replaced by the defaults, which Reset also applies to the controls.
  Reset();
  std::string text;
  // Each of the 17 elements gets a line end, blanks included; index 16 adds "BGMODE=0" and CR LF.
  for (int i = 0; i <= 16; ++i) text += (IsEmptyLine(i) ? std::string() : IniLines[i]) + kLineEnd;
  // Print # adds the last line end.
  text.resize(text.size() - kLineEnd.size());
  Write(text);
  // Marks the in-memory lines as the tool's own, so OkClick writes element 18 as the signature.
  IniLines[17] = kLineEnd;
  IniLines[18] = kSignature;
}

// Each item is checked against every key; ReadItem shows images and selects options but hides
// nothing except the first life on REST=0.
void OptionTool::ReadItem(const std::string& item) {
  for (int n = 0; n <= 3; ++n) {
    if (item == "LEVEL=" + std::to_string(n)) {
      Img_LV[n].Visible = true;
      HScroll.SetValue(n);
    }
  }
  if (item == "REST=0") {
    Img_REST[0].Visible = false;
    // RestIndex runs -1..6, -1 meaning no lives shown; the written REST value is RestIndex + 1.
    RestIndex = -1;
    Cmd_DOWN.Enabled = false;
  }
  for (int n = 1; n <= 6; ++n) {
    if (item == "REST=" + std::to_string(n)) {
      for (int k = 0; k < n; ++k) Img_REST[k].Visible = true;
      // REST=2 shows lives 0 and 1 and gives RestIndex 1, the same state Reset sets.
      RestIndex = static_cast<std::int16_t>(n - 1);
    }
  }
  if (item == "REST=7") {
    for (forms::Image& life : Img_REST) life.Visible = true;
    RestIndex = 6;
    Cmd_UP.Enabled = false;
  }
  for (int n = 1; n <= 5; ++n) {
    if (item == "STAGE=" + std::to_string(n)) {
      Opt_ST(n - 1).Font.Bold = true;
      Opt_ST(n - 1).SetValue(true);
      Lbl_STAGE.Caption = Opt_ST(n - 1).Caption;
    }
  }
  for (int n = 1; n <= 2; ++n) {
    if (item == "ROUND=" + std::to_string(n)) {
      Opt_RND(n - 1).Font.Bold = true;
      Opt_RND(n - 1).SetValue(true);
      Lbl_ROUND.Caption = J(n == 1 ? "１週目" : "２週目");
    }
  }
}

// Restores only elements 0..16 and the controls; nothing is written here, and elements 17 and 18
// keep their values.
void OptionTool::Reset() {
  for (int i = 0; i <= 16; ++i) IniLines[i] = kDefaults[i];
  for (int k = 0; k < 5; ++k) Opt_ST(k).Font.Bold = k == 0;
  Lbl_STAGE.Caption = Opt_ST(0).Caption;
  Opt_ST(0).SetValue(true);
  Opt_RND(0).Font.Bold = true;
  Opt_RND(1).Font.Bold = false;
  Lbl_ROUND.Caption = J("１週目");
  Opt_RND(0).SetValue(true);
  for (int k = 0; k < 7; ++k) Img_REST[k].Visible = k <= 1;
  RestIndex = 1;
  Cmd_UP.Enabled = true;
  Cmd_DOWN.Enabled = true;
  for (int k = 0; k < 4; ++k) Img_LV[k].Visible = k == 1;
  HScroll.SetValue(1);
}

// Prints the text and a line end into a temporary file, then renames it over the settings file. A
// write that fails leaves the settings file as it was and no temporary file.
void OptionTool::Write(const std::string& text) {
  try {
    forms::OpenForOutput(kFileNumber, kTemporaryFile);
    forms::Print(kFileNumber, text);
    forms::Close(kFileNumber);
    if (!win::MoveFileEx(kTemporaryFile, kSettingsFile, win::MOVEFILE_REPLACE_EXISTING))
      throw forms::RunTimeError{75, J("パス/ファイル アクセス エラーです。")};
  } catch (const forms::RunTimeError& error) {
    const char* why = hako::files::SaveFailure();  // before closing and deleting change the last error
    forms::Close(kFileNumber);
    win::DeleteFile(kTemporaryFile);
    EndOver(error, "save", why);
  }
}

void OptionTool::EndOver(const forms::RunTimeError& error, const char* verb, const char* reason) {
  hako::files::EndOverFile(verb, kSettingsFile, reason);
  // The number is stored before throwing so WinMain returns it if control reaches its return.
  EndingError = error.Number;
  throw error;
}

void OptionTool::LevelChange() {
  const int v = HScroll.Value();
  for (int k = 0; k < 4; ++k) Img_LV[k].Visible = k == v;
  IniLines[8] = "LEVEL=" + std::to_string(v);
}

void OptionTool::UpClick() {
  // Shows the next life image; at RestIndex 6 all seven are visible and Up is disabled.
  if (RestIndex < 6) {
    Img_REST[RestIndex + 1].Visible = true;
    ++RestIndex;
    Cmd_DOWN.Enabled = true;
  }
  if (RestIndex == 6) Cmd_UP.Enabled = false;
  IniLines[11] = "REST=" + std::to_string(RestIndex + 1);
}

void OptionTool::DownClick() {
  // Hides the topmost visible life; at -1 none remain and Down is disabled.
  if (RestIndex >= 0) {
    Img_REST[RestIndex].Visible = false;
    --RestIndex;
    Cmd_UP.Enabled = true;
  }
  if (RestIndex == -1) Cmd_DOWN.Enabled = false;
  IniLines[11] = "REST=" + std::to_string(RestIndex + 1);
}

void OptionTool::StageClick(int k) {
  for (int i = 0; i < 5; ++i) Opt_ST(i).Font.Bold = i == k;
  Lbl_STAGE.Caption = Opt_ST(k).Caption;
  IniLines[12] = "STAGE=" + std::to_string(k + 1);
}

void OptionTool::RoundClick(int k) {
  for (int i = 0; i < 2; ++i) Opt_RND(i).Font.Bold = i == k;
  Lbl_ROUND.Caption = J(k == 0 ? "１週目" : "２週目");
  IniLines[13] = "ROUND=" + std::to_string(k + 1);
}

void OptionTool::OkClick() {
  std::string text;
  // 19 elements joined by 18 line ends, Write's print adding the last; after Load, element 18
  // holds kSignature because Load either found it or set it.
  for (int i = 0; i <= 18; ++i) {
    if (i > 0) text += kLineEnd;
    if (!IsEmptyLine(i)) text += IniLines[i];
  }
  Txt.Text = text;
  Write(Txt.Text);
  Form1.Unload();
}

}  // namespace option

// Returns 0 unless EndOver recorded an error number.
int WinMain(win::HINSTANCE, win::HINSTANCE, char*, int) {
  option::OptionTool tool;
  tool.Run();
  return tool.EndingError;
}
