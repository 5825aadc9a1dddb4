// Live input state (keys, two joysticks), the headless input script and message-box answers.
#include "platform/core/input.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/env.h"

namespace hako::input {
namespace {

// A scripted message-box answer: the button id from AnswerCode and the frame from which
// NextMessageBoxAnswer may hand it out.
struct Answer {
  long frame = 0;
  int id = 0;
};

// Guards the state below; listener calls and TakeDialogAction's shown callback run with it
// released, so they may call back into this family.
std::mutex g_mutex;
bool g_loaded = false;  // HAKO_INPUT looked at
bool g_keys[256] = {};
Joystick g_joysticks[2];
MouseMotion g_mouse;
std::vector<Event> g_script;  // sorted by frame, stable
// Index of the first script event not yet fed; reset to 0 when a script is loaded.
std::size_t g_nextEvent = 0;
std::vector<Answer> g_answers;
std::size_t g_nextAnswer = 0;
// The highest frame number ApplyDue has been given; message-box answers and dialog actions become
// due against it.
long g_presented = 0;
std::function<void(const Event&)> g_listener;
std::vector<DialogAction> g_dialogActions;  // in script order; taken ones are removed
std::vector<FormAction> g_formActions;      // likewise
// Declared here because LoadLocked calls them and they are defined with the dialog code further
// down.
std::string ParseFormLine(const std::vector<std::string>& w, FormAction* out);
std::string ParseDialogLine(const std::string& line, const std::vector<std::string>& w, DialogAction* out);

// ASCII letters only; other bytes, such as Shift-JIS ones, pass unchanged.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The whole string must read as one base-10 long: trailing text or overflow (errno set) gives
// false, and *out is left unchanged.
bool ParseInt(const std::string& s, long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) return false;
  *out = v;
  return true;
}

// Maps a key name, in any case, to its virtual-key code or -1: a named key, one letter or digit
// (its own ASCII code), NUMPAD0..9, F1..F12, or 0x1..0xFF.
int KeyCode(const std::string& name) {
  static const struct {
    const char* name;
    int vk;
  } kNamed[] = {{"LEFT", 0x25},   {"RIGHT", 0x27},  {"UP", 0x26},     {"DOWN", 0x28},  {"SPACE", 0x20},
                {"RETURN", 0x0D}, {"ESCAPE", 0x1B}, {"TAB", 0x09},    {"SHIFT", 0x10}, {"CONTROL", 0x11},
                {"MENU", 0x12},   {"INSERT", 0x2D}, {"DELETE", 0x2E}, {"HOME", 0x24},  {"END", 0x23},
                {"PRIOR", 0x21},  {"NEXT", 0x22},   {"BACK", 0x08}};
  std::string u = Upper(name);
  for (auto& k : kNamed)
    if (u == k.name) return k.vk;
  if (u.size() == 1 && ((u[0] >= 'A' && u[0] <= 'Z') || (u[0] >= '0' && u[0] <= '9'))) return u[0];
  // NUMPAD7 gives 0x60 + 7 = 0x67.
  if (u.size() == 7 && u.compare(0, 6, "NUMPAD") == 0 && u[6] >= '0' && u[6] <= '9')
    return 0x60 + (u[6] - '0');
  // F5 reads 5 and gives 0x70 + 4 = 0x74; F0 and F13 fail the range and end as -1.
  if (u.size() >= 2 && u.size() <= 3 && u[0] == 'F') {
    long n;
    if (ParseInt(u.substr(1), &n) && n >= 1 && n <= 12) return 0x70 + static_cast<int>(n) - 1;
  }
  // One or two hex digits after 0X: 0x41 gives 65, the same as A; 0x0 is refused by v > 0.
  if (u.size() >= 3 && u.size() <= 4 && u[0] == '0' && u[1] == 'X') {
    char* end = nullptr;
    long v = std::strtol(u.c_str() + 2, &end, 16);
    if (*end == '\0' && v > 0 && v <= 0xFF) return static_cast<int>(v);
  }
  return -1;
}

// Ids 1 (OK) to 7 (NO) as the table lists them; -1 for any other name.
int AnswerCode(const std::string& name) {
  static const struct {
    const char* name;
    int id;
  } kAnswers[] = {{"OK", 1}, {"CANCEL", 2}, {"ABORT", 3}, {"RETRY", 4}, {"IGNORE", 5}, {"YES", 6}, {"NO", 7}};
  std::string u = Upper(name);
  for (auto& a : kAnswers)
    if (u == a.name) return a.id;
  return -1;
}

// Parses one line's words into an event or an answer; returns an error text or "".
std::string ParseLine(const std::vector<std::string>& w, Event* event, Answer* answer, bool* isAnswer) {
  long frame;
  // w is never empty here, since LoadLocked skips blank lines.
  if (!ParseInt(w[0], &frame) || frame < 0) return "bad frame number \"" + w[0] + "\"";
  if (w.size() < 2) return "missing event";
  event->frame = frame;
  *isAnswer = false;
  std::string what = Upper(w[1]);
  // An exact word count, so extra words after an event are an error, not ignored.
  auto need = [&](std::size_t n) { return w.size() == n; };
  if (what == "KEY") {
    if (!need(4)) return "expected: key down|up <KEY>";
    std::string dir = Upper(w[2]);
    if (dir != "DOWN" && dir != "UP") return "expected down or up, got \"" + w[2] + "\"";
    int vk = KeyCode(w[3]);
    if (vk < 0) return "unknown key \"" + w[3] + "\"";
    event->kind = dir == "DOWN" ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    event->vk = vk;
    return "";
  }
  if (what == "JOY") {
    if (w.size() < 4) return "expected: joy <1|2> ...";
    if (w[2] != "1" && w[2] != "2") return "joystick must be 1 or 2, got \"" + w[2] + "\"";
    // "1" or "2" becomes index 0 or 1.
    event->joystick = w[2][0] - '1';
    std::string op = Upper(w[3]);
    if (op == "PLUG" || op == "UNPLUG") {
      if (!need(4)) return "unexpected words after " + w[3];
      event->kind = op == "PLUG" ? Event::Kind::JoyPlug : Event::Kind::JoyUnplug;
      return "";
    }
    if (op == "AXIS") {
      if (!need(6)) return "expected: joy <n> axis <x|y|z|r|u|v> <value>";
      static const char kAxes[] = "XYZRUV";
      std::string a = Upper(w[4]);
      // A one-letter name's place in XYZRUV is the axis index (V is 5); the '\0' test is needed
      // because a word can hold a zero byte, and strchr would match the string's terminator.
      const char* at = a.size() == 1 ? std::strchr(kAxes, a[0]) : nullptr;
      if (at == nullptr || a[0] == '\0') return "unknown axis \"" + w[4] + "\"";
      long v;
      if (!ParseInt(w[5], &v) || v < -32768 || v > 32767)
        return "axis value out of -32768..32767: \"" + w[5] + "\"";
      event->kind = Event::Kind::JoyAxis;
      event->axis = static_cast<int>(at - kAxes);
      event->value = static_cast<int>(v);
      return "";
    }
    if (op == "BUTTON") {
      if (!need(6)) return "expected: joy <n> button <1..32> down|up";
      long b;
      // Buttons are numbered 1..32 in the script and stored as bit index 0..31.
      if (!ParseInt(w[4], &b) || b < 1 || b > 32) return "button must be 1..32, got \"" + w[4] + "\"";
      std::string dir = Upper(w[5]);
      if (dir != "DOWN" && dir != "UP") return "expected down or up, got \"" + w[5] + "\"";
      event->kind = dir == "DOWN" ? Event::Kind::JoyButtonDown : Event::Kind::JoyButtonUp;
      event->button = static_cast<int>(b) - 1;
      return "";
    }
    return "unknown joystick event \"" + w[3] + "\"";
  }
  // Answers go to their own list and never enter the event queue.
  if (what == "MSGBOX") {
    if (!need(3)) return "expected: msgbox <answer>";
    int id = AnswerCode(w[2]);
    if (id < 0) return "unknown message box answer \"" + w[2] + "\"";
    *isAnswer = true;
    answer->frame = frame;
    answer->id = id;
    return "";
  }
  if (what == "FOCUS") {
    if (!need(3)) return "expected: focus lost|gained";
    std::string s = Upper(w[2]);
    if (s != "LOST" && s != "GAINED") return "expected lost or gained, got \"" + w[2] + "\"";
    event->kind = s == "LOST" ? Event::Kind::FocusLost : Event::Kind::FocusGained;
    return "";
  }
  if (what == "QUIT") {
    if (!need(2)) return "unexpected words after quit";
    event->kind = Event::Kind::Quit;
    return "";
  }
  return "unknown event \"" + w[1] + "\"";
}

// Applies one event to the live state with range checks, as Feed also takes events from callers
// other than the parser; focus and quit events change no state and reach only the listener.
void ApplyToState(const Event& e) {
  switch (e.kind) {
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
      if (e.vk >= 0 && e.vk < 256) g_keys[e.vk] = e.kind == Event::Kind::KeyDown;
      break;
    case Event::Kind::JoyPlug:
    case Event::Kind::JoyUnplug:
      if (e.joystick >= 0 && e.joystick < 2) {
        // Plugging or unplugging first resets axes and buttons to Joystick's defaults.
        g_joysticks[e.joystick] = Joystick{};
        g_joysticks[e.joystick].present = e.kind == Event::Kind::JoyPlug;
      }
      break;
    case Event::Kind::JoyAxis:
      if (e.joystick >= 0 && e.joystick < 2 && e.axis >= 0 && e.axis < 6)
        g_joysticks[e.joystick].axes[e.axis] = std::clamp(e.value, -32768, 32767);
      break;
    case Event::Kind::JoyButtonDown:
    case Event::Kind::JoyButtonUp:
      if (e.joystick >= 0 && e.joystick < 2 && e.button >= 0 && e.button < 32) {
        // Button 3 in the script is index 2, bit 4.
        std::uint32_t bit = 1u << e.button;
        if (e.kind == Event::Kind::JoyButtonDown) {
          g_joysticks[e.joystick].buttons |= bit;
        } else {
          g_joysticks[e.joystick].buttons &= ~bit;
        }
      }
      break;
    default:
      break;
  }
}

// Parses every line into local lists and installs them only when all lines parse, so a bad line
// leaves the previous script, answers and read positions untouched; the caller holds g_mutex.
bool LoadLocked(std::string_view text, const std::string& source, std::string* error) {
  std::vector<Event> events;
  std::vector<Answer> answers;
  std::vector<DialogAction> dialogActions;
  std::vector<FormAction> formActions;
  std::istringstream in{std::string(text)};
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Lines ending in CRLF lose their carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Kept before the comment is cut, for the error message.
    const std::string raw = line;
    std::size_t hash = line.find('#');
    // # starts a comment anywhere, even inside quoted dialog text, since ParseDialogLine gets the
    // line already cut here.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    // Form and dialog lines are told apart by their second word and kept in script order, not
    // sorted by frame.
    if (w.size() >= 2 && Upper(w[1]) == "FORM") {
      FormAction f;
      std::string problem = ParseFormLine(w, &f);
      if (!problem.empty()) {
        if (error != nullptr) *error = "input script line " + std::to_string(number) + ": " + problem;
        return false;
      }
      formActions.push_back(std::move(f));
      continue;
    }
    if (w.size() >= 2 && Upper(w[1]) == "DIALOG") {
      DialogAction d;
      std::string problem = ParseDialogLine(line, w, &d);
      if (!problem.empty()) {
        if (error != nullptr) *error = "input script line " + std::to_string(number) + ": " + problem;
        return false;
      }
      dialogActions.push_back(std::move(d));
      continue;
    }
    Event e;
    Answer a;
    bool isAnswer = false;
    std::string problem = ParseLine(w, &e, &a, &isAnswer);
    if (!problem.empty()) {
      if (error != nullptr)
        *error = source + " line " + std::to_string(number) + ": " + problem + " in \"" + raw + "\"";
      return false;
    }
    if (isAnswer) {
      answers.push_back(a);
    } else {
      events.push_back(e);
    }
  }
  // stable_sort keeps lines of one frame in the order written: two key events at frame 10 are fed
  // as listed.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& x, const Event& y) { return x.frame < y.frame; });
  std::stable_sort(answers.begin(), answers.end(),
                   [](const Answer& x, const Answer& y) { return x.frame < y.frame; });
  g_script = std::move(events);
  g_answers = std::move(answers);
  g_dialogActions = std::move(dialogActions);
  g_formActions = std::move(formActions);
  g_nextEvent = 0;
  g_nextAnswer = 0;
  // Marks the script as loaded, so EnsureLoaded will not replace a script loaded here with
  // HAKO_INPUT.
  g_loaded = true;
  return true;
}

