// DirectSound over the mixer, headless: play cursors on the virtual clock, position events,
// volume, pan and frequency rules, duplicates, locks, 3D placement and a missing device.
#include "platform/dsound/dsound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/sync.h"
#include "platform/dsound/tests/headless_sound.h"

namespace {

// Each test gets headless sound and a DirectSound object at priority level; TearDown releases that
// object before ending headless sound.
class DsoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::testing::StartHeadlessSound();
    ASSERT_EQ(ds::DirectSoundCreate(nullptr, &m_Ds, nullptr), ds::DS_OK);
    ASSERT_EQ(m_Ds->SetCooperativeLevel(nullptr, ds::DSSCL_PRIORITY), ds::DS_OK);
  }
  void TearDown() override {
    if (m_Ds) m_Ds->Release();
    hako::testing::EndHeadlessSound();
  }
  // A buffer of `bytes` bytes holding `fill` (8-bit mono unless said otherwise).
  ds::IDirectSoundBuffer* MakeBuffer(ds::DWORD bytes, std::uint8_t fill, ds::DWORD flags, int rate = 22050,
                                     int bits = 8, int channels = 1) {
    ds::WAVEFORMATEX f;
    f.wFormatTag = ds::WAVE_FORMAT_PCM;
    f.nChannels = static_cast<ds::WORD>(channels);
    f.nSamplesPerSec = static_cast<ds::DWORD>(rate);
    f.wBitsPerSample = static_cast<ds::WORD>(bits);
    // Block alignment is bytes per frame: 16-bit stereo gives 2 * 16 / 8 = 4, and the average byte
    // rate is then 22050 * 4.
    f.nBlockAlign = static_cast<ds::WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    ds::DSBUFFERDESC d;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = &f;
    ds::IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(m_Ds->CreateSoundBuffer(&d, &b, nullptr), ds::DS_OK);
    if (!b) return nullptr;
    void *p1, *p2;
    ds::DWORD n1, n2;
    // A lock from offset 0 over the whole buffer does not wrap, so the first region is the whole
    // buffer and only it is filled.
    EXPECT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), ds::DS_OK);
    std::memset(p1, fill, n1);
    b->Unlock(p1, n1, p2, n2);
    return b;
  }
  static std::vector<std::int16_t> Mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    std::vector<win::HANDLE> fired;
    // RenderCollect is used so that crossed position events are gathered rather than signalled.
    // The result is interleaved left, right, so frame i's left sample is at index 2 * i.
    hako::audio::DeviceMixer().RenderCollect(out.data(), frames, &fired);
    return out;
  }
  ds::IDirectSound* m_Ds = nullptr;
};

constexpr ds::DWORD kAll = ds::DSBCAPS_CTRLVOLUME | ds::DSBCAPS_CTRLPAN | ds::DSBCAPS_CTRLFREQUENCY;

TEST(DsoundDevice, MissingDeviceFailsCreation) {
  setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
  hako::audio::ResetForTests();
  hako::audio::SetDeviceMissingForTests(true);
  // Starts non-null so that the check below proves a failed creation writes null.
  ds::IDirectSound* d = reinterpret_cast<ds::IDirectSound*>(1);
  EXPECT_EQ(ds::DirectSoundCreate(nullptr, &d, nullptr), ds::DSERR_NODRIVER);
  EXPECT_EQ(d, nullptr);
  hako::audio::SetDeviceMissingForTests(false);
  ASSERT_EQ(ds::DirectSoundCreate(nullptr, &d, nullptr), ds::DS_OK);
  d->Release();
  // Both objects are released by now, so the device has closed.
  EXPECT_FALSE(hako::audio::DeviceOpen());
}

