// The display with the program's own sheets (loading, palette, colour key, lost-surface restore,
// a missing picture) and the sound-effect bank (pan, replay, stop, restore, switched off).
#include "gamelib/dib.h"
#include "platform/core/resources.h"
#include "qormgame/sound_effect_table.h"
#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {
namespace {

// Each test first runs the base set-up and opens the window, then calls InitDirectDraw itself, so
// the set-up failure cases below start with no display objects.
class ScreenTest : public QormTest {
 protected:
  void SetUp() override {
    QormTest::SetUp();
    OpenWindow();
  }
  // The rows of a picture, top row first.
  static std::vector<std::uint8_t> Rows(const CDib& dib) {
    // The size is cast to std::size_t before multiplying, so the product is taken in that type.
    // CopyRows gets the width as its pitch, so the rows are packed with no padding, which is the
    // layout the vector comparison against ReadSurface needs.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dib.GetWidth()) * dib.GetHeight());
    dib.CopyRows(out.data(), dib.GetWidth(), 0, 0, dib.GetWidth(), dib.GetHeight());
    return out;
  }
  // Compares each of the three surfaces byte for byte with the picture it came from. It is used
  // after loading and after a lost-surface restore to show that the surfaces hold the pictures'
  // pixels.
  static void ExpectSheetsMatchPictures() {
    EXPECT_EQ(ReadSurface(g_Screen.spriteSurface), Rows(*g_Screen.spriteDib));
    EXPECT_EQ(ReadSurface(g_Screen.bgSurface), Rows(*g_Screen.bgDib));
    EXPECT_EQ(ReadSurface(g_Screen.defaultSurface), Rows(*g_Screen.defaultDib));
  }
};

TEST_F(ScreenTest, TitleSheetsWithPaletteAndColourKey) {
  // The whole set-up and release runs once with the hardware flag at 1 and once at 0. Both passes
  // must give the same sheets, palette and key, and the live-object check after the loop covers
  // both.
  for (int hardware : {1, 0}) {
    SCOPED_TRACE(hardware);
    g_Qorm.useHardware = hardware;
    ASSERT_EQ(InitDirectDraw(), 1);
    ASSERT_NE(g_Screen.spriteDib, nullptr);
    EXPECT_EQ(g_Screen.bgDib->GetWidth(), 1);  // the title's 1x1 background sheet
    EXPECT_EQ(g_Screen.bgDib->GetHeight(), 1);
    ExpectSheetsMatchPictures();
    // The renderer's surface pointers must equal the screen's, so that RenderFrame draws from the
    // sheets just loaded.
    EXPECT_EQ(g_Render.spriteSurface, g_Screen.spriteSurface);
    EXPECT_EQ(g_Render.defaultSurface, g_Screen.defaultSurface);
    dd::DDCOLORKEY key;
    ASSERT_EQ(g_Screen.bgSurface->GetColorKey(dd::DDCKEY_SRCBLT, &key), dd::DD_OK);
    // The background sheet's source key is the sprite picture's first pixel; only the low value is
    // checked.
    EXPECT_EQ(key.dwColorSpaceLowValue, g_Screen.spriteDib->GetFirstPixel());
    dd::IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(g_Screen.primary->GetPalette(&palette), dd::DD_OK);
    win::PALETTEENTRY shown[256], own[256] = {};
    palette->GetEntries(0, 0, 256, shown);
    palette->Release();
    g_Screen.spriteDib->GetPaletteEntries(own);
    // Only the green component of each of the 256 entries is compared.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(shown[i].peGreen, own[i].peGreen) << i;
    DeleteSheetPictures();
    ReleaseDirectDraw();
    ReleaseDirectDraw();  // safe twice
  }
  EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
}

TEST_F(ScreenTest, EveryStageAndEndingSheetLoads) {
  ASSERT_EQ(InitDirectDraw(), 1);
  // Stages 1 to 5 load and stage 6 is refused; endings 0 to 11 each give a 512x336 picture, and 12
  // is refused.
  for (int stage = 1; stage <= 5; ++stage) EXPECT_EQ(LoadStageSheets(stage), 1) << stage;
  EXPECT_EQ(LoadStageSheets(6), 0);
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(LoadEndingPicture(i), 1) << i;
    EXPECT_EQ(g_Screen.spriteDib->GetWidth(), 512);
    EXPECT_EQ(g_Screen.spriteDib->GetHeight(), 336);
  }
  ExpectSheetsMatchPictures();
  EXPECT_EQ(LoadEndingPicture(12), 0);
}