// Binary read, so carriage returns reach LoadLocked, which strips them; false only when the file
// cannot be opened.
bool ReadWhole(const std::string& hostPath, std::string* text) {
  std::ifstream file(hostPath, std::ios::binary);
  if (!file) return false;
  std::stringstream all;
  all << file.rdbuf();
  *text = all.str();
  return true;
}

// Loads HAKO_INPUT the first time input is used. A script that cannot be read or has a bad line
// ends the run with kBadScriptExitCode: a run must never pass without the input it was given.
void EnsureLoaded(std::unique_lock<std::mutex>& lock) {
  if (g_loaded) return;
  // Set before reading, so HAKO_INPUT is looked at only once, whether or not it is set.
  g_loaded = true;
  std::string path = env::Get("HAKO_INPUT");
  if (path.empty()) return;
  std::string text, error;
  if (!ReadWhole(path, &text)) {
    error = "cannot read input script " + path;
  } else if (LoadLocked(text, path, &error)) {
    return;
  }
  // std::exit does not unwind the stack, so the lock is released first; otherwise g_mutex would
  // stay held while the program ends.
  lock.unlock();
  std::fprintf(stderr, "hako: %s\n", error.c_str());
  win::OutputDebugString(("hako: " + error + "\n").c_str());
  std::exit(kBadScriptExitCode);
}

}  // namespace

