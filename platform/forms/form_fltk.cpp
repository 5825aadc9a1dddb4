// FLTK backend of the forms run time: a form is an FLTK window with a fixed border, its icon and
// caption, and one widget per control placed in pixels (15 twips a pixel); the user's clicks and
// scrolling become the controls' events.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/leak_scope.h"
#include "platform/core/sjis.h"
#include "platform/forms/form_backend.h"
#include "platform/forms/forms_testing.h"
#include "platform/win/fltk_toolkit.h"

namespace hako::formsimpl {

namespace {

using forms::Control;
using forms::ControlKind;
using forms::Form;

// The client area of a fixed single border form: its size less a 3-pixel border and the caption.
constexpr int kBorder = 3;
constexpr int kCaption = 18;

// Integer division truncates: 1000 twips gives 66 pixels.
int Px(int twips) { return forms::TwipsToPixels(twips); }

// A frame: a sunken line around its area with the caption on the top line.
class FrameBox : public Fl_Box {
 public:
  FrameBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  // The frame line starts half a label height down, so it passes through the middle of the
  // caption. A rectangle filled from x + 6, 4 pixels wider than the text, clears the line behind
  // the caption, and the text drawn at x + 8 leaves a 2-pixel gap on each side.
  void draw() override {
    fl_font(labelfont(), labelsize());
    const int half = labelsize() / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + half, w(), h() - half, color());
    const char* text = label();
    if (text && *text) {
      int tw = 0, th = 0;
      fl_measure(text, tw, th, 0);
      // The filled rectangle takes the parent's colour, so the gap matches the background around
      // the frame.
      fl_color(parent() ? parent()->color() : color());
      fl_rectf(x() + 6, y(), tw + 4, th);
      fl_color(labelcolor());
      fl_draw(text, x() + 8, y(), tw, th, FL_ALIGN_LEFT, nullptr, 0);
    }
  }
};

// An image control: its picture at its top left, or a sunken frame without one.
class ImageBox : public Fl_Box {
 public:
  ImageBox(forms::Image* image, int x, int y, int w, int h) : Fl_Box(x, y, w, h), image_(image) {}
  void draw() override {
    // An image control with an empty Picture draws a thin sunken frame.
    if (image_->Picture.empty()) {
      fl_draw_box(FL_THIN_DOWN_FRAME, x(), y(), w(), h(), color());
      return;
    }
    // The picture is drawn at its own size from the control's top left corner; it is not scaled to
    // the control.
    hako::fltk::DrawPicture(image_->Picture.data(), image_->PictureWidth, image_->PictureHeight, x(), y());
  }

 private:
  forms::Image* image_;
};

// The window owns the widgets made between its begin() and end(), so widgets holds non-owning
// pointers. The icon image reads its pixels from iconBytes, which must outlive it.
struct FormView {
  std::unique_ptr<Fl_Double_Window> window;
  std::map<Control*, Fl_Widget*> widgets;
  std::unique_ptr<Fl_RGB_Image> icon;
  std::vector<std::uint8_t> iconBytes;
};

// The user data of one widget's callback. Each entry is allocated separately, so its address stays
// valid while the vector grows.
struct Callback {
  Form* form;
  Control* control;
};

class FltkFormBackend {
 public:
  // The view is built, the window is shown, the controls' current properties are copied onto the
  // widgets, and the result is flushed to the display.
  void Show(Form& form) {
    FormView& view = views_[&form];
    Build(form, view);
    {
      [[maybe_unused]] hako::SystemLibraryAllocations systemLibraries;
      view.window->show();
    }
    hako::fltk::MarkShown(view.window.get(), false);
    hako::fltk::PlaceOverHost(view.window.get(), false);
    Refresh(form);
    hako::fltk::Flush();
  }

  void Hide(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    it->second.window->hide();
    // Erasing the view destroys the window and its widgets. After that the Callback entries have
    // no widget using them, so they can be freed.
    views_.erase(it);
    callbacks_.erase(&form);
    hako::fltk::Flush();
  }

  void Refresh(Form& form) {
    auto it = views_.find(&form);
    if (it == views_.end()) return;
    for (auto& [control, widget] : it->second.widgets) Sync(*control, widget);
    it->second.window->redraw();
  }

  // Each round of a form's event loop waits at most 0.05 s for toolkit events.
  void Wait(Form&) { hako::fltk::WaitFor(0.05); }

  Fl_Widget* WidgetOf(Control& control) {
    // Searches every shown form; returns null when the control is on no shown form.
    for (auto& [form, view] : views_) {
      auto w = view.widgets.find(&control);
      if (w != view.widgets.end()) return w->second;
    }
    return nullptr;
  }
  Fl_Window* WindowOf(Form& form) {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.window.get();
  }

