// Dialog templates: the registry of a program's dialog resources, the item builders and the
// conversion of dialog units to pixels.
#include "platform/win/dialog_template.h"

#include <map>
#include <mutex>

#include "platform/core/resources.h"

namespace {

// Guards both registries below; FindTemplate releases it before returning, so the pointer it gives
// is read without the lock.
std::mutex g_mutex;
// Keyed by the integer value of a MAKEINTRESOURCE pointer; g_byName is keyed by the name in upper
// case, so name lookups ignore the case of ASCII letters.
std::map<std::uintptr_t, win::DialogTemplate> g_byId;
std::map<std::string, win::DialogTemplate> g_byName;

win::DialogItem Item(const char* cls, std::string text, int id, int x, int y, int cx, int cy,
                     win::DWORD style) {
  win::DialogItem item;
  item.className = cls;
  item.text = std::move(text);
  item.id = id;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.style = style;
  return item;
}

// Only the bytes a to z change; every other byte is copied as it is.
std::string Upper(const char* name) {
  std::string s = name;
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

namespace win {

// Each builder ORs its kind (SS_LEFT, BS_PUSHBUTTON, ...) into the caller's style, so the style
// argument can only add bits. Frame instead takes the kind as the whole style.
DialogItem LText(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_STATIC, std::move(text), id, x, y, cx, cy, SS_LEFT | style);
}
DialogItem CText(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_STATIC, std::move(text), id, x, y, cx, cy, SS_CENTER | style);
}
DialogItem RText(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_STATIC, std::move(text), id, x, y, cx, cy, SS_RIGHT | style);
}
DialogItem GroupBox(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_BUTTON, std::move(text), id, x, y, cx, cy, BS_GROUPBOX | style);
}
DialogItem PushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_BUTTON, std::move(text), id, x, y, cx, cy, BS_PUSHBUTTON | style);
}
DialogItem DefPushButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_BUTTON, std::move(text), id, x, y, cx, cy, BS_DEFPUSHBUTTON | style);
}
DialogItem AutoRadioButton(std::string text, int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_BUTTON, std::move(text), id, x, y, cx, cy, BS_AUTORADIOBUTTON | style);
}
DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_EDIT, "", id, x, y, cx, cy, style);
}
DialogItem ScrollBar(int id, int x, int y, int cx, int cy, DWORD style) {
  return Item(WC_SCROLLBAR, "", id, x, y, cx, cy, style);
}
DialogItem Frame(int id, int x, int y, int cx, int cy, DWORD kind, bool hidden) {
  DialogItem item = Item(WC_STATIC, "", id, x, y, cx, cy, kind);
  item.hidden = hidden;
  return item;
}

}  // namespace win

namespace hako::dialogs {

void AddTemplate(const char* name, win::DialogTemplate dialog) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The integer test comes first, because an id pointer is not a string and must not be read by
  // Upper.
  if (win::IS_INTRESOURCE(name)) {
    g_byId[reinterpret_cast<std::uintptr_t>(name)] = std::move(dialog);
  } else if (name != nullptr) {
    g_byName[Upper(name)] = std::move(dialog);
  }
}

const win::DialogTemplate* FindTemplate(const char* name) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (win::IS_INTRESOURCE(name)) {
    auto it = g_byId.find(reinterpret_cast<std::uintptr_t>(name));
    return it == g_byId.end() ? nullptr : &it->second;
  }
  if (name == nullptr) return nullptr;
  auto it = g_byName.find(Upper(name));
  return it == g_byName.end() ? nullptr : &it->second;
}

// Turns points into a pixel height at 96 dpi, rounding halves up. Example: 9 points gives
// (864+36)/72 = 12, found in the table as {7, 12}. 14 points gives 19, which is not in the table,
// so the width is (19*8+7)/13 = 12.
win::SIZE BaseUnits(int pointSize) {
  // Character height at 96 dots per inch, and the average width of A-Z and a-z, rounded, of the
  // proportional Gothic face the dialogs are drawn with (measured at these pixel heights).
  struct Metrics {
    int height;
    int average;
  };
  static constexpr Metrics kMeasured[] = {{11, 7}, {12, 7}, {13, 8}, {15, 9}, {16, 10}};
  const int height = (pointSize * 96 + 36) / 72;
  for (const Metrics& m : kMeasured)
    if (m.height == height) return win::SIZE{m.average, m.height};
  return win::SIZE{(height * 8 + 7) / 13, height};
}

namespace {
// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  // Example: units 5 with base width 7 gives (35+2)/4 = 9, and -5 gives -9, so a sign change
  // mirrors the result.
  return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}
}  // namespace

int UnitsToX(int units, win::SIZE base) { return MulDiv(units, base.cx, 4); }
int UnitsToY(int units, win::SIZE base) { return MulDiv(units, base.cy, 8); }

win::RECT ToPixels(int x, int y, int cx, int cy, win::SIZE base) {
  // The right and bottom edges are position plus rounded size, not a rounded sum. With x=1, cx=1
  // and base width 6, left is 2 and right is 4, where (1+1)*6/4 would give 3.
  const int left = UnitsToX(x, base), top = UnitsToY(y, base);
  return win::RECT{left, top, left + UnitsToX(cx, base), top + UnitsToY(cy, base)};
}

// Clearing frees every template, so pointers from FindTemplate must not be used after it.
void ResetTemplatesForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_byId.clear();
  g_byName.clear();
}

}  // namespace hako::dialogs
