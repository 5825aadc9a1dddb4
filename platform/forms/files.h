// The forms run time's program folder and text-file statements (Open ... For Input/Output,
// Input #, EOF, Print #, Close) and its run-time errors, which end the program with a message box.
#pragma once
#include <functional>
#include <string>

namespace forms {

// A run-time error raised by a statement: its number and text (Shift-JIS).
struct RunTimeError {
  int Number = 0;
  std::string Description;
};

// App.Path: the program's folder, without a final backslash (except at a drive's root).
std::string AppPath();
void ChDir(const std::string& path);     // error 76 when the folder does not exist
void ChDrive(const std::string& drive);  // the first letter names the drive; error 68 when it is unknown

// Open #n for input: error 53 when the file cannot be opened; 55 when #n is open already.
void OpenForInput(int fileNumber, const std::string& path);
// Open #n for output: the file is made empty (created when missing).
void OpenForOutput(int fileNumber, const std::string& path);
// Input #n: the next item; an item ends at a comma or at the end of its line; error 62 past the end.
std::string InputItem(int fileNumber);
bool Eof(int fileNumber);
// Print #n: the text and a carriage return and line feed.
void Print(int fileNumber, const std::string& text);
void Close(int fileNumber);
void CloseAll();

// Runs an event of the program: a run-time error in it shows the run time's message box (caption
// the program's title) and ends the program: false is returned, every file is closed.
bool Run(const std::function<void()>& body, const char* title);

}  // namespace forms
