// The sound player: slots and their volumes, the stream's double buffering across position events
// (tune, follower, looping, queue, stop), tune bounds, the stream thread's life, a missing device.
#include "gamelib/sound_player.h"

#include <cstdlib>

#include "gamelib/bgm_player.h"
#include "gamelib/tests/sound_fixture.h"

namespace {

class SoundPlayerTest : public SoundFixture {};

CWaveData* Effect(CWaveData* wave, int milliseconds) {
  hako::standin::WaveSpec spec{22050, 8, 1};
  auto image = hako::standin::MakeWave(spec, hako::standin::MakeTone(spec, 880, milliseconds, 20000));
  hako::standin::WriteBytes("effect.wav", image);
  wave->LoadFile("effect.wav");
  return wave;
}

TEST_F(SoundPlayerTest, MissingDeviceShowsTheBoxAndEveryCallDoesNothing) {
  hako::audio::SetDeviceMissingForTests(true);
  CSoundPlayer player(nullptr);
  EXPECT_EQ(g_DirectSoundCreated, 0);
  EXPECT_NE(hako::debug::Captured().find("DirectSound Error"), std::string::npos);
  CWaveData wave;
  EXPECT_EQ(player.CreateBuffer(0, Effect(&wave, 100)), 0);
  EXPECT_EQ(player.Play(0, 0), 0);
  EXPECT_EQ(player.StreamInit(&wave), 0);
  EXPECT_EQ(player.StartStream(1, -1, -1), 0);
  EXPECT_EQ(player.StopStream(), 0);
  StreamTuneTable[1] = wave;  // a tune with data, still nothing without the device
  EXPECT_EQ(player.PrepareStreamTune(1), 0);
}

TEST_F(SoundPlayerTest, SlotsPlayAtTheEffectVolumeRestartAndAreReplaced) {
  CSoundPlayer player(nullptr);
  CWaveData wave;
  ASSERT_EQ(player.CreateBuffer(3, Effect(&wave, 500)), 1);
  ds::IDirectSoundBuffer* first = SoundBufferTable[3];
  ds::LONG volume = 1;
  ds::DWORD status = 0, position = 0;

  // The start value 8 is refused by DirectSound: full volume.
  EXPECT_EQ(player.Play(3, 0), 1);
  first->GetVolume(&volume);
  EXPECT_EQ(volume, 0);
  hako::clock::Advance(200);
  first->GetCurrentPosition(&position, nullptr);
  EXPECT_GT(position, 4000u);
  EXPECT_EQ(player.Play(3, 0), 1);  // playing: starts over
  first->GetCurrentPosition(&position, nullptr);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(player.Stop(3), 1);

  struct Case {
    int effect, music;
    bool effectPlays, musicPlays;
    ds::LONG effectVolume;
  };
  for (const Case& c : {Case{-1000, -2000, true, false, -1000}, Case{-2000, -500, false, true, 0},
                        Case{-1999, -1999, true, true, -1999}}) {
    g_EffectVolume = c.effect;
    g_MusicVolume = c.music;
    first->SetVolume(0);
    EXPECT_EQ(player.Play(3, 0), 1);
    first->GetStatus(&status);
    EXPECT_EQ((status & ds::DSBSTATUS_PLAYING) != 0, c.effectPlays) << c.effect;
    first->GetVolume(&volume);
    EXPECT_EQ(volume, c.effectVolume);
    player.Stop(3);
    EXPECT_EQ(player.PlayAtBgmVolume(3, 1), 1);
    first->GetStatus(&status);
    EXPECT_EQ((status & ds::DSBSTATUS_PLAYING) != 0, c.musicPlays) << c.music;
    player.Stop(3);
  }
  g_EffectVolume = 0;
  EXPECT_EQ(player.Play(96, 0), 0);
  EXPECT_EQ(player.Play(-1, 0), 0);
  EXPECT_EQ(player.Play(4, 0), 0);  // empty slot
  EXPECT_EQ(player.Stop(4), 1);

  // Making the slot again replaces its buffer.
  CWaveData shorter;
  ASSERT_EQ(player.CreateBuffer(3, Effect(&shorter, 100)), 1);
  ds::WAVEFORMATEX f;
  SoundBufferTable[3]->GetFormat(&f, sizeof(f), nullptr);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(player.CreateBuffer(96, &shorter), 0);
  player.Release();
}

// Frames of the recording (left channel) at a level, and where each run of them starts.
struct Runs {
  std::vector<std::size_t> starts;
  std::vector<std::size_t> lengths;
};
Runs RunsAtLevel(const std::vector<std::int16_t>& out, int level) {
  Runs runs;
  bool inside = false;
  for (std::size_t frame = 0; 2 * frame < out.size(); ++frame) {
    const bool at = std::abs(out[2 * frame] - level) <= 2;
    if (at && !inside) {
      runs.starts.push_back(frame);
      runs.lengths.push_back(0);
    }
    if (at) ++runs.lengths.back();
    inside = at;
  }
  return runs;
}

TEST_F(SoundPlayerTest, OneShotAndLoopingSlotsSoundEveryTimeTheyArePlayed) {
  setenv("HAKO_AUDIO_OUT", (m_Dir / "slots.wav").c_str(), 1);
  hako::env::ResetForTests();
  hako::standin::WaveSpec spec{22050, 8, 1};
  Write("shot.wav", hako::standin::MakeWave(spec, std::vector<std::uint8_t>(22050 / 10, 0x40)));  // 100 ms
  Write("loop.wav", hako::standin::MakeWave(spec, std::vector<std::uint8_t>(22050 / 20, 0xA0)));  // 50 ms
  CSoundPlayer player(nullptr);
  CWaveData shot("shot.wav"), loop("loop.wav");
  ASSERT_EQ(player.CreateBuffer(0, &shot), 1);
  ASSERT_EQ(player.CreateBuffer(1, &loop), 1);
  g_EffectVolume = 0;
  // The one-shot plays, ends, and is played again twice, each time after it has finished.
  std::vector<std::uint32_t> shotAt;
  for (int i = 0; i < 3; ++i) {
    hako::clock::Advance(200);
    shotAt.push_back(hako::clock::Peek());
    EXPECT_EQ(player.Play(0, 0), 1);
  }
  hako::clock::Advance(300);
  // The looping slot plays ten times its length, is stopped, and loops again when played again.
  std::vector<std::uint32_t> loopAt;
  for (int i = 0; i < 2; ++i) {
    loopAt.push_back(hako::clock::Peek());
    EXPECT_EQ(player.Play(1, 1), 1);
    hako::clock::Advance(500);
    EXPECT_EQ(player.Stop(1), 1);
    hako::clock::Advance(200);
  }
  player.Release();
  hako::audio::FlushOutput();
  const auto out = ReadAudioOut("slots.wav");
  ASSERT_GT(out.size(), static_cast<std::size_t>(hako::clock::Peek() - 10) * 441 / 10 * 2);

  const Runs shots = RunsAtLevel(out, -16384);
  ASSERT_EQ(shots.starts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(static_cast<double>(shots.starts[i]), shotAt[i] * 44.1, 441.0) << i;
    EXPECT_NEAR(static_cast<double>(shots.lengths[i]), 4410.0, 2.0) << i;
  }
  const Runs loops = RunsAtLevel(out, 8192);
  ASSERT_EQ(loops.starts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(static_cast<double>(loops.starts[i]), loopAt[i] * 44.1, 441.0) << i;
    EXPECT_NEAR(static_cast<double>(loops.lengths[i]), 22050.0, 441.0) << i;  // unbroken across its turns
  }
}

TEST_F(SoundPlayerTest, PlainFormIgnoresTheEffectVolumeAndRefusesEmptySlots) {
  CSoundPlayer player(nullptr, SoundPlayForm::Plain);
  CWaveData wave;
  ASSERT_EQ(player.CreateBuffer(2, Effect(&wave, 500)), 1);
  ds::IDirectSoundBuffer* buffer = SoundBufferTable[2];
  buffer->SetVolume(-700);
  g_EffectVolume = -5000;  // would mute the effect-volume form
  EXPECT_EQ(player.Play(2, 1), 1);
  ds::DWORD status = 0, position = 0;
  ds::LONG volume = 0;
  buffer->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_PLAYING, 0u);
  EXPECT_NE(status & ds::DSBSTATUS_LOOPING, 0u);
  buffer->GetVolume(&volume);
  EXPECT_EQ(volume, -700);
  hako::clock::Advance(100);
  EXPECT_EQ(player.Play(2, 0), 1);  // playing: starts over
  buffer->GetCurrentPosition(&position, nullptr);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(player.Play(5, 0), 0);
  EXPECT_EQ(player.Play(96, 0), 0);
  EXPECT_EQ(player.Stop(2), 1);
  player.Release();
}