// With no sound card that SDL can open, the sound services still run in real time on the clock:
// DirectSound is created, a one-shot ends after its length, and the run is told once on stderr.
TEST(DsoundDevice, NoSoundCardRunsSilentlyInRealTime) {
  struct Case {
    const char* driver;
    const char* diskFile;
  };
  // One case names a driver SDL does not have, and the other sends the disk driver to a folder
  // that does not exist; in both cases SDL cannot open a device.
  for (const Case& c : {Case{"hako-no-such-driver", nullptr}, Case{"disk", "/nonexistent-folder/hako.raw"}}) {
    ::unsetenv("HAKO_BACKEND");
    ::unsetenv("HAKO_AUDIO_OUT");
    ::setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.diskFile) ::setenv("SDL_DISKAUDIOFILE", c.diskFile, 1);
    hako::env::ResetForTests();
    hako::clock::ResetForTests();
    hako::audio::ResetForTests();
    ::testing::internal::CaptureStderr();
    ds::IDirectSound* first = nullptr;
    ds::IDirectSound* second = nullptr;
    ASSERT_EQ(ds::DirectSoundCreate(nullptr, &first, nullptr), ds::DS_OK) << c.driver;
    // Two objects are created so the check below can show that the no-sound message is printed
    // only once, not once per object.
    ASSERT_EQ(ds::DirectSoundCreate(nullptr, &second, nullptr), ds::DS_OK) << c.driver;
    EXPECT_TRUE(hako::audio::DeviceOpen());
    // 200 ms of sound at 22,050 Hz stops by itself, paced by the real clock. The clock's task mixes
    // a slice each period from a tick that may have been due before the sound started, and one that
    // fell behind on a busy machine mixes one more at once: the sound may end a few periods early,
    // never at once. How late it ends on a busy machine is not checked, only that it ends.
    auto memory = std::make_shared<std::vector<std::uint8_t>>(4410, 0x90);
    auto voice = hako::audio::DeviceMixer().NewVoice({22050, 8, 1}, memory);
    const std::uint32_t start = hako::clock::Peek();
    hako::audio::DeviceMixer().Play(voice, false);
    // The wait is bounded at 30,000 clock milliseconds, so a voice that never ends fails the test
    // instead of hanging it.
    while (hako::audio::DeviceMixer().PlayingCount() > 0 && hako::clock::Peek() - start < 30000)
      win::Sleep(5);
    const std::uint32_t took = hako::clock::Peek() - start;
    // 4410 bytes of 8-bit mono at 22,050 Hz is 200 ms. Ending after at least 100 ms allows a few
    // early periods but rules out ending at once.
    EXPECT_GE(took, 100u) << c.driver;
    EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 0u) << c.driver;
    second->Release();
    first->Release();
    EXPECT_FALSE(hako::audio::DeviceOpen());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("running without sound"), std::string::npos) << said;
    // The first and last occurrences are at the same place, so the message appears exactly once.
    EXPECT_EQ(said.find("running without sound"), said.rfind("running without sound")) << said;
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  ::setenv("HAKO_BACKEND", "headless", 1);
  hako::env::ResetForTests();
  hako::clock::ResetForTests();
  hako::audio::ResetForTests();
}

