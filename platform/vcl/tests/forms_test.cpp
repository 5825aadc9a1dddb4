// Application and form life cycle: the order of Loaded, OnCreate, idle passes, OnDestroy and
// component destruction; subclassing the window procedure; exceptions out of handlers.
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/vcl/tests/vcl_fixture.h"
#include "platform/vcl/vcl.h"

namespace {

// Shared by every Recorder and TestForm handler, so one vector holds the whole order of life-cycle
// events; the fixture's SetUp clears it before each test.
std::vector<std::string> g_log;

// Logs its construction, its Loaded call and its destruction under its own name, which shows in
// the log when its owner creates, loads and frees it.
class Recorder : public vcl::TComponent {
 public:
  Recorder(vcl::TComponent* owner, std::string name) : TComponent(owner), name_(std::move(name)) {
    g_log.push_back("create " + name_);
  }
  ~Recorder() override { g_log.push_back("destroy " + name_); }
  void Loaded() override { g_log.push_back("loaded " + name_); }

 private:
  std::string name_;
};

class TestForm : public vcl::TForm {
 public:
  explicit TestForm(vcl::TComponent* owner) : TForm(owner) {
    // Each handler logs the form's component count; "2" at both OnCreate and OnDestroy shows that
    // the two Recorders exist before OnCreate and are still alive when OnDestroy runs.
    OnCreate = [this](vcl::TObject*) { g_log.push_back("OnCreate " + std::to_string(ComponentCount())); };
    OnDestroy = [this](vcl::TObject*) { g_log.push_back("OnDestroy " + std::to_string(ComponentCount())); };
    // The form is the owner, so it frees these; the expected log shows them destroyed in reverse
    // order, b before a.
    new Recorder(this, "a");
    new Recorder(this, "b");
  }
};

class VclForms : public vcltest::VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    // Cleared after the base setup so each test compares only its own events.
    g_log.clear();
  }
};

TEST_F(VclForms, LifeCycleOrder) {
  {
    vcl::TApplication app;
    TestForm* form = nullptr;
    // CreateForm constructs the TestForm and stores it through the pointer; the first form created
    // becomes MainForm and already has a window handle.
    app.CreateForm(&form);
    EXPECT_EQ(app.MainForm(), form);
    EXPECT_NE(form->Handle(), nullptr);
    int idles = 0;
    app.OnIdle = [&](vcl::TObject*, bool& done) {
      done = false;
      // Called again at once while nothing is queued; Terminate ends the loop after this pass.
      if (++idles == 5) app.Terminate();
    };
    app.Run();
    EXPECT_EQ(idles, 5);
    EXPECT_TRUE(app.Terminated());
    g_log.push_back("run ended");
  }
  // Recorders are created and loaded, then OnCreate fires, all inside CreateForm; OnDestroy and
  // the component destructors only run when app leaves its scope, after "run ended".
  std::vector<std::string> expected = {"create a",  "create b",    "loaded a",  "loaded b", "OnCreate 2",
                                       "run ended", "OnDestroy 2", "destroy b", "destroy a"};
  EXPECT_EQ(g_log, expected);
  // Destroying the TApplication resets the global Application pointer.
  EXPECT_EQ(vcl::Application, nullptr);
}

TEST_F(VclForms, IdleWaitsWhenDone) {
  vcl::TApplication app;
  TestForm* form = nullptr;
  app.CreateForm(&form);
  int idles = 0;
  // Done stays true: the loop waits for the next message instead of calling OnIdle again.
  app.OnIdle = [&](vcl::TObject*, bool&) {
    if (++idles == 1)
      win::PostMessage(form->Handle(), win::WM_CLOSE, 0, 0);  // closing the main form ends the run
  };
  // With done left true, OnIdle runs once and the loop then blocks until the posted WM_CLOSE
  // arrives, so idles ends at 1.
  app.Run();
  EXPECT_EQ(idles, 1);
  EXPECT_TRUE(app.Terminated());
}