TEST_F(SoundPlayerTest, OwnDeviceFormKeepsItsOwnDeviceAndSixtyFourSlots) {
  CSoundPlayer player(nullptr, SoundPlayForm::OwnDevice);
  ASSERT_NE(player.Device(), nullptr);
  EXPECT_EQ(g_pDirectSound, nullptr);  // the program-wide device is not touched
  EXPECT_EQ(g_DirectSoundCreated, 0);
  EXPECT_EQ(player.Init(nullptr), 1);  // already set up
  CWaveData wave;
  ASSERT_EQ(player.CreateBuffer(63, Effect(&wave, 300)), 1);
  EXPECT_EQ(player.CreateBuffer(64, &wave), 0);
  EXPECT_EQ(SoundBufferTable[63], nullptr);
  ds::IDirectSoundBuffer* first = player.SlotBuffer(63);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(player.Play(63), 1);
  // Refilling the slot leaves the first buffer playing.
  ASSERT_EQ(player.CreateBuffer(63, &wave), 1);
  EXPECT_NE(player.SlotBuffer(63), first);
  ds::DWORD status = 0;
  first->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_PLAYING, 0u);
  first->Stop();
  first->Release();
  g_EffectVolume = -5000;  // no effect volume in this form
  ds::IDirectSoundBuffer* buffer = player.SlotBuffer(63);
  EXPECT_EQ(player.Play(63), 1);
  buffer->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_PLAYING, 0u);
  EXPECT_EQ(status & ds::DSBSTATUS_LOOPING, 0u);
  hako::clock::Advance(100);
  EXPECT_EQ(player.Play(63), 1);  // playing: rewound
  ds::DWORD position = 1;
  buffer->GetCurrentPosition(&position, nullptr);
  EXPECT_EQ(position, 0u);
  EXPECT_EQ(player.Play(5), 1);  // empty slot: nothing plays
  EXPECT_EQ(player.Play(63, 1), 1);
  buffer->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_LOOPING, 0u);
  EXPECT_EQ(player.Stop(63), 1);
  buffer->GetStatus(&status);
  EXPECT_EQ(status & ds::DSBSTATUS_PLAYING, 0u);
  player.Release();
  EXPECT_EQ(player.Device(), nullptr);
}