// Replaces any script, one from HAKO_INPUT included; on a bad line it returns false with the error
// and keeps the old script.
bool LoadScript(std::string_view text, std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return LoadLocked(text, "input script", error);
}

// The file is read without the lock, which is taken only to parse and install.
bool LoadScriptFile(const std::string& hostPath, std::string* error) {
  std::string text;
  if (!ReadWhole(hostPath, &text)) {
    if (error != nullptr) *error = "cannot read input script " + hostPath;
    return false;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  return LoadLocked(text, hostPath, error);
}

// Raises the frame count to presented (never lowers it), collects every event due by then and
// feeds them once the lock is released; with events at 0, 2, 2 and 5 and presented 2, the first
// three are fed.
void ApplyDue(long presented) {
  std::vector<Event> due;
  {
    std::unique_lock<std::mutex> lock(g_mutex);
    EnsureLoaded(lock);
    if (presented > g_presented) g_presented = presented;
    while (g_nextEvent < g_script.size() && g_script[g_nextEvent].frame <= g_presented)
      due.push_back(g_script[g_nextEvent++]);
  }
  for (const Event& e : due) Feed(e);
}

namespace {
// With g_mutex held: ApplyDue(0) would find nothing to do (the script is read, the frame count
// stands at 0 or more, and no event is due).
bool NothingDueLocked() {
  return g_loaded && g_presented >= 0 &&
         (g_nextEvent >= g_script.size() || g_script[g_nextEvent].frame > g_presented);
}
}  // namespace

// Fast path under one lock when the script is loaded and nothing is due; otherwise ApplyDue(0)
// loads the script and feeds due events before the key is read.
bool KeyDown(int vk) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (NothingDueLocked()) return vk >= 0 && vk < 256 && g_keys[vk];
  }
  ApplyDue(0);  // events of frame 0 hold before the first frame
  std::lock_guard<std::mutex> lock(g_mutex);
  return vk >= 0 && vk < 256 && g_keys[vk];
}

