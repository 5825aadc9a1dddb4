// Forms and their controls as the forms run time gives them to a program: properties whose
// setting from code raises the same events as the user's action, positions in twips.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace forms {

constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

struct StdFont {
  std::string Name;
  double Size = 9;
  bool Bold = false;
};

enum class AlignmentKind { Left, Right, Center };

enum class ControlKind {
  Form,
  PictureBox,
  Label,
  Frame,
  Image,
  TextBox,
  CommandButton,
  OptionButton,
  HScrollBar
};

// Every control: its container, place and size (twips), caption, colours, font, state.
class Control {
 public:
  explicit Control(Control* container = nullptr, ControlKind kind = ControlKind::Label)
      : Container(container), Kind(kind) {}
  virtual ~Control() = default;
  Control* Container;
  ControlKind Kind;
  std::string Name;  // as the form names it (Cmd_OK; an array item Opt_ST(2))
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Caption;  // Shift-JIS
  win::COLORREF BackColor = 0x00C0C0C0;
  win::COLORREF ForeColor = 0;
  StdFont Font;
  bool Visible = true;
  bool Enabled = true;
  AlignmentKind Alignment = AlignmentKind::Left;
};

class Label : public Control {
 public:
  explicit Label(Control* container = nullptr) : Control(container, ControlKind::Label) {}
};

class Frame : public Control {
 public:
  explicit Frame(Control* container = nullptr) : Control(container, ControlKind::Frame) {}
};

class PictureBox : public Control {
 public:
  explicit PictureBox(Control* container = nullptr) : Control(container, ControlKind::PictureBox) {}
};

// An image shows its picture (0x00RRGGBB rows) at its top left; without one, a sunken frame.
class Image : public Control {
 public:
  explicit Image(Control* container = nullptr) : Control(container, ControlKind::Image) {}
  std::vector<std::uint32_t> Picture;
  int PictureWidth = 0, PictureHeight = 0;
};

class TextBox : public Control {
 public:
  explicit TextBox(Control* container = nullptr) : Control(container, ControlKind::TextBox) {}
  std::string Text;
};

class CommandButton : public Control {
 public:
  explicit CommandButton(Control* container = nullptr) : Control(container, ControlKind::CommandButton) {}
  std::function<void()> OnClick;
  // The user presses it: Click runs while it is enabled.
  void Press() {
    if (Enabled && Visible && OnClick) OnClick();
  }
};

// An option button belongs to an array; the selected one of a container is exclusive.
class OptionButton : public Control {
 public:
  OptionButton(Control* container, int index) : Control(container, ControlKind::OptionButton), Index(index) {}
  int Index;
  // Selecting it deselects the other options of its container; Click runs when it becomes
  // selected, from code as from the user.
  void SetValue(bool value);
  bool Value() const { return value_; }
  std::function<void(int index)> OnClick;
  std::vector<OptionButton*>* Siblings = nullptr;  // every option of the form

 private:
  bool value_ = false;
};

// A control array of option buttons sharing one Click handler.
class OptionArray {
 public:
  OptionArray(Control* container, int count);
  OptionButton& operator()(int index) { return *items_[static_cast<std::size_t>(index)]; }
  int Count() const { return static_cast<int>(items_.size()); }
  OptionButton* Item(int index) { return items_[static_cast<std::size_t>(index)].get(); }
  void OnClick(std::function<void(int index)> handler);
  // Options of other arrays in the same container exclude these too.
  void ShareWith(std::vector<OptionButton*>* all);

 private:
  std::vector<std::unique_ptr<OptionButton>> items_;
  std::vector<OptionButton*> own_;
};

class HScrollBar : public Control {
 public:
  explicit HScrollBar(Control* container = nullptr) : Control(container, ControlKind::HScrollBar) {}
  int Min = 0, Max = 32767, SmallChange = 1, LargeChange = 1;
  int Value() const { return value_; }
  // Change runs when the value changes (from code as from the user); a value outside Min..Max is
  // the run time's error 380 "invalid property value" and leaves it unchanged (returns false).
  bool SetValue(int value);
  std::function<void()> OnChange;
  // The user clicks an arrow: one small change, within Min..Max.
  void ClickRight() { SetValue(Value() + SmallChange > Max ? Max : Value() + SmallChange); }
  void ClickLeft() { SetValue(Value() - SmallChange < Min ? Min : Value() - SmallChange); }

 private:
  int value_ = 0;
};

// The form: a fixed single border, an icon and a caption; Load runs when it is shown.
class Form : public Control {
 public:
  Form() : Control(nullptr, ControlKind::Form) {}
  ~Form() override;
  bool BorderFixedSingle = true;
  bool MaxButton = false;
  std::vector<std::uint32_t> Icon;  // 0x00RRGGBB, IconSize x IconSize; none: the toolkit's own
  int IconSize = 0;
  std::function<void()> OnLoad;
  std::function<void()> OnUnload;

  // Its controls, in drawing order (containers before what they hold), named for the input
  // script; an array's items are named NAME(k).
  void Add(Control& control, std::string name);
  void Add(OptionArray& array, const std::string& name);
  Control* Find(const std::string& name) const;
  const std::vector<Control*>& Controls() const { return controls_; }

  // Load, then shows the form and handles its events until it is unloaded (its close box, the
  // script's close, Unload from code). Headless, the input script's form events are the user's;
  // when none is left the form is closed, so a run never waits forever.
  void Show();
  void Unload();
  bool Loaded() const { return loaded_; }
  // Shows what the program's code changed (the run time does this after each event).
  void Refresh();

 private:
  std::vector<Control*> controls_;
  bool loaded_ = false;
};

}  // namespace forms