TEST_F(ScreenTest, LostSurfacesAreRestoredFromThePictures) {
  ASSERT_EQ(InitDirectDraw(), 1);
  ASSERT_EQ(LoadStageSheets(1), 1);
  // After the surfaces are marked lost, one PresentFrame must restore them and reload their pixels
  // without writing any "Couldn't" message.
  hako::ddraw_test::LoseSurfaces();
  hako::debug::Clear();
  PresentFrame();
  EXPECT_EQ(hako::debug::Captured().find("Couldn't"), std::string::npos) << hako::debug::Captured();
  ExpectSheetsMatchPictures();
  EXPECT_EQ(g_Screen.primary->IsLost(), dd::DD_OK);
  // A restore that fails is told and the frame dropped; the following frame tries again.
  hako::ddraw_test::LoseSurfaces();
  // FailNext makes only the next Restore call fail. That frame reports it, and the second
  // PresentFrame restores again.
  hako::ddraw_test::FailNext("Restore");
  PresentFrame();
  EXPECT_NE(hako::debug::Captured().find("Couldn't restore primary surface!"), std::string::npos);
  PresentFrame();
  ExpectSheetsMatchPictures();
}

TEST_F(ScreenTest, AMissingPictureIsReportedAndReleasesTheDisplay) {
  ASSERT_EQ(InitDirectDraw(), 1);
  hako::debug::Clear();
  // Resource 999 does not load: LoadSheets returns 0, shows the message box and releases the whole
  // display, including the renderer's surface pointers.
  EXPECT_EQ(LoadSheets(228, 999, 140), 0);
  EXPECT_NE(
      hako::debug::Captured().find("MessageBox: DirectDraw Error: Could not load the bitmap resource 999!"),
      std::string::npos)
      << hako::debug::Captured();
  EXPECT_EQ(g_Screen.directDraw, nullptr);
  EXPECT_EQ(g_Render.spriteSurface, nullptr);  // the renderer keeps no released surface
  EXPECT_EQ(g_Render.bgSurface, nullptr);
  PresentFrame();  // nothing to draw on: no effect
  CSpriteBoard board;
  board.SetPattern(0, 0, 0, 8, 8, 1);
  board.SetSprite(0, 0, 0, 0, 1);
  // With no target, RenderFrame returns 0 even though a visible sprite is set.
  EXPECT_EQ(RenderFrame(nullptr), 0);
  DeleteSheetPictures();
  EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
}

TEST_F(ScreenTest, SetUpFailuresReleaseEverything) {
  struct Case {
    const char* call;
    const char* text;
  };
  // Each case names the call made to fail and the text expected. The match is a substring search,
  // so the first four texts are found whether or not a "MessageBox:" prefix comes before them.
  const Case cases[] = {
      {"DirectDrawCreate", "Could not create DirectDraw object!"},
      {"SetCooperativeLevel", "Could not set cooperative level!"},
      {"SetDisplayMode", "Could not set display mode to 640x480 256 color!"},
      {"CreateSurface", "Could not create the primary surface!"},
      {"GetAttachedSurface", "MessageBox: DirectDraw Error: Could not create the offscreen surface!"},
      {"CreatePalette", "MessageBox: DirectDraw Error: Could not create palette!"},
      {"SetPalette", "MessageBox: DirectDraw Error: Could not attach the palette to the surface!"},
  };
  // For every failure point, InitDirectDraw returns 0, reports, leaves no DirectDraw object and,
  // once the pictures are deleted, no live objects.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    hako::debug::Clear();
    hako::ddraw_test::FailNext(c.call);
    EXPECT_EQ(InitDirectDraw(), 0);
    EXPECT_NE(hako::debug::Captured().find(c.text), std::string::npos) << hako::debug::Captured();
    EXPECT_EQ(g_Screen.directDraw, nullptr);
    DeleteSheetPictures();
    EXPECT_EQ(hako::ddraw_test::LiveObjects(), 0);
  }
}

