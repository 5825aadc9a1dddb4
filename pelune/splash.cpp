// The splash form: shown centred while the main form starts, gone once the main form is active.
// Also the program's main block.
#include "pelune/splash.h"

#include "pelune/form_main.h"
#include "platform/core/sjis.h"
#include "platform/gdi/gdi.h"

// Cleared by the form's OnDestroy handler, so PeluneMain frees the splash only while it still
// exists.
TSplash* Splash = nullptr;

namespace {

const std::string kFormFont = hako::sjis::FromUtf8("ＭＳ Ｐゴシック");
// The labels keep pointers to these texts.
const std::string kTitle = hako::sjis::FromUtf8("ペルーネ");
const std::string kSubtitle = hako::sjis::FromUtf8("ミラノワ");
const std::string kStarting = hako::sjis::FromUtf8("起動中");
constexpr int kFormFontHeight = 12;

gdi::HFONT MakeFont(int height, bool bold) {
  // The negative height asks GDI for a character height rather than a cell height. Each call makes
  // a new font that the caller must delete.
  return gdi::CreateFont(-height, 0, 0, 0, bold ? gdi::FW_BOLD : gdi::FW_NORMAL, 0, 0, 0,
                         gdi::SHIFTJIS_CHARSET, 0, 0, 0, 0, kFormFont.c_str());
}

}  // namespace

// Measures the caption's pixel width on the screen's device context with the label's own font. The
// font and the context are released before returning. FormShow uses this width to centre the
// label.
int TSplash::Label::ClientWidth() const {
  gdi::HDC dc = gdi::GetDC(nullptr);
  gdi::HFONT font = MakeFont(FontHeight, Bold);
  gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
  win::SIZE size{};
  gdi::GetTextExtentPoint32(dc, Caption, static_cast<int>(std::char_traits<char>::length(Caption)), &size);
  gdi::SelectObject(dc, old);
  gdi::DeleteObject(font);
  gdi::ReleaseDC(nullptr, dc);
  return size.cx;
}

TSplash::TSplash(vcl::TComponent* owner)
    : vcl::TForm(owner),
      Label1{17, 17, kTitle.c_str(), 48, true},
      Label3{128, 72, kSubtitle.c_str(), kFormFontHeight, false},
      Label2{144, 104, kStarting.c_str(), 16, false} {
  SetBorderStyle(vcl::TFormBorderStyle::bsNone);
  SetFormStyle(vcl::TFormStyle::fsStayOnTop);
  SetClientWidth(337);
  SetClientHeight(137);
  // The handlers capture this, so they act on this form only.
  OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
  OnDeactivate = [this](vcl::TObject* sender) { FormDeactivate(sender); };
  OnPaint = [this](vcl::TObject*) { Paint(); };
  OnDestroy = [this](vcl::TObject*) {
    if (Splash == this) Splash = nullptr;
  };
}

void TSplash::FormShow(vcl::TObject*) {
  // Only Left is recomputed; Top stays as constructed. For example, a caption 101 pixels wide on
  // the 337-pixel client gets Left = (337 - 101) / 2 = 118.
  for (Label* label : {&Label1, &Label3, &Label2}) label->Left = (ClientWidth() - label->ClientWidth()) / 2;
}

// Release frees the form, and its OnDestroy handler then clears Splash.
void TSplash::FormDeactivate(vcl::TObject*) { Release(); }

void TSplash::Paint() {
  gdi::HDC dc = gdi::GetDC(Handle());
  // The panel: face colour with a raised bevel.
  win::RECT face{0, 0, 337, 137};
  gdi::HBRUSH brush = gdi::CreateSolidBrush(0xC0C0C0);
  gdi::FillRect(dc, &face, brush);
  gdi::DeleteObject(brush);
  gdi::HPEN light = gdi::CreatePen(0, 1, 0xFFFFFF);
  gdi::HPEN dark = gdi::CreatePen(0, 1, 0x808080);
  // Each pass draws one ring inset by i: white on the left and top, grey on the right and bottom,
  // for kPanelBevel rings of raised edge.
  for (int i = 0; i < kPanelBevel; ++i) {
    gdi::HGDIOBJ old = gdi::SelectObject(dc, light);
    gdi::MoveToEx(dc, i, 136 - i, nullptr);
    gdi::LineTo(dc, i, i);
    gdi::LineTo(dc, 337 - i, i);
    gdi::SelectObject(dc, dark);
    // The grey edge starts one pixel below the top, so it does not overwrite the white corner.
    gdi::MoveToEx(dc, 336 - i, i + 1, nullptr);
    gdi::LineTo(dc, 336 - i, 136 - i);
    gdi::LineTo(dc, i, 136 - i);
    gdi::SelectObject(dc, old);
  }
  gdi::DeleteObject(light);
  gdi::DeleteObject(dark);
  // Transparent mode keeps the grey face visible behind the glyphs.
  gdi::SetBkMode(dc, gdi::TRANSPARENT);
  gdi::SetTextColor(dc, 0);
  for (const Label* label : {&Label1, &Label3, &Label2}) {
    gdi::HFONT font = MakeFont(label->FontHeight, label->Bold);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::TextOut(dc, label->Left, label->Top, label->Caption,
                 static_cast<int>(std::char_traits<char>::length(label->Caption)));
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
  }
  gdi::ReleaseDC(Handle(), dc);
}

void SplashInitialization() {
  Splash = vcl::Construct<TSplash>(nullptr);
  Splash->SetTop((vcl::Screen->Height() - Splash->Height()) / 2);
  Splash->SetLeft((vcl::Screen->Width() - Splash->Width()) / 2);
  Splash->Show();
  // Update paints at once, before Initialize and CreateForm run.
  Splash->Update();
}

int PeluneMain() {
  auto* application = new vcl::TApplication;
  SplashInitialization();
  application->Initialize();
  application->Title = hako::sjis::FromUtf8("ペルーネ ﾐﾗﾉﾜ");
  application->CreateForm(&FormMain);
  application->Run();
  vcl::TObject::Free(application);
  // Cleared because the application that owned the main form has just been freed.
  FormMain = nullptr;
  // A splash that never lost the focus is freed here.
  if (Splash) vcl::TObject::Free(Splash);
  return pelune::ExitCode;
}