TEST_F(SoundPlayerTest, OwnDeviceFormWithoutADeviceShowsTheBox) {
  hako::audio::SetDeviceMissingForTests(true);
  CSoundPlayer player(nullptr, SoundPlayForm::OwnDevice);
  EXPECT_EQ(player.Device(), nullptr);
  EXPECT_NE(hako::debug::Captured().find("DirectSound Error"), std::string::npos);
  CWaveData wave;
  EXPECT_EQ(player.CreateBuffer(0, Effect(&wave, 100)), 0);
  EXPECT_EQ(player.Stop(0), 0);
}

TEST_F(SoundPlayerTest, FillStreamBlockLoopsShortTunesAndFollowsTheQueueWithinTheImage) {
  CSoundPlayer player(nullptr);
  // Tunes of ramps: tune 1 is 350 bytes (3.5 blocks of 100), tune 2 is 30 bytes, tune 3 is 80.
  auto ramp = [](std::size_t n, int base) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(base + i % 100);
    return hako::standin::MakeStreamTune({100, 8, 1}, v);
  };
  Write("t1.wav", ramp(350 + 58, 0));
  Write("t2.wav", ramp(30 + 58, 100));
  Write("t3.wav", ramp(80 + 58, 150));
  ASSERT_EQ(player.LoadStreamTune(1, "t1.wav"), 1);
  ASSERT_EQ(player.LoadStreamTune(2, "t2.wav"), 1);
  ASSERT_EQ(player.LoadStreamTune(3, "t3.wav"), 1);
  ds::WAVEFORMATEX f{ds::WAVE_FORMAT_PCM, 1, 100, 100, 1, 8, 0};
  ds::DSBUFFERDESC d;
  d.dwBufferBytes = 200;
  d.lpwfxFormat = &f;
  ds::IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(g_pDirectSound->CreateSoundBuffer(&d, &buffer, nullptr), ds::DS_OK);
  auto read = [&](ds::DWORD offset, ds::DWORD n) {
    void *p1, *p2;
    ds::DWORD n1, n2;
    buffer->Lock(offset, n, &p1, &n1, &p2, &n2, 0);
    std::vector<std::uint8_t> v(static_cast<std::uint8_t*>(p1), static_cast<std::uint8_t*>(p1) + n1);
    buffer->Unlock(p1, 0, p2, 0);
    return v;
  };
  // 3.5 blocks, nothing queued: the fourth block holds the last half block and then the first.
  StreamCursor cursor{1, 300, -1, -1};
  CSoundPlayer::FillStreamBlock(buffer, 0, 100, &cursor, 0x80);
  auto block = read(0, 100);
  EXPECT_EQ(block[0], 0);  // 350-byte ramp at 300: values 0..49 (positions 300..349)
  EXPECT_EQ(block[49], 49);
  EXPECT_EQ(block[50], 0);  // then the tune's start
  EXPECT_EQ(block[99], 49);
  EXPECT_EQ(cursor.readPosition, 50u);
  // A 30-byte tune queued after tune 1 and repeated: a block holds it more than three times.
  cursor = StreamCursor{1, 340, 2, -1};
  CSoundPlayer::FillStreamBlock(buffer, 100, 100, &cursor, 0x80);
  block = read(100, 100);
  EXPECT_EQ(block[9], 49);
  EXPECT_EQ(block[10], 100);
  EXPECT_EQ(block[39], 129);
  EXPECT_EQ(block[40], 100);
  EXPECT_EQ(cursor.tune, 2);
  EXPECT_EQ(cursor.queued, -1);
  // The tune after the follower moves up into the queue.
  cursor = StreamCursor{2, 0, 3, 1};
  CSoundPlayer::FillStreamBlock(buffer, 0, 100, &cursor, 0x80);
  EXPECT_EQ(read(0, 100)[30], 150);
  EXPECT_EQ(cursor.tune, 3);
  EXPECT_EQ(cursor.queued, 1);
  EXPECT_EQ(cursor.after, -1);
  // An empty tune fills silence rather than looping forever.
  cursor = StreamCursor{9, 0, -1, -1};
  CSoundPlayer::FillStreamBlock(buffer, 0, 100, &cursor, 0x80);
  EXPECT_EQ(read(0, 100)[77], 0x80);
  buffer->Release();
  player.Release();
}