TEST_F(DsoundTest, ControlValuesOutsideTheirRangesAreRefusedAndKeepThePreviousValue) {
  ds::IDirectSoundBuffer* b = MakeBuffer(1000, 0x80, kAll);
  struct Case {
    ds::LONG volume;
    ds::HRESULT result;
  };
  // Volumes above 0 (8 and 1) and below -10000 are refused; each refusal must leave GetVolume
  // returning the value from before the call.
  for (const Case& c :
       {Case{8, ds::DSERR_INVALIDPARAM}, Case{-10001, ds::DSERR_INVALIDPARAM}, Case{0, ds::DS_OK},
        Case{-10000, ds::DS_OK}, Case{-2000, ds::DS_OK}, Case{1, ds::DSERR_INVALIDPARAM}}) {
    ds::LONG before;
    b->GetVolume(&before);
    EXPECT_EQ(b->SetVolume(c.volume), c.result) << c.volume;
    ds::LONG after;
    b->GetVolume(&after);
    EXPECT_EQ(after, c.result == ds::DS_OK ? c.volume : before) << c.volume;
  }
  EXPECT_EQ(b->SetPan(10001), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetPan(-10000), ds::DS_OK);
  EXPECT_EQ(b->SetFrequency(99), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(100001), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b->SetFrequency(44100), ds::DS_OK);
  ds::DWORD f;
  // DSBFREQUENCY_ORIGINAL returns the buffer to its format's rate, 22050 here, even after it was
  // set to 44100.
  b->SetFrequency(ds::DSBFREQUENCY_ORIGINAL);
  b->GetFrequency(&f);
  EXPECT_EQ(f, 22050u);
  b->Release();
  // Without the control flag the control is unavailable.
  ds::IDirectSoundBuffer* plain = MakeBuffer(1000, 0x80, 0);
  EXPECT_EQ(plain->SetVolume(0), ds::DSERR_CONTROLUNAVAIL);
  plain->Release();
}

TEST_F(DsoundTest, OneShotPlaysForItsLengthOnTheVirtualClock) {
  // At 500 ms the byte cursor should be near half of 22050. At 990 ms the buffer still plays, and
  // at 1020 ms it has stopped.
  ds::IDirectSoundBuffer* b = MakeBuffer(22050, 0xC0, kAll);  // one second
  b->Play(0, 0, 0);
  hako::clock::Advance(500);
  ds::DWORD status = 0, play = 0;
  b->GetStatus(&status);
  b->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(status, ds::DSBSTATUS_PLAYING);
  EXPECT_NEAR(static_cast<double>(play), 11025.0, 300.0);
  hako::clock::Advance(490);
  b->GetStatus(&status);
  EXPECT_EQ(status, ds::DSBSTATUS_PLAYING);
  hako::clock::Advance(30);
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  // Looping keeps playing and reports it.
  b->SetCurrentPosition(0);
  b->Play(0, 0, ds::DSBPLAY_LOOPING);
  hako::clock::Advance(3000);
  b->GetStatus(&status);
  EXPECT_EQ(status, ds::DSBSTATUS_PLAYING | ds::DSBSTATUS_LOOPING);
  b->Release();
}

TEST_F(DsoundTest, OneShotThatPlayedToItsEndRestartsFromTheStartOnTheNextPlay) {
  // 2205 bytes at 22,050 Hz is 100 ms, which is 4410 device frames. Frames 100 and 4000 fall
  // inside the sound, and frame 4610 falls in the 10 ms after it. Three rounds show that each Play
  // after a natural end starts again from byte 0.
  ds::IDirectSoundBuffer* b = MakeBuffer(2205, 0xC0, kAll);  // 100 ms
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(b->Play(0, 0, 0), ds::DS_OK);
    const auto heard = Mix(4410 + 441);  // 100 ms of sound, then 10 ms
    EXPECT_NE(heard[2 * 100], 0) << round;
    EXPECT_NE(heard[2 * 4000], 0) << round;
    EXPECT_EQ(heard[2 * (4410 + 200)], 0) << round;
    ds::DWORD status = 1, play = 1, write = 1;
    b->GetStatus(&status);
    b->GetCurrentPosition(&play, &write);
    EXPECT_EQ(status, 0u) << round;
    EXPECT_EQ(play, 0u) << round;  // stopped at the end: the cursor is back at the start
    EXPECT_EQ(write, 0u) << round;
  }
  b->Release();
}