 private:
  // A control's place in the form's client area: its own place plus its containers' (a frame's
  // and a picture box's controls are placed relative to them).
  static void Place(const Control& c, int* x, int* y) {
    *x = Px(c.Left);
    *y = Px(c.Top);
    // Each container's offset is converted and added on its own, up to the form. A button at Left
    // 150 inside a frame at Left 1500 lands at 10 + 100 = 110 pixels.
    for (const Control* p = c.Container; p && p->Kind != ControlKind::Form; p = p->Container) {
      *x += Px(p->Left);
      *y += Px(p->Top);
    }
  }

  void Build(Form& form, FormView& view) {
    // The client area in pixels: Width 4800 twips gives 320 − 6 = 314 pixels, and Height 3600
    // gives 240 − 6 − 18 = 216 pixels. Each is kept at least 1.
    const int w = Px(form.Width) - 2 * kBorder, h = Px(form.Height) - 2 * kBorder - kCaption;
    view.window =
        std::make_unique<Fl_Double_Window>(Px(form.Left), Px(form.Top), w > 1 ? w : 1, h > 1 ? h : 1);
    view.window->copy_label(hako::fltk::Label(form.Caption).c_str());
    view.window->color(hako::fltk::Colour(form.BackColor));
    view.window->callback(OnClose, &form);
    // An icon is set only when IconSize is positive and there are at least IconSize² pixels. Each
    // pixel is split into three bytes, bits 16–23 first, which is the order a depth-3 Fl_RGB_Image
    // reads.
    if (!form.Icon.empty() && form.IconSize > 0 &&
        form.Icon.size() >= static_cast<std::size_t>(form.IconSize) * form.IconSize) {
      for (std::uint32_t p : form.Icon) {
        view.iconBytes.push_back(static_cast<std::uint8_t>(p >> 16));
        view.iconBytes.push_back(static_cast<std::uint8_t>(p >> 8));
        view.iconBytes.push_back(static_cast<std::uint8_t>(p));
      }
      view.icon = std::make_unique<Fl_RGB_Image>(view.iconBytes.data(), form.IconSize, form.IconSize, 3);
      view.window->icon(view.icon.get());
    }
    // Any old entries for this form are dropped before the new widgets get theirs.
    auto& callbacks = callbacks_[&form];
    callbacks.clear();
    view.window->begin();
    for (Control* c : form.Controls()) {
      int x = 0, y = 0;
      Place(*c, &x, &y);
      Fl_Widget* widget = Make(*c, x, y, Px(c->Width), Px(c->Height));
      callbacks.push_back(std::make_unique<Callback>(Callback{&form, c}));
      widget->callback(OnWidget, callbacks.back().get());
      view.widgets[c] = widget;
    }
    view.window->end();
    // A fixed single border: the user cannot resize it.
    view.window->size_range(view.window->w(), view.window->h(), view.window->w(), view.window->h());
  }

  // Kinds without a case of their own, such as Label, become a plain Fl_Box.
  static Fl_Widget* Make(Control& c, int x, int y, int w, int h) {
    switch (c.Kind) {
      case ControlKind::PictureBox: {
        auto* box = new Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr);
        return box;
      }
      case ControlKind::Frame:
        return new FrameBox(x, y, w, h);
      case ControlKind::Image:
        return new ImageBox(static_cast<forms::Image*>(&c), x, y, w, h);
      case ControlKind::TextBox:
        return new Fl_Input(x, y, w, h);
      case ControlKind::CommandButton:
        return new Fl_Button(x, y, w, h);
      case ControlKind::OptionButton:
        return new Fl_Round_Button(x, y, w, h);
      case ControlKind::HScrollBar: {
        auto* bar = new Fl_Scrollbar(x, y, w, h);
        bar->type(FL_HORIZONTAL);
        return bar;
      }
      default:
        return new Fl_Box(x, y, w, h);
    }
  }