// ApplyDue(0) first, so the script is loaded and due events are applied before the copy.
std::array<bool, 256> KeysDown() {
  ApplyDue(0);
  std::array<bool, 256> keys;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::copy(std::begin(g_keys), std::end(g_keys), keys.begin());
  return keys;
}

Joystick GetJoystick(int index) {
  ApplyDue(0);
  std::lock_guard<std::mutex> lock(g_mutex);
  // An index other than 0 or 1 reads as an absent, default joystick.
  return index >= 0 && index < 2 ? g_joysticks[index] : Joystick{};
}

// Sums relative motion until TakeMouseMotion; 999,999,990 plus 20 is held at 1,000,000,000.
void AddMouseMotion(int dx, int dy, int dz) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Held within the int range however long nobody reads it.
  auto add = [](int& sum, int d) {
    const long long v = static_cast<long long>(sum) + d;
    sum = static_cast<int>(std::clamp<long long>(v, -1000000000, 1000000000));
  };
  add(g_mouse.x, dx);
  add(g_mouse.y, dy);
  add(g_mouse.z, dz);
}

MouseMotion TakeMouseMotion() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Returns the sums and zeroes them in one step under the lock, so motion added between calls is
  // neither counted twice nor lost.
  return std::exchange(g_mouse, MouseMotion{});
}

