// Test fixture of the display component, surfaces, sprites and background: a headless desktop, an
// application with one form holding a display component, and picture archives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dddd/dddd.h"
#include "dddd/debug_log.h"
#include "dddd/fatal.h"
#include "platform/core/files.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/ddraw/ddraw.h"
#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/platform_reset.h"
#include "platform/vcl/forms.h"
#include "standin/bmp_writer.h"
#include "standin/qda_writer.h"

namespace dddd_test {

using hako::standin::Picture8;

class DisplayForm : public vcl::TForm {
 public:
  explicit DisplayForm(vcl::TComponent* owner) : TForm(owner) {
    OnCreate = [this](vcl::TObject*) { events.push_back("FormCreate"); };
    DDDD = new TDDDD(this);
    DDDD->SetDisplayMode(dmWinVariable);
    DDDD->AutoDisplayModeInitialize = false;
    DDDD->OnInit = [this](vcl::TObject*, bool needChange) {
      events.push_back(needChange ? "OnInit needChange" : "OnInit");
      initWidth = DDDD->Width;
      if (full) DDDD->InitDisplay(true, 640, 480, 8, 0, "");
    };
    DDDD->OnCleanUp = [this](vcl::TObject*) { events.push_back("OnCleanUp"); };
    DDDD->OnChangeDisplayMode = [this](vcl::TObject*) { events.push_back("OnChangeDisplayMode"); };
  }
  static inline bool full = true;
  TDDDD* DDDD = nullptr;
  std::vector<std::string> events;
  int initWidth = 0;
};

// The desktop is not reset between tests (forms need their window class to stay registered).
class DisplayTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    hako::testing::ResetScreen();
    std::filesystem::create_directories(root_ + "/c/game");
    hako::files::SetProgramPath("C:\\game\\pelune.exe");
    hako::dddd::ResetLogsForTests();
    DisplayForm::full = true;
  }
  void TearDown() override {
    if (HasFailure()) std::printf("dddd.debug:\n%s\n", hako::sjis::ToUtf8(Log()).c_str());
    vcl::TObject::Free(app_);
    app_ = nullptr;
    hako::ddraw_test::ResetForTests();
    hako::display::ResetForTests();
    hako::dddd::ResetLogsForTests();
    CoreTest::TearDown();
  }
  DisplayForm* Open(bool full = true) {
    DisplayForm::full = full;
    app_ = new vcl::TApplication;
    DisplayForm* form = nullptr;
    app_->CreateForm(&form);
    return form;
  }
  std::string Log() { return ReadFile(root_ + "/c/game/dddd.debug"); }
  static hako::standin::Palette Grey() {
    hako::standin::Palette p{};
    for (int i = 0; i < 256; ++i)
      p[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0};
    return p;
  }
  // A picture whose pixel (x, y) is (x + 3y) mod 256, in an archive "pics.qda" as "pic.bmp".
  static Picture8 Ramp(int w, int h) {
    Picture8 p(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.At(x, y) = static_cast<std::uint8_t>((x + 3 * y) & 255);
    return p;
  }
  void WriteArchive(const std::vector<hako::standin::QdaMember>& members) {
    ASSERT_TRUE(hako::standin::WriteQda(work_ + "/pics.qda", members, true));
  }
  vcl::TApplication* app_ = nullptr;
  hako::dddd::HaltInterceptor halt_;  // a failed check fails the test instead of ending the run
};

}  // namespace dddd_test