  // The control's properties onto its widget.
  static void Sync(Control& c, Fl_Widget* widget) {
    // The font size is rounded to whole points, and a size of zero or less is drawn at 9 points.
    const int points = static_cast<int>(std::lround(c.Font.Size));
    widget->labelfont(c.Font.Bold ? FL_HELVETICA_BOLD : FL_HELVETICA);
    widget->labelsize(hako::fltk::PixelHeight(points > 0 ? points : 9));
    widget->labelcolor(hako::fltk::Colour(c.ForeColor));
    widget->color(hako::fltk::Colour(c.BackColor));
    switch (c.Kind) {
      case ControlKind::Label: {
        Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_CLIP;
        // Center adds no horizontal flag, so the label is centred.
        align |= c.Alignment == forms::AlignmentKind::Center  ? 0
                 : c.Alignment == forms::AlignmentKind::Right ? FL_ALIGN_RIGHT
                                                              : FL_ALIGN_LEFT;
        widget->align(align);
        widget->copy_label(hako::fltk::Label(c.Caption).c_str());
        break;
      }
      case ControlKind::TextBox: {
        auto* input = static_cast<Fl_Input*>(widget);
        const std::string utf8 = hako::sjis::ToUtf8(static_cast<forms::TextBox&>(c).Text);
        // The text is written only when it differs, so the input's own value is not set again when
        // nothing changed.
        if (utf8 != input->value()) input->value(utf8.c_str());
        break;
      }
      case ControlKind::OptionButton:
        widget->copy_label(hako::fltk::Label(c.Caption).c_str());
        static_cast<Fl_Button*>(widget)->value(static_cast<forms::OptionButton&>(c).Value() ? 1 : 0);
        widget->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        break;
      case ControlKind::HScrollBar: {
        auto& bar = static_cast<forms::HScrollBar&>(c);
        const int low = bar.Min < bar.Max ? bar.Min : bar.Max, high = bar.Min < bar.Max ? bar.Max : bar.Min;
        // A thumb size of 1 over low..high: Min 0 and Max 100 give positions 0 to 100.
        static_cast<Fl_Scrollbar*>(widget)->value(bar.Value(), 1, low, high - low + 1);
        static_cast<Fl_Scrollbar*>(widget)->linesize(bar.SmallChange);
        break;
      }
      case ControlKind::CommandButton:
        // Command buttons take the toolkit's face colour instead of BackColor.
        widget->color(hako::fltk::Face());
        widget->copy_label(hako::fltk::Label(c.Caption).c_str());
        break;
      default:
        widget->copy_label(hako::fltk::Label(c.Caption).c_str());
        break;
    }
    // Enabled and Visible are applied to every kind of widget.
    if (c.Enabled) {
      widget->activate();
    } else {
      widget->deactivate();
    }
    if (c.Visible) {
      widget->show();
    } else {
      widget->hide();
    }
  }

  static void OnWidget(Fl_Widget* widget, void* data) {
    auto* cb = static_cast<Callback*>(data);
    Form& form = *cb->form;
    Control& control = *cb->control;
    if (control.Kind == ControlKind::HScrollBar) {
      // The scroll position goes through UserValue, with its range check and Change event.
      UserValue(form, control, static_cast<Fl_Scrollbar*>(widget)->value());
    } else if (control.Kind == ControlKind::TextBox) {
      // The typed text is stored in Shift-JIS; no event runs.
      static_cast<forms::TextBox&>(control).Text =
          hako::sjis::FromUtf8(static_cast<Fl_Input*>(widget)->value());
    } else {
      UserClick(form, control);
    }
    // The widget shows the model's state again (an option clicked twice stays chosen).
    form.Refresh();
  }

  // The close box unloads the form; Escape does not (a form without a Cancel button ignores it).
  static void OnClose(Fl_Widget*, void* data) {
    // Escape is ignored, so only the close box unloads.
    if (!hako::fltk::ClosedByEscape()) static_cast<Form*>(data)->Unload();
  }

  std::map<Form*, FormView> views_;
  std::map<Form*, std::vector<std::unique_ptr<Callback>>> callbacks_;
};

// The one backend instance, used both by the module's entry point and by the test hooks below.
FltkFormBackend g_fltk;

}  // namespace

}  // namespace hako::formsimpl

// The module's entry point (see platform/win/toolkit_module.h): the backend, null when no display
// can be opened.
extern "C" const hako::formsimpl::FormBackend* hako_fltk_forms() {
  using hako::formsimpl::g_fltk;
  // Built once; each function forwards to g_fltk, and real() is always true.
  static const hako::formsimpl::FormBackend backend{
      .show = [](forms::Form& form) { g_fltk.Show(form); },
      .hide = [](forms::Form& form) { g_fltk.Hide(form); },
      .refresh = [](forms::Form& form) { g_fltk.Refresh(form); },
      .wait = [](forms::Form& form) { g_fltk.Wait(form); },
      .real = [] { return true; },
  };
  // Each call tries hako::fltk::Open again; null when it fails.
  return hako::fltk::Open() ? &backend : nullptr;
}

namespace hako::forms_testing {

bool ClickForTests(forms::Control& control) {
  return hako::fltk::Click(hako::formsimpl::g_fltk.WidgetOf(control));
}

bool ReadPixelsForTests(forms::Form& form, const win::RECT& area, std::vector<std::uint32_t>* pixels) {
  return hako::fltk::ReadPixels(hako::formsimpl::g_fltk.WindowOf(form), area, pixels);
}

void PumpForTests() {
  // Five short waits of 0.02 s let pending toolkit events run.
  for (int i = 0; i < 5; ++i) hako::fltk::WaitFor(0.02);
}

}  // namespace hako::forms_testing
