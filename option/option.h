// The settings tool: its form's event handling over vantor.ini (reading, the default write, the
// full write on "O K", the reset) and its program entry.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "option/option_form.h"
#include "platform/core/wintypes.h"

namespace option {

// The last line of a file written by the tool (Shift-JIS); used by the tool alone.
extern const std::string kSignature;

constexpr const char* kSettingsFile = "vantor.ini";
// Written first and then renamed over the settings file, so a reader never sees half a file.
constexpr const char* kTemporaryFile = "vantor.ini.new";
// The pictures of the levels (option_level0.bmp .. option_level3.bmp), of a life and the icon.
constexpr const char* kLevelPicture = "option_level";
constexpr const char* kLifePicture = "option_life.bmp";
constexpr const char* kIconPicture = "option_icon.bmp";

class OptionTool : public OptionForm {
 public:
  OptionTool();
  // Shows the form (Load reads the file) and handles it until the form is unloaded.
  void Run();

  std::array<std::string, 21> IniLines;
  std::int16_t ReadIndex = 0;
  std::int16_t RestIndex = 0;

 private:
  void Load();
  void ReadItem(const std::string& item);
  void Reset();
  void Write(const std::string& text);
  void LevelChange();
  void UpClick();
  void DownClick();
  void StageClick(int k);
  void RoundClick(int k);
  void OkClick();
  void LoadPictures();
};

}  // namespace option

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