// Updates the state, then calls a copy of the listener taken under the lock, outside it, so the
// listener may call SetListener or other input functions.
void Feed(const Event& event) {
  std::function<void(const Event&)> listener;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ApplyToState(event);
    listener = g_listener;
  }
  if (listener) listener(event);
}

void SetListener(std::function<void(const Event&)> listener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_listener = std::move(listener);
}

// Hands out answers in frame order, one per call, once their frame is at or below the highest
// presented frame; an answer at frame 5 waits while that count is 4.
int NextMessageBoxAnswer(int fallback) {
  std::unique_lock<std::mutex> lock(g_mutex);
  EnsureLoaded(lock);
  if (g_nextAnswer < g_answers.size() && g_answers[g_nextAnswer].frame <= g_presented)
    return g_answers[g_nextAnswer++].id;
  return fallback;
}

// With g_loaded false, the next use of input reads HAKO_INPUT again.
void ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_loaded = false;
  std::fill(std::begin(g_keys), std::end(g_keys), false);
  g_joysticks[0] = Joystick{};
  g_joysticks[1] = Joystick{};
  g_mouse = MouseMotion{};
  g_script.clear();
  g_answers.clear();
  g_nextEvent = 0;
  g_nextAnswer = 0;
  g_presented = 0;
  g_listener = nullptr;
  g_dialogActions.clear();
  g_formActions.clear();
}

// ---- Dialog events of the script ----

namespace {

// The text of a "text" event: the rest of the line after the control id, trimmed; quotes keep
// spaces; \xNN is a byte and \\ a backslash.
bool DialogText(const std::string& rest, std::string* out) {
  // Only blanks, tabs and carriage returns are trimmed; a rest of blanks gives empty text.
  std::size_t b = rest.find_first_not_of(" \t\r");
  std::size_t e = rest.find_last_not_of(" \t\r");
  std::string t = b == std::string::npos ? "" : rest.substr(b, e - b + 1);
  // One surrounding pair of quotes is removed; a lone quote stays.
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  out->clear();
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '\\') {
      out->push_back(t[i]);
      continue;
    }
    if (i + 1 < t.size() && t[i + 1] == '\\') {
      out->push_back('\\');
      ++i;
    } else if (i + 3 < t.size() && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
      // The two characters after x must read wholly as a hex number, else the whole line is
      // refused; \x41 gives the byte 0x41, and a \x with fewer than two characters after it stays
      // as typed.
      char hex[3] = {t[i + 2], t[i + 3], 0};
      char* end = nullptr;
      long v = std::strtol(hex, &end, 16);
      if (*end != '\0') return false;
      out->push_back(static_cast<char>(v));
      i += 3;
    } else {
      out->push_back('\\');  // any other backslash is itself (Windows paths)
    }
  }
  return true;
}

// Checks the frame word, then stores the form name, kind, control and value.
std::string ParseFormLine(const std::vector<std::string>& w, FormAction* out) {
  long frame;
  if (!ParseInt(w[0], &frame) || frame < 0) return "bad frame number \"" + w[0] + "\"";
  if (w.size() < 4) return "expected: form <name> click|value|close ...";
  out->form = w[2];
  const std::string what = Upper(w[3]);
  using Kind = FormAction::Kind;
  if (what == "CLOSE") {
    if (w.size() != 4) return "unexpected words after " + w[3];
    out->kind = Kind::Close;
    return "";
  }
  if (what == "CLICK") {
    if (w.size() != 5) return "expected: form <name> click <control>";
    out->kind = Kind::Click;
    out->control = w[4];
    return "";
  }
  if (what == "VALUE") {
    long v;
    // Values must fit -32768..32767, as joystick axis values do.
    if (w.size() != 6 || !ParseInt(w[5], &v) || v < -32768 || v > 32767)
      return "expected: form <name> value <control> <-32768..32767>";
    out->kind = Kind::Value;
    out->control = w[4];
    out->value = static_cast<int>(v);
    return "";
  }
  return "unknown form event \"" + w[3] + "\"";
}