TEST_F(VclForms, ClientSizeAndSubclassedWindowProc) {
  vcl::TApplication app;
  TestForm* form = nullptr;
  app.CreateForm(&form);
  // A single border makes the frame add to the outer size, so Width exceeds the client width of
  // 640 that was set.
  form->SetBorderStyle(vcl::TFormBorderStyle::bsSingle);
  form->SetClientWidth(640);
  form->SetClientHeight(480);
  EXPECT_EQ(form->ClientWidth(), 640);
  EXPECT_EQ(form->ClientHeight(), 480);
  EXPECT_GT(form->Width(), 640);

  // Subclass: see the message first, then pass it on to the previous procedure.
  std::vector<win::UINT> seen;
  // Keeps the form's own procedure so the replacement can forward every message to it and later be
  // put back.
  vcl::TWndMethod previous = form->WindowProc;
  form->WindowProc = [&](vcl::TMessage& m) {
    seen.push_back(m.Msg);
    previous(m);
  };
  int paints = 0;
  form->OnPaint = [&](vcl::TObject*) { ++paints; };
  std::vector<win::WORD> keys;
  form->OnKeyDown = [&](vcl::TObject*, win::WORD& key, vcl::TShiftState) { keys.push_back(key); };
  form->Show();
  EXPECT_TRUE(form->Active());
  EXPECT_EQ(vcl::Screen->ActiveForm(), form);
  // Update paints right away, so OnPaint has run exactly once and the subclassed procedure has
  // already seen WM_PAINT.
  form->Update();
  EXPECT_EQ(paints, 1);
  // SendMessage goes through WindowProc, so both the subclass and the OnKeyDown handler see the
  // key.
  win::SendMessage(form->Handle(), win::WM_KEYDOWN, win::VK_ESCAPE, 0);
  EXPECT_EQ(keys, std::vector<win::WORD>{win::VK_ESCAPE});
  EXPECT_NE(std::find(seen.begin(), seen.end(), win::WM_PAINT), seen.end());
  form->WindowProc = previous;  // restored: the form's own handling only
  seen.clear();
  // After the restore the key still reaches OnKeyDown, making keys two long, while seen stays
  // empty.
  win::SendMessage(form->Handle(), win::WM_KEYDOWN, win::VK_SPACE, 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(keys.size(), 2u);
}

TEST_F(VclForms, ExceptionInHandlerIsShownAndLoopGoesOn) {
  vcl::TApplication app;
  app.Title = "App";
  TestForm* form = nullptr;
  app.CreateForm(&form);
  // The exception leaves the handler inside SendMessage; the application catches it and shows a
  // box titled with app.Title, which the debug capture records.
  form->OnKeyDown = [](vcl::TObject*, win::WORD&, vcl::TShiftState) { throw vcl::EInOutError("bad", 5); };
  hako::debug::Clear();
  win::SendMessage(form->Handle(), win::WM_KEYDOWN, 'A', 0);
  EXPECT_NE(hako::debug::Captured().find("MessageBox: App: bad."), std::string::npos);
  int idles = 0;
  app.OnIdle = [&](vcl::TObject*, bool& done) {
    done = false;
    // The second idle pass throws; Run shows it and keeps looping, so a third pass terminates it
    // and idles ends at 3.
    if (++idles == 2) throw vcl::Exception("idle failed");
    if (idles == 3) app.Terminate();
  };
  app.Run();
  EXPECT_EQ(idles, 3);
}

TEST_F(VclForms, ReleaseFreesTheFormLater) {
  vcl::TApplication app;
  TestForm* main = nullptr;
  app.CreateForm(&main);
  // No owner: nothing frees the splash form except its own Release.
  auto* splash = vcl::Construct<TestForm>(nullptr);
  g_log.clear();
  // Release only queues the free; the log stays empty until messages are processed.
  splash->Release();
  EXPECT_TRUE(g_log.empty());
  // Processing the queued release destroys the splash form: OnDestroy with both components still
  // owned, then b and a.
  app.ProcessMessages();
  std::vector<std::string> expected = {"OnDestroy 2", "destroy b", "destroy a"};
  EXPECT_EQ(g_log, expected);
}

}  // namespace
