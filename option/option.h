// The settings tool: its form's event handling over vantor.ini (reading, the default write, the
// full write on "O K", the reset) and its program entry.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "option/option_files.h"
#include "option/option_form.h"
#include "platform/core/wintypes.h"
#include "platform/forms/files.h"

namespace option {

// The last line of a file written by the tool (Shift-JIS); used by the tool alone.
extern const std::string kSignature;

class OptionTool : public OptionForm {
 public:
  OptionTool();
  // Shows the form (Load reads the file) and handles it until the form is unloaded.
  void Run();

  std::array<std::string, 21> IniLines;
  std::int16_t ReadIndex = 0;
  std::int16_t RestIndex = 0;
  // The number of the run-time error over the settings file that ended the run (0: none): the
  // program's exit code.
  int EndingError = 0;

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
  // Names the settings file and what is wrong on stderr, keeps the error's number and raises it,
  // so the run time shows its box and ends the program.
  [[noreturn]] void EndOver(const forms::RunTimeError& error, const char* verb, const char* reason);
};

}  // namespace option

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, char* commandLine, int show);