TEST_F(DsoundTest, PositionEventsFireInOrderOfTheCursorAndOnStop) {
  const ds::DWORD block = 22050;
  ds::IDirectSoundBuffer* b =
      MakeBuffer(2 * block, 0x80, kAll | ds::DSBCAPS_CTRLPOSITIONNOTIFY | ds::DSBCAPS_GETCURRENTPOSITION2);
  ds::IDirectSoundNotify* notify = nullptr;
  ASSERT_EQ(b->QueryInterface(ds::IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)), ds::DS_OK);
  win::HANDLE ev[3];
  for (auto& e : ev) e = win::CreateEvent(nullptr, win::FALSE, win::FALSE, nullptr);
  // The positions are given out of order on purpose; the events must still fire in the order the
  // cursor reaches them.
  ds::DSBPOSITIONNOTIFY pos[3] = {{block + 8, ev[0]}, {8, ev[1]}, {ds::DSBPN_OFFSETSTOP, ev[2]}};
  ASSERT_EQ(notify->SetNotificationPositions(3, pos), ds::DS_OK);
  ds::DSBPOSITIONNOTIFY outside = {2 * block, ev[0]};
  // An offset equal to the buffer size, 2 * 22050, lies outside the buffer and is refused.
  EXPECT_EQ(notify->SetNotificationPositions(1, &outside), ds::DSERR_INVALIDPARAM);

  b->Play(0, 0, ds::DSBPLAY_LOOPING);
  std::string order;
  // Each poll steps the clock by 10 ms and waits for no time. The events are auto-reset, so each
  // signal is counted once. Over 4.1 s of a 2 s loop, the cursor passes offset 8 at 0, 2 and 4 s,
  // and offset block + 8 at 1 and 3 s.
  for (int ms = 0; ms < 4100; ms += 10) {
    hako::clock::Advance(10);
    for (int i = 0; i < 3; ++i)
      if (win::WaitForSingleObject(ev[i], 0) == win::WAIT_OBJECT_0) order += static_cast<char>('0' + i);
  }
  EXPECT_EQ(order, "10101");  // 8, block+8, 8 after the wrap, ...
  EXPECT_EQ(notify->SetNotificationPositions(3, pos), ds::DSERR_INVALIDCALL);  // not while playing
  b->Stop();
  // Stopping signals the event registered for DSBPN_OFFSETSTOP.
  EXPECT_EQ(win::WaitForSingleObject(ev[2], 0), win::WAIT_OBJECT_0);
  notify->Release();
  b->Release();
  for (auto e : ev) win::CloseHandle(e);
}

TEST_F(DsoundTest, DuplicateSharesSamplesButNotPositionOrVolume) {
  ds::IDirectSoundBuffer* a = MakeBuffer(100, 0x10, kAll);
  a->SetVolume(-500);
  ds::IDirectSoundBuffer* b = nullptr;
  // The duplicate takes a's volume as it was at duplication time, -500, but it keeps its own
  // volume and cursor from then on.
  ASSERT_EQ(m_Ds->DuplicateSoundBuffer(a, &b), ds::DS_OK);
  ds::LONG v;
  b->GetVolume(&v);
  EXPECT_EQ(v, -500);
  void *p1, *p2;
  ds::DWORD n1, n2;
  a->Lock(0, 100, &p1, &n1, &p2, &n2, 0);
  std::memset(p1, 0x77, n1);
  a->Unlock(p1, n1, p2, n2);
  b->Lock(0, 100, &p1, &n1, &p2, &n2, 0);
  EXPECT_EQ(static_cast<std::uint8_t*>(p1)[50], 0x77);
  // Nothing was written through this lock, so zero bytes are unlocked.
  b->Unlock(p1, 0, p2, 0);
  b->SetVolume(0);
  a->GetVolume(&v);
  EXPECT_EQ(v, -500);
  b->SetCurrentPosition(40);
  ds::DWORD pa, pb;
  a->GetCurrentPosition(&pa, nullptr);
  b->GetCurrentPosition(&pb, nullptr);
  EXPECT_EQ(pa, 0u);
  EXPECT_EQ(pb, 40u);
  // The sample memory is shared, so bytes written through a are still readable through b after a
  // is released.
  a->Release();  // the duplicate keeps the samples alive
  b->Lock(0, 100, &p1, &n1, &p2, &n2, 0);
  EXPECT_EQ(static_cast<std::uint8_t*>(p1)[99], 0x77);
  b->Unlock(p1, 0, p2, 0);
  b->Release();
}