TEST_F(SoundPlayerTest, StreamPlaysTuneThenFollowerRepeatingAcrossRefills) {
  constexpr int kRate = 4000;  // block = 4000 bytes
  Write("bgm/format.wav", ConstantTune(kRate, 100, 0x80));
  setenv("HAKO_AUDIO_OUT", (m_Dir / "out.wav").c_str(), 1);
  hako::env::ResetForTests();
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_STREAM);
  Write("t20.wav", ConstantTune(kRate, 10000 + 58, 0xA0));  // 2.5 s, high
  Write("t21.wav", ConstantTune(kRate, 6000 + 58, 0x60));   // 1.5 s, low
  ASSERT_EQ(bgm.LoadStreamTune(20, "t20.wav"), 1);
  ASSERT_EQ(bgm.LoadStreamTune(21, "t21.wav"), 1);
  g_MusicVolume = 0;
  hako::clock::Advance(100);
  const std::uint32_t start = hako::clock::Peek();
  ASSERT_EQ(bgm.Play(20, 21), 1);
  const win::HANDLE thread = g_StreamState.thread;
  ASSERT_NE(thread, nullptr);
  hako::clock::Advance(9000);
  hako::audio::FlushOutput();
  const auto out = ReadAudioOut("out.wav");
  auto at = [&](int ms) { return out.at(static_cast<std::size_t>((start + ms) * 44100 / 1000) * 2); };
  EXPECT_EQ(at(-50), 0);
  for (int ms : {100, 1000, 1900, 2400}) EXPECT_NEAR(at(ms), 8192, 2) << ms;
  for (int ms : {2600, 3500, 3900, 4100, 5500, 7000, 8900}) EXPECT_NEAR(at(ms), -8192, 2) << ms;
  EXPECT_EQ(g_StreamState.cursor.tune, 21);

  // A queue change while tune 21 plays; stop and start again on the same thread.
  Write("t7.wav", ConstantTune(kRate, 4000 + 58, 0xC0));
  ASSERT_EQ(bgm.LoadStreamTune(7, "t7.wav"), 1);
  EXPECT_EQ(bgm.QueueStream(7, -1), 1);
  EXPECT_EQ(bgm.QueueStream(32, -1), 0);
  hako::clock::Advance(3000);
  EXPECT_EQ(g_StreamState.cursor.tune, 7);
  EXPECT_EQ(bgm.Stop(), 1);
  ds::IDirectSoundBuffer* stream = g_StreamState.buffer;
  ds::DWORD status = 1;
  stream->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  ASSERT_EQ(bgm.StartStream(20, -1, -1), 1);
  EXPECT_EQ(g_StreamState.thread, thread);
  stream->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_PLAYING, 0u);
  // Tunes outside the table are refused.
  EXPECT_EQ(bgm.StartStream(32, -1, -1), 0);
  EXPECT_EQ(bgm.StartStream(20, 40, -1), 0);
  EXPECT_EQ(bgm.StartStream(-1, -1, -1), 0);
  // Silenced music: the stream stops and nothing starts.
  g_MusicVolume = -2000;
  EXPECT_EQ(bgm.StartStream(20, -1, -1), 1);
  stream->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  // Release stops and joins the thread.
  bgm.Release();
  EXPECT_EQ(g_StreamState.thread, nullptr);
}