// The display is brought up in SetUp because the sound tests expect a failed sound set-up to
// release it as well.
class SoundTest : public QormTest {
 protected:
  void SetUp() override {
    QormTest::SetUp();
    OpenWindow();
    ASSERT_EQ(InitDirectDraw(), 1);
  }
  // Both helpers read slot buffers directly, so the bank must be built first. Position returns
  // only the play cursor and discards the write cursor.
  static ds::DWORD Status(int slot) {
    ds::DWORD status = 0;
    g_Sound.buffers[slot]->GetStatus(&status);
    return status;
  }
  static ds::DWORD Position(int slot) {
    ds::DWORD play = 0, write = 0;
    g_Sound.buffers[slot]->GetCurrentPosition(&play, &write);
    return play;
  }
};

TEST_F(SoundTest, BankHoldsEverySlotWithItsResource) {
  ASSERT_EQ(InitDirectSound(), 1);
  EXPECT_EQ(g_Sound.soundEnabled, 1);
  for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
    ASSERT_NE(g_Sound.buffers[slot], nullptr) << slot;
    EXPECT_GT(g_Waves[slot].GetDataSize(), 0u) << slot;
  }
  // Slots 22 and 10 both hold resource 152; slot 0 and 6 both hold 155.
  EXPECT_EQ(g_Waves[22].Data(), g_Waves[10].Data());
  EXPECT_EQ(g_Waves[0].Data(), g_Waves[6].Data());
  EXPECT_NE(g_Waves[1].Data(), g_Waves[10].Data());
}

TEST_F(SoundTest, PanFollowsTheScreenX) {
  // The values fit (x - 320) * 3 clamped to ±1000: 0 gives -960, and 1000 gives 2040, which
  // becomes 1000. The far-out value also ends at -1000.
  const int cases[][2] = {{320, 0}, {0, -960}, {640, 960}, {1000, 1000}, {-100, -1000}, {-2000000000, -1000}};
  for (const auto& c : cases) EXPECT_EQ(EffectPan(c[0]), c[1]) << c[0];
  ASSERT_EQ(InitDirectSound(), 1);
  PlaySoundEffect(3, 0);
  ds::LONG pan = 0, volume = -1;
  g_Sound.buffers[3]->GetPan(&pan);
  g_Sound.buffers[3]->GetVolume(&volume);
  EXPECT_EQ(pan, -960);
  EXPECT_EQ(volume, 0);
  EXPECT_TRUE(Status(3) & ds::DSBSTATUS_PLAYING);
  EXPECT_FALSE(Status(3) & ds::DSBSTATUS_LOOPING);
}