TEST_F(DsoundTest, LockWrapsIntoASecondRegionAndRefusesBadRanges) {
  ds::IDirectSoundBuffer* b = MakeBuffer(64, 0, kAll);
  void *p1, *p2;
  ds::DWORD n1, n2;
  // Eight bytes at offset 60 in a 64-byte buffer split into 60..63 and a wrapped region 0..3, four
  // bytes each.
  ASSERT_EQ(b->Lock(60, 8, &p1, &n1, &p2, &n2, 0), ds::DS_OK);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  std::memset(p1, 1, n1);
  std::memset(p2, 2, n2);
  b->Unlock(p1, n1, p2, n2);
  ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, ds::DSBLOCK_ENTIREBUFFER), ds::DS_OK);
  const auto* bytes = static_cast<std::uint8_t*>(p1);
  EXPECT_EQ(n1, 64u);
  // The whole-buffer view shows the second region's 2s at 0..3, untouched 0 at 4, and the first
  // region's 1s from 60.
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[3], 2);
  EXPECT_EQ(bytes[4], 0);
  EXPECT_EQ(bytes[60], 1);
  b->Unlock(p1, 0, nullptr, 0);
  // An offset equal to the size, or a length one byte over the size, is refused, as is unlocking a
  // pointer that Lock did not hand out.
  EXPECT_EQ(b->Lock(64, 1, &p1, &n1, &p2, &n2, 0), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 65, &p1, &n1, &p2, &n2, 0), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Unlock(reinterpret_cast<void*>(16), 1, nullptr, 0), ds::DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(DsoundTest, BadFormatsAreRefused) {
  // Three channels is refused first, then 12 bits. A valid format with zero buffer bytes is
  // refused as a bad parameter and leaves the out pointer null.
  ds::WAVEFORMATEX f{ds::WAVE_FORMAT_PCM, 3, 22050, 66150, 3, 8, 0};
  ds::DSBUFFERDESC d;
  d.dwBufferBytes = 100;
  d.lpwfxFormat = &f;
  ds::IDirectSoundBuffer* b = nullptr;
  EXPECT_EQ(m_Ds->CreateSoundBuffer(&d, &b, nullptr), ds::DSERR_BADFORMAT);
  f = {ds::WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 12, 0};
  EXPECT_EQ(m_Ds->CreateSoundBuffer(&d, &b, nullptr), ds::DSERR_BADFORMAT);
  f = {ds::WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
  d.dwBufferBytes = 0;
  EXPECT_EQ(m_Ds->CreateSoundBuffer(&d, &b, nullptr), ds::DSERR_INVALIDPARAM);
  EXPECT_EQ(b, nullptr);
}

TEST_F(DsoundTest, VolumeAndPanScaleTheMixedSignal) {
  struct Case {
    ds::LONG volume, pan;
    int left, right;  // expected output for a constant +16384 input
  };
  // 8-bit 0xC0 is 64 above the 0x80 midpoint, or 16384 in 16 bits. -600 hundredths of a decibel is
  // -6 dB, about 0.501, giving 8211. A pan of 10000 silences the left channel. A pan of -2000
  // takes 20 dB, a factor of 0.1, off the right channel, giving 1638.
  for (const Case& c : {Case{0, 0, 16384, 16384}, Case{-600, 0, 8211, 8211}, Case{0, 10000, 0, 16384},
                        Case{0, -2000, 16384, 1638}, Case{-10000, 0, 0, 0}}) {
    // Voices left from the previous case would add to the output, so the mixer is emptied first.
    hako::audio::DeviceMixer().Clear();
    ds::IDirectSoundBuffer* b = MakeBuffer(4000, 0xC0, kAll);
    b->SetVolume(c.volume);
    b->SetPan(c.pan);
    b->Play(0, 0, ds::DSBPLAY_LOOPING);
    auto out = Mix(100);
    // Indices 100 and 101 are the left and right samples of frame 50.
    EXPECT_NEAR(out[100], c.left, 2) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[101], c.right, 2) << c.volume << " " << c.pan;
    b->Release();
  }
}