TEST_F(SoundPlayerTest, ReleaseFromAnotherPlayerStillEndsTheStreamThread) {
  Write("bgm/format.wav", ConstantTune(4000, 100, 0x80));
  Write("t2.wav", ConstantTune(4000, 10000 + 58, 0xA0));
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_STREAM);
  ASSERT_EQ(bgm.LoadStreamTune(2, "t2.wav"), 1);
  g_MusicVolume = 0;
  ASSERT_EQ(bgm.Play(2, -1), 1);
  hako::clock::Advance(1500);
  ASSERT_NE(g_StreamState.thread, nullptr);
  // A player without a stream of its own: its Release must not wait forever on the thread.
  CSoundPlayer other;
  const std::uint32_t before = hako::clock::Peek();
  other.Release();
  EXPECT_LT(hako::clock::Peek() - before, 100u);  // the thread ended at once, not after a give-up
  EXPECT_EQ(g_StreamState.thread, nullptr);
  bgm.Release();
}

TEST_F(SoundPlayerTest, StreamInitOnlyOnceAndNeedsAFormat) {
  CSoundPlayer player(nullptr);
  CWaveData empty;
  EXPECT_EQ(player.StreamInit(&empty), 0);
  Write("format.wav", ConstantTune(8000, 100, 0x80));
  CWaveData format("format.wav");
  ASSERT_EQ(player.StreamInit(&format), 1);
  EXPECT_NE(hako::debug::Captured().find("StreamInit Succeed.\n"), std::string::npos);
  EXPECT_EQ(player.StreamInit(&format), 0);
  EXPECT_NE(hako::debug::Captured().find("Already Initialized.\n"), std::string::npos);
  EXPECT_EQ(player.StartStream(5, -1, -1), 0);  // an empty tune
  EXPECT_EQ(player.SetStreamTune(5, &format), 1);
  EXPECT_EQ(player.SetStreamTune(32, &format), 0);
  EXPECT_EQ(player.PrepareStreamTune(5), 1);
  EXPECT_EQ(player.PrepareStreamTune(6), 0);
  player.Release();
}

}  // namespace