TEST_F(SoundTest, ReplayRestartsFromTheBeginningAndStopRunsOut) {
  ASSERT_EQ(InitDirectSound(), 1);
  PlaySoundEffect(10, 320);
  // The sleep lets the play cursor move past 0, so that the rewind on replay shows.
  win::Sleep(30);
  ASSERT_TRUE(Status(10) & ds::DSBSTATUS_PLAYING);
  ASSERT_GT(Position(10), 0u);
  // Replaying at x 640 rewinds to 0 and pans again, to 960.
  PlaySoundEffect(10, 640);
  EXPECT_EQ(Position(10), 0u);
  ds::LONG pan = 0;
  g_Sound.buffers[10]->GetPan(&pan);
  EXPECT_EQ(pan, 960);
  // Stop moves the play position to the last byte; the buffer ends on its own.
  StopSoundEffect(10);
  EXPECT_EQ(Position(10), g_Waves[10].GetDataSize() - 1);
  win::Sleep(30);
  EXPECT_FALSE(Status(10) & ds::DSBSTATUS_PLAYING);
  // Stopping a slot that is not playing changes nothing.
  StopSoundEffect(11);
  EXPECT_EQ(Position(11), 0u);
  EXPECT_FALSE(Status(11) & ds::DSBSTATUS_PLAYING);
}

TEST_F(SoundTest, RestoreReleasesTheOldBuffersAndRebuildsTheBank) {
  ASSERT_EQ(InitDirectSound(), 1);
  // AddRef keeps the old buffer alive across the restore. A Release result of 0 shows that the
  // bank dropped its own reference.
  ds::IDirectSoundBuffer* old = g_Sound.buffers[5];
  old->AddRef();
  ASSERT_EQ(RestoreSoundEffects(), 1);
  EXPECT_NE(g_Sound.buffers[5], nullptr);
  EXPECT_EQ(old->Release(), 0u);  // the bank let go of it
  PlaySoundEffect(5, 320);
  EXPECT_TRUE(Status(5) & ds::DSBSTATUS_PLAYING);
}

TEST_F(SoundTest, SwitchedOffOrDisabledPlaysNothing) {
  // With DIRECTSOUND=OFF, set-up still returns 1 but creates no DirectSound object. Play and stop
  // on a slot then have no buffer to touch.
  WriteFile(work_ + "/vantor.ini", "[SOUND]\r\nDIRECTSOUND=OFF\r\n");
  ASSERT_EQ(InitDirectSound(), 1);
  EXPECT_EQ(g_Sound.soundEnabled, 0);
  EXPECT_EQ(g_Sound.directSound, nullptr);
  PlaySoundEffect(3, 320);  // no buffers: nothing happens
  StopSoundEffect(3);
  ReleaseDirectSound();

  WriteFile(work_ + "/vantor.ini", "[SOUND]\r\nDIRECTSOUND=ON\r\n");
  ASSERT_EQ(InitDirectSound(), 1);
  // Switching effects off stops play even though the buffers exist. Switching them back on plays
  // again.
  SetEffectsEnabled(0);
  PlaySoundEffect(3, 320);
  EXPECT_FALSE(Status(3) & ds::DSBSTATUS_PLAYING);
  SetEffectsEnabled(1);
  PlaySoundEffect(3, 320);
  EXPECT_TRUE(Status(3) & ds::DSBSTATUS_PLAYING);
  // The out-of-range slots are called with no check after them; the test only needs the calls to
  // return.
  PlaySoundEffect(64, 320);  // outside the bank
  PlaySoundEffect(-1, 320);
  StopSoundEffect(64);
}

TEST_F(SoundTest, MissingDeviceIsToldAndReleasesTheDisplay) {
  // The missing-device switch is set only around InitDirectSound and cleared straight after the
  // call.
  hako::audio::SetDeviceMissingForTests(true);
  hako::debug::Clear();
  EXPECT_EQ(InitDirectSound(), 0);
  hako::audio::SetDeviceMissingForTests(false);
  EXPECT_NE(
      hako::debug::Captured().find("MessageBox: DirectSound Error: Could not create DirectSound object!"),
      std::string::npos);
  // A sound failure also releases the display that SetUp brought up.
  EXPECT_EQ(g_Screen.directDraw, nullptr);
  EXPECT_EQ(g_Sound.directSound, nullptr);
}

}  // namespace
}  // namespace qormgame_test