TEST_F(DsoundTest, ResamplingKeepsTheLengthInTimeAtAnyRateAndFormat) {
  struct Case {
    int rate, bits, channels;
  };
  for (const Case& c : {Case{11025, 8, 1}, Case{22050, 16, 2}, Case{44100, 16, 1}, Case{8000, 8, 2}}) {
    hako::audio::DeviceMixer().Clear();
    // Half a second is rate / 2 frames. For 11025 Hz that is 5512 frames, 0.49995 s, or about
    // 22048 device frames, within the tolerance of 22050.
    const ds::DWORD bytes = static_cast<ds::DWORD>(c.rate / 2 * c.bits / 8 * c.channels);  // half a second
    // Both fills sound: 0xC0 is above the unsigned 8-bit midpoint, and 0x4040 is a positive 16-bit
    // sample.
    ds::IDirectSoundBuffer* b =
        MakeBuffer(bytes, c.bits == 8 ? 0xC0 : 0x40, kAll, c.rate, c.bits, c.channels);
    b->Play(0, 0, 0);
    auto out = Mix(44100);
    int sounding = 0;
    // The left sample of every frame in one second of output is counted when it is non-zero.
    for (int i = 0; i < 44100; ++i) sounding += out[2 * i] != 0;
    EXPECT_NEAR(sounding, 22050, 2) << c.rate;
    b->Release();
  }
}

TEST_F(DsoundTest, ThreeDPositionBecomesAttenuationAndPan) {
  ds::DSBUFFERDESC pd;
  pd.dwFlags = ds::DSBCAPS_PRIMARYBUFFER | ds::DSBCAPS_CTRL3D;
  ds::IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(m_Ds->CreateSoundBuffer(&pd, &primary, nullptr), ds::DS_OK);
  ds::IDirectSound3DListener* listener = nullptr;
  ASSERT_EQ(primary->QueryInterface(ds::IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)),
            ds::DS_OK);
  ds::DS3DLISTENER lp;
  EXPECT_EQ(listener->SetAllParameters(&lp, ds::DS3D_IMMEDIATE), ds::DS_OK);

  // The 3D buffer is made without the pan control; its placement alone decides the pan.
  ds::IDirectSoundBuffer* b = MakeBuffer(4000, 0xC0, (kAll & ~ds::DSBCAPS_CTRLPAN) | ds::DSBCAPS_CTRL3D);
  ds::IDirectSound3DBuffer* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(ds::IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3)), ds::DS_OK);
  b->Play(0, 0, ds::DSBPLAY_LOOPING);
  auto centre = Mix(10);
  // Index 10 is frame 5's left sample: at the listener's own position the full 16384 is heard.
  EXPECT_NEAR(centre[10], 16384, 2);
  b3->SetPosition(10, 0, 0, ds::DS3D_IMMEDIATE);  // to the right, ten minimum distances away
  auto right = Mix(10);
  // With the source on the right, the right channel is louder than the left, and distance cuts it
  // below a fifth of the full level.
  EXPECT_GT(right[11], right[10]);
  EXPECT_LT(right[11], 16384 / 5);
  listener->SetPosition(10, 0, 0, ds::DS3D_IMMEDIATE);  // the listener walks up to it
  auto near = Mix(10);
  // Once the listener is at the source's position, the level is full again.
  EXPECT_NEAR(near[10], 16384, 2);
  b3->Release();
  b->Release();
  listener->Release();
  primary->Release();
}

}  // namespace