// Dialog ids must fit 0..0xFFFF; control ids may also be -1.
std::string ParseDialogLine(const std::string& line, const std::vector<std::string>& w, DialogAction* out) {
  long frame;
  if (!ParseInt(w[0], &frame) || frame < 0) return "bad frame number \"" + w[0] + "\"";
  out->frame = frame;
  long id;
  if (w.size() < 4 || !ParseInt(w[2], &id) || id < 0 || id > 0xFFFF)
    return "expected: dialog <id> button|radio|text|key|close|rclick ...";
  out->dialog = static_cast<int>(id);
  std::string what = Upper(w[3]);
  using Kind = DialogAction::Kind;
  if (what == "CLOSE" || what == "RCLICK") {
    if (w.size() != 4) return "unexpected words after " + w[3];
    out->kind = what == "CLOSE" ? Kind::Close : Kind::RightClick;
    return "";
  }
  if (what == "KEY") {
    if (w.size() != 5) return "expected: dialog <id> key RETURN|ESCAPE|TAB";
    std::string k = Upper(w[4]);
    out->kind = Kind::Key;
    // Only these three keys are taken; 0 marks any other name.
    out->vk = k == "RETURN" ? 0x0D : k == "ESCAPE" ? 0x1B : k == "TAB" ? 0x09 : 0;
    if (out->vk == 0) return "dialog key must be RETURN, ESCAPE or TAB, got \"" + w[4] + "\"";
    return "";
  }
  if (what != "BUTTON" && what != "RADIO" && what != "TEXT") return "unknown dialog event \"" + w[3] + "\"";
  long control;
  if (w.size() < 5 || !ParseInt(w[4], &control) || control < -1 || control > 0xFFFF)
    return "expected a control id after " + w[3];
  out->control = static_cast<int>(control);
  if (what == "TEXT") {
    out->kind = Kind::Text;
    // The raw rest of the line after the control id.
    std::size_t at = 0;
    // Skips five words (frame, dialog, id, text, control), leaving at on the blank before the
    // text; a line ending at the control id gives empty text.
    for (int word = 0; word < 5; ++word) {
      at = line.find_first_not_of(" \t", at);
      at = line.find_first_of(" \t", at);
      if (at == std::string::npos) break;
    }
    if (!DialogText(at == std::string::npos ? "" : line.substr(at), &out->text))
      return "bad escape in dialog text (\\xNN or \\\\)";
    return "";
  }
  // Button and radio take nothing after the control id.
  if (w.size() != 5) return "unexpected words after the control id";
  out->kind = what == "BUTTON" ? Kind::Button : Kind::Radio;
  return "";
}

}  // namespace

// Takes the first action in script order whose frame has been reached and whose dialog shown
// reports; it is copied to out and removed.
bool TakeDialogAction(const std::function<bool(int dialog)>& shown, DialogAction* out) {
  std::vector<DialogAction> candidates;
  long presented;
  {
    std::unique_lock<std::mutex> lock(g_mutex);
    EnsureLoaded(lock);
    // A copy, so shown can run without the lock.
    candidates = g_dialogActions;
    presented = g_presented;
  }
  // `shown` asks the window family, so it runs without the lock.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].frame > presented || !shown(candidates[i].dialog)) continue;
    std::lock_guard<std::mutex> lock(g_mutex);
    *out = candidates[i];
    // The size check keeps the erase in range if the list shrank while the lock was released.
    if (i < g_dialogActions.size()) g_dialogActions.erase(g_dialogActions.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

// Takes the first action for this form name in script order, matching on the name only, and
// removes it.
bool TakeFormAction(const std::string& form, FormAction* out) {
  std::unique_lock<std::mutex> lock(g_mutex);
  EnsureLoaded(lock);
  for (auto it = g_formActions.begin(); it != g_formActions.end(); ++it) {
    if (it->form != form) continue;
    *out = *it;
    g_formActions.erase(it);
    return true;
  }
  return false;
}

}  // namespace hako::input
