// Forms and their controls as the forms run time gives them to a program: properties whose
// setting from code raises the same events as the user's action, positions in twips.
#pragma once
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

// Every control: its container, place and size (twips), caption, colours, font, state.
class Control {
 public:
  explicit Control(Control* container = nullptr) : Container(container) {}
  virtual ~Control() = default;
  Control* Container;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::string Caption;  // Shift-JIS
  win::COLORREF BackColor = 0x00C0C0C0;
  win::COLORREF ForeColor = 0;
  StdFont Font;
  bool Visible = true;
  bool Enabled = true;
  AlignmentKind Alignment = AlignmentKind::Left;
};

using Label = Control;
using Frame = Control;
using PictureBox = Control;
using Image = Control;

class TextBox : public Control {
 public:
  using Control::Control;
  std::string Text;
};

class CommandButton : public Control {
 public:
  using Control::Control;
  std::function<void()> OnClick;
  // The user presses it: Click runs while it is enabled.
  void Press() {
    if (Enabled && Visible && OnClick) OnClick();
  }
};

// An option button belongs to an array; the selected one of a container is exclusive.
class OptionButton : public Control {
 public:
  OptionButton(Control* container, int index) : Control(container), Index(index) {}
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
  void OnClick(std::function<void(int index)> handler);
  // Options of other arrays in the same container exclude these too.
  void ShareWith(std::vector<OptionButton*>* all);

 private:
  std::vector<std::unique_ptr<OptionButton>> items_;
  std::vector<OptionButton*> own_;
};

class HScrollBar : public Control {
 public:
  using Control::Control;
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
  Form() = default;
  bool BorderFixedSingle = true;
  bool MaxButton = false;
  std::function<void()> OnLoad;
  std::function<void()> OnUnload;
};

}  // namespace forms
