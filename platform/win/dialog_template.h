// Dialog templates: the layout of a dialog in dialog units of its font, its items and their
// styles, registered by resource id or name as a program's dialog resources.
#pragma once
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/win/controls.h"

namespace win {

// Dialog styles.
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_3DLOOK = 0x4;
constexpr DWORD DS_CENTER = 0x800;

// One item: its window class (WC_BUTTON, WC_STATIC, WC_EDIT, WC_SCROLLBAR), text (Shift-JIS),
// id (-1 for an item nobody addresses), position and size in dialog units, and window and
// control styles. Items are visible unless `hidden`; WS_CHILD is implied.
struct DialogItem {
  const char* className = WC_STATIC;
  std::string text;
  int id = -1;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  bool hidden = false;
};

// A dialog: window styles (WS_POPUP or WS_CHILD, WS_CAPTION, WS_SYSMENU, WS_VISIBLE, DS_...),
// position and size in dialog units (relative to the owner's client area, or the parent's for a
// child), caption, font name and size in points, items in tab order.
struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontName;
  int pointSize = 9;
  std::vector<DialogItem> items;
};

// Items as the resource script statements write them.
DialogItem LText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem CText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem RText(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem GroupBox(std::string text, int id, int x, int y, int cx, int cy, DWORD style = 0);
DialogItem PushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem DefPushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem AutoRadioButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style = WS_TABSTOP);
DialogItem EditText(int id, int x, int y, int cx, int cy,
                    DWORD style = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
DialogItem ScrollBar(int id, int x, int y, int cx, int cy, DWORD style = SBS_HORZ);
// A static frame of the given kind (SS_BLACKFRAME, SS_ETCHEDHORZ, SS_OWNERDRAW, ...).
DialogItem Frame(int id, int x, int y, int cx, int cy, DWORD kind, bool hidden = false);

}  // namespace win

namespace hako::dialogs {

// Registers a dialog resource of the program, by MAKEINTRESOURCE id or by name. A template
// registered again replaces the earlier one.
void AddTemplate(const char* name, win::DialogTemplate dialog);
// The registered template, or null.
const win::DialogTemplate* FindTemplate(const char* name);

// Dialog base units of a font of the given size (points), as Windows computes them from the
// font's average character width (of A-Z and a-z) and its character height.
win::SIZE BaseUnits(int pointSize);
// Dialog units to pixels with the given base units, each value rounded on its own as Windows
// does (x and widths times base width / 4, y and heights times base height / 8).
win::RECT ToPixels(int x, int y, int cx, int cy, win::SIZE base);
int UnitsToX(int units, win::SIZE base);
int UnitsToY(int units, win::SIZE base);

}  // namespace hako::dialogs
