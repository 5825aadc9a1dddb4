// The sound component on the headless virtual clock: channels playing, looping, stopping and
// restarting, volume, 3D placement, waves from files and archive members, damaged waves, refused
// channel numbers, a missing sound device and waves outliving what they were bound to.
#include "dddd/ddsd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dddd/debug_log.h"
#include "dddd/fatal.h"
#include "platform/core/files.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/dsound/device.h"
#include "platform/vcl/forms.h"
#include "standin/qda_writer.h"
#include "standin/wave_writer.h"

namespace {

using hako::standin::Bytes;

// Sound levels in the recording: 8-bit samples v sound as (v - 128) x 256.
constexpr std::uint8_t kHigh = 0xA0;  // 8192
constexpr int kHighLevel = 8192;
constexpr std::uint8_t kLow = 0x90;  // 4096
constexpr int kLowLevel = 4096;

// A RIFF chunk: a 4-byte id, a 32-bit body size and the body, padded to an even length with a zero
// byte that the size does not count. For example, a LIST body of 7 bytes becomes 16 bytes in all.
Bytes Chunk(const char* id, const Bytes& body) {
  Bytes out;
  hako::standin::PutId(out, id);
  hako::standin::Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
  return out;
}

// The form type comes first in the body, followed by the chunks. Passing a different form type
// builds a non-WAVE RIFF file.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes body;
  hako::standin::PutId(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return Chunk("RIFF", body);
}

// A 16-byte PCM format record. For 8-bit mono at 11025, the block align is 1 and the byte rate is
// 11025; at 12 bits, the align still comes out as 1 through integer division.
Bytes Fmt(int tag, int channels, int rate, int bits) {
  Bytes f;
  const int align = channels * bits / 8;
  hako::standin::Put16(f, static_cast<std::uint32_t>(tag));
  hako::standin::Put16(f, static_cast<std::uint32_t>(channels));
  hako::standin::Put32(f, static_cast<std::uint32_t>(rate));
  hako::standin::Put32(f, static_cast<std::uint32_t>(rate * align));
  hako::standin::Put16(f, static_cast<std::uint32_t>(align));
  hako::standin::Put16(f, static_cast<std::uint32_t>(bits));
  return f;
}

// A constant 8-bit mono sound of `ms` milliseconds at `rate`.
Bytes Constant(std::uint8_t value, int ms, int rate = 11025) {
  // For example, 11025 x 250 / 1000 gives 2756 samples, the DataSize the first test expects.
  const std::size_t n = static_cast<std::size_t>(rate) * static_cast<std::size_t>(ms) / 1000;
  return hako::standin::MakeWave({rate, 8, 1}, Bytes(n, value));
}

class SoundTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The directory is created so that ddsd.debug can be written where Log reads it.
    std::filesystem::create_directories(root_ + "/c/game");
    hako::files::SetProgramPath("C:\\game\\pelune.exe");
    hako::dddd::ResetLogsForTests();
    ::setenv("HAKO_AUDIO_OUT", (work_ + "/out.wav").c_str(), 1);
    hako::env::ResetForTests();
    hako::audio::ResetForTests();
  }
  void TearDown() override {
    // On failure, the component's log is printed to help explain it.
    if (HasFailure()) std::printf("ddsd.debug:\n%s\n", hako::sjis::ToUtf8(Log()).c_str());
    vcl::TObject::Free(form_);
    form_ = nullptr;
    ::unsetenv("HAKO_AUDIO_OUT");
    hako::audio::SetDeviceMissingForTests(false);
    hako::audio::ResetForTests();
    hako::dddd::ResetLogsForTests();
    CoreTest::TearDown();
  }
  // The wave of that name from vse.qda, or from the file of that name.
  static std::unique_ptr<TDDSDGenWave> LoadWave(TDDSD* sound, const char* name, bool fromArchive) {
    // The archive route goes through TDDSDWaveData and the file route through TDDSDGenWave, so the
    // damaged-wave tests cover both loaders.
    if (fromArchive) return std::make_unique<TDDSDWaveData>(sound, "vse.qda", name);
    return std::make_unique<TDDSDGenWave>(sound, name, false);
  }
  // The component as the game places it: on a form, initialised when loaded.
  TDDSD* MakeSound(int channels = 2, bool use3D = false) {
    form_ = new vcl::TForm(nullptr);
    auto* sound = new TDDSD(form_);
    sound->ChannelCount = channels;
    sound->Use3D = use3D;
    // ChannelCount and Use3D are set before Loaded, which initialises the component with them.
    sound->Loaded();
    return sound;
  }
  // Frees the form and its component, which closes the device and finishes the recording; the
  // left channel of the recording, one value per virtual millisecond.
  std::vector<int> Finish() {
    // The form is freed before the file is read, because the recording is finished only once the
    // device closes.
    vcl::TObject::Free(form_);
    form_ = nullptr;
    hako::audio::ResetForTests();
    const std::string bytes = ReadFile(work_ + "/out.wav");
    std::vector<int> perMs;
    if (bytes.size() < 44) return perMs;
    // After the 44-byte header come 4 bytes per frame, two 16-bit channels. At 44.1 frames per
    // millisecond, millisecond 100 is frame 4410, at byte 44 + 17640.
    const std::size_t frames = (bytes.size() - 44) / 4;
    for (std::size_t ms = 0; ms * 441 / 10 < frames; ++ms) {
      std::int16_t left;
      std::memcpy(&left, bytes.data() + 44 + ms * 441 / 10 * 4, 2);
      perMs.push_back(left);
    }
    return perMs;
  }
  // Both channels at one millisecond of the recording.
  std::pair<int, int> StereoAt(std::uint32_t ms) {
    const std::string bytes = ReadFile(work_ + "/out.wav");
    // The same frame position as in Finish. Past the end of the recording, both values stay 0.
    const std::size_t at = 44 + static_cast<std::size_t>(ms) * 441 / 10 * 4;
    std::int16_t lr[2] = {};
    if (at + 4 <= bytes.size()) std::memcpy(lr, bytes.data() + at, 4);
    return {lr[0], lr[1]};
  }
  void WriteWork(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(hako::standin::WriteBytes(work_ + "/" + name, bytes));
  }
  void WriteArchive(const std::vector<hako::standin::QdaMember>& members, bool compressed = true,
                    const std::string& name = "vse.qda") {
    ASSERT_TRUE(hako::standin::WriteQda(work_ + "/" + name, members, compressed));
  }
  std::string Log() { return ReadFile(root_ + "/c/game/ddsd.debug"); }
  static std::string Utf8(const std::string& sjis) { return hako::sjis::ToUtf8(sjis); }
  static void Wait(std::uint32_t ms) { hako::clock::Advance(ms); }
  static std::uint32_t Now() { return hako::clock::Peek(); }

  vcl::TForm* form_ = nullptr;
  hako::dddd::HaltInterceptor halt_;  // a failed check fails the test instead of ending the run
};

TEST_F(SoundTest, ChannelPlaysForTheSoundsLengthLoopsStopsAndReplays) {
  WriteWork("beep.wav", Constant(kHigh, 250));
  TDDSD* sound = MakeSound();
  ASSERT_TRUE(sound->SoundReady);
  ASSERT_EQ(sound->Channels.size(), 2u);
  TDDSDGenWave wave(sound, "beep.wav", false);
  ASSERT_NE(wave.Buffer, nullptr);
  EXPECT_EQ(wave.DataSize, 2756u);
  EXPECT_EQ(wave.WaveFormat.nSamplesPerSec, 11025u);
  TDDSDChannel* ch = sound->GetChannel(0);
  ch->setWaveData(&wave);
  EXPECT_EQ(ch->Wave, &wave);
  EXPECT_EQ(ch->Frequency, 11025u);
  EXPECT_EQ(ch->GetStatus(), 0u);

  Wait(100);
  // The 100 ms wait first gives the recording a stretch of silence before the first start.
  const std::uint32_t once = Now();
  ch->Play();
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
  Wait(200);
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
  Wait(100);  // 300 ms: the 250 ms sound has ended
  EXPECT_EQ(ch->GetStatus(), 0u);

  const std::uint32_t replay = Now();
  ch->Play();  // after its end it plays again from the start
  Wait(200);
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
  Wait(100);
  EXPECT_EQ(ch->GetStatus(), 0u);

  const std::uint32_t loop = Now();
  ch->PlayLoop();
  Wait(1000);
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING | ds::DSBSTATUS_LOOPING);
  const std::uint32_t stop = Now();
  ch->Stop();
  EXPECT_EQ(ch->GetStatus(), 0u);
  Wait(100);
  const std::uint32_t end = Now();

  const std::vector<int> out = Finish();
  ASSERT_GE(out.size(), end);
  for (std::uint32_t ms = 0; ms < once; ++ms) ASSERT_EQ(out[ms], 0) << ms;
  // The windows skip 15 ms after each start and stop 10 ms before each end, so only settled
  // samples are compared. A 250 ms sound is checked from +15 to +240, and silence is checked from
  // +265.
  for (std::uint32_t ms = once + 15; ms < once + 240; ++ms) ASSERT_EQ(out[ms], kHighLevel) << ms;
  for (std::uint32_t ms = once + 265; ms < replay; ++ms) ASSERT_EQ(out[ms], 0) << ms;
  for (std::uint32_t ms = replay + 15; ms < replay + 240; ++ms) ASSERT_EQ(out[ms], kHighLevel) << ms;
  for (std::uint32_t ms = replay + 265; ms < loop; ++ms) ASSERT_EQ(out[ms], 0) << ms;
  // The loop holds its level through every wrap, then stops.
  for (std::uint32_t ms = loop + 15; ms < stop - 10; ++ms) ASSERT_EQ(out[ms], kHighLevel) << ms;
  for (std::uint32_t ms = stop + 15; ms < end; ++ms) ASSERT_EQ(out[ms], 0) << ms;
}

TEST_F(SoundTest, PlayRestartsAPlayingChannelAndOneWaveSoundsOnTwoChannels) {
  WriteWork("beep.wav", Constant(kHigh, 250));
  TDDSD* sound = MakeSound();
  TDDSDGenWave wave(sound, "beep.wav", false);
  TDDSDChannel* a = sound->GetChannel(0);
  TDDSDChannel* b = sound->GetChannel(1);
  a->setWaveData(&wave);
  b->setWaveData(&wave);
  Wait(100);
  const std::uint32_t t = Now();
  a->Play();
  Wait(100);
  b->Play();  // overlaps a
  Wait(50);
  a->Play();  // restarts a from its beginning: it now ends at t + 400
  Wait(230);
  EXPECT_EQ(a->GetStatus(), ds::DSBSTATUS_PLAYING);
  EXPECT_EQ(b->GetStatus(), 0u);
  Wait(100);
  EXPECT_EQ(a->GetStatus(), 0u);
  const std::vector<int> out = Finish();
  ASSERT_GE(out.size(), t + 480);
  EXPECT_EQ(out[t + 50], kHighLevel);
  // The output is the sum of the channels, so two channels at the high level give twice that
  // level.
  EXPECT_EQ(out[t + 120], 2 * kHighLevel);  // both at once
  EXPECT_EQ(out[t + 200], 2 * kHighLevel);  // a restarted, b still sounding
  // b started at t + 100 and ended at t + 350, so only a is still sounding here.
  EXPECT_EQ(out[t + 370], kHighLevel);      // b has ended, a goes on
  // a was restarted at t + 150, so its 250 ms end at t + 400.
  EXPECT_EQ(out[t + 420], 0);
}

TEST_F(SoundTest, VolumeIsClampedAndABoundWaveStartsAtFullVolume) {
  WriteWork("beep.wav", Constant(kHigh, 2000));
  WriteWork("other.wav", Constant(kLow, 2000));
  TDDSD* sound = MakeSound();
  TDDSDGenWave wave(sound, "beep.wav", false);
  TDDSDGenWave other(sound, "other.wav", false);
  TDDSDChannel* ch = sound->GetChannel(0);
  ch->setWaveData(&wave);
  ch->PlayLoop();
  struct Case {
    std::int32_t set, kept;
    int level;
  };
  // Volume is kept within -10000 to 0, in hundredths of a decibel. For example, -600 is -6 dB:
  // 8192 x 10^(-0.3) is about 4106.
  const Case cases[] = {
      {0, 0, kHighLevel},    {-600, -600, 4106},     {-10000, -10000, 0},        {-20000, -10000, 0},
      {5000, 0, kHighLevel}, {INT32_MIN, -10000, 0}, {INT32_MAX, 0, kHighLevel},
  };
  std::vector<std::uint32_t> at;
  for (const Case& c : cases) {
    ch->SetVolume(c.set);
    EXPECT_EQ(ch->Volume, c.kept) << c.set;
    at.push_back(Now());
    Wait(50);
  }
  // Silenced, then another wave bound: it plays at full volume until the volume is set again.
  ch->SetVolume(-10000);
  ch->setWaveData(&other);
  const std::uint32_t rebound = Now();
  ch->Play();
  Wait(50);
  EXPECT_EQ(ch->Volume, -10000);  // remembered, not re-sent
  const std::vector<int> out = Finish();
  ASSERT_GE(out.size(), rebound + 50);
  // Each level is read 30 ms after its setting was made, allowing 2 either way.
  for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(out[at[i] + 30], cases[i].level, 2) << cases[i].set;
  // The new wave sounds at its full level even though -10000 is still the remembered volume.
  EXPECT_EQ(out[rebound + 30], kLowLevel);
}

TEST_F(SoundTest, ChannelNumbersOutsideTheTableAreRefusedWithALogLine) {
  WriteWork("beep.wav", Constant(kHigh, 250));
  TDDSD* sound = MakeSound(2);
  EXPECT_EQ(sound->GetChannel(1), sound->Channels[1].get());
  for (int bad : {2, -1, 1000}) {
    hako::dddd::ResetLogsForTests();
    // An out-of-range number is logged and returns a spare channel outside the table, never null,
    // so callers go on without crashing.
    TDDSDChannel* spare = sound->GetChannel(bad);
    ASSERT_NE(spare, nullptr);
    EXPECT_NE(spare, sound->Channels[0].get());
    EXPECT_NE(spare, sound->Channels[1].get());
    // The log is reset before each number, so each refusal is the first and only line.
    EXPECT_EQ(Utf8(Log()), "debug#00001 ... チャンネル番号" + std::to_string(bad) +
                               "は無効です、0～1の範囲で指定してください\r\n");
    // What the caller does with the answer goes nowhere and sounds nothing.
    TDDSDGenWave wave(sound, "beep.wav", false);
    spare->setWaveData(&wave);
    spare->PlayLoop();
    spare->SetVolume(-100);
    EXPECT_EQ(spare->Buffer, nullptr);
    EXPECT_EQ(spare->GetStatus(), 0u);
  }
  // A refused channel number never halts the program.
  EXPECT_EQ(halt_.Count(), 0);
  // A channel without a wave: silent, status 0, every operation ignored.
  TDDSDChannel* empty = sound->GetChannel(0);
  empty->Play();
  empty->PlayLoop();
  empty->SetVolume(-500);
  empty->Stop();
  EXPECT_EQ(empty->GetStatus(), 0u);
  EXPECT_EQ(empty->Volume, 0);
}

TEST_F(SoundTest, WavesComeFromArchiveMembersPlainOrCompressed) {
  // A "LIST" chunk of odd size (with its pad byte) between "fmt " and "data" loads normally.
  Bytes samples(2205, kHigh);
  const Bytes listed =
      Riff({Chunk("fmt ", Fmt(1, 1, 11025, 8)), Chunk("LIST", Bytes(7, 'x')), Chunk("data", samples)});
  for (bool compressed : {true, false}) {
    SCOPED_TRACE(compressed);
    WriteArchive({{"title.wav", Constant(kLow, 100)}, {"coin.wav", listed}}, compressed);
    TDDSD* sound = MakeSound();
    TDDSDWaveData coin(sound, "vse.qda", "COIN.WAV");  // names compare without regard to case
    ASSERT_NE(coin.Buffer, nullptr);
    // 2205 samples are 200 ms at 11025, so the sound is still playing at +150 and has ended by
    // +250.
    EXPECT_EQ(coin.DataSize, 2205u);
    TDDSDChannel* ch = sound->GetChannel(1);
    ch->setWaveData(&coin);
    Wait(10);
    const std::uint32_t t = Now();
    ch->Play();
    Wait(150);
    EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
    Wait(100);
    EXPECT_EQ(ch->GetStatus(), 0u);
    const std::vector<int> out = Finish();
    ASSERT_GE(out.size(), t + 250);
    EXPECT_EQ(out[t + 100], kHighLevel);
    EXPECT_EQ(out[t + 230], 0);
    // A member read without trouble writes no log line.
    EXPECT_EQ(Log(), "");
    // Nothing was written beside the archive: the member was read in memory.
    std::size_t files = 0;
    // Every file in the work directory other than the recording is counted; only vse.qda should be
    // there.
    for (const auto& e : std::filesystem::directory_iterator(work_))
      files += e.path().filename() != "out.wav";
    EXPECT_EQ(files, 1u);
  }
}

TEST_F(SoundTest, AnUnreadableMemberRaisesTheSoundArchiveErrorNamingArchiveAndMember) {
  WriteArchive({{"coin.wav", Constant(kHigh, 50)}});
  WriteWork("broken.qda", Bytes(300, 0x51));
  TDDSD* sound = MakeSound();
  struct Case {
    const char* archive;
    const char* member;
  };
  // A missing member, a missing archive and an unreadable archive each raise the same error naming
  // the archive and the member.
  for (const Case& c :
       {Case{"vse.qda", "miss.wav"}, Case{"vse2.qda", "coin.wav"}, Case{"broken.qda", "coin.wav"}}) {
    try {
      TDDSDWaveData wave(sound, c.archive, c.member);
      // Reaching this line means the constructor did not throw.
      ADD_FAILURE() << c.archive << " " << c.member;
    } catch (const EDDSD& e) {
      EXPECT_EQ(Utf8(e.Message), std::string("アーカイブファイル ") + c.archive + " からの " + c.member +
                                     " のオープンに失敗しました");
    }
  }
  // The refused waves left nothing behind in the component.
  TDDSDWaveData coin(sound, "vse.qda", "coin.wav");
  sound->GetChannel(0)->setWaveData(&coin);
  EXPECT_EQ(sound->GetChannel(0)->Wave, &coin);
}

TEST_F(SoundTest, DamagedWavesAreLoggedAndLeaveTheWaveAndItsChannelSilent) {
  const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 11025, 8));
  const Bytes data = Chunk("data", Bytes(1000, kHigh));
  Bytes dataPastEnd = Riff({fmt, data});
  // Cutting 997 of the 1000 samples leaves a data chunk that claims 1000 samples but holds 3, the
  // same as the tiny.wav case.
  dataPastEnd.resize(dataPastEnd.size() - 997);  // three bytes of samples are left
  Bytes shortFmt = Riff({fmt});
  // This leaves 10 of the format record's 16 bytes.
  shortFmt.resize(shortFmt.size() - 6);  // the file ends inside the format record
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, "は、WAVEファイルではありません"},
      {"avi.wav", Riff({fmt, data}, "AVI "), "は、WAVEファイルではありません"},
      {"empty.wav", Bytes{}, "は、WAVEファイルではありません"},
      {"nofmt.wav", Riff({data}), "には、fmtチャンクが有りません"},
      {"shortfmt.wav", shortFmt, "のfmtチャンクが不正です"},
      {"tinyfmt.wav", Riff({Chunk("fmt ", Bytes(8, 1)), data}), "のfmtチャンクが不正です"},
      {"float.wav", Riff({Chunk("fmt ", Fmt(3, 1, 11025, 32)), data}), "のfmtチャンクが不正です"},
      {"bits12.wav", Riff({Chunk("fmt ", Fmt(1, 1, 11025, 12)), data}), "のfmtチャンクが不正です"},
      {"nochannels.wav", Riff({Chunk("fmt ", Fmt(1, 0, 11025, 8)), data}), "のfmtチャンクが不正です"},
      {"rate0.wav", Riff({Chunk("fmt ", Fmt(1, 1, 0, 8)), data}), "のfmtチャンクが不正です"},
      {"nodata.wav", Riff({fmt}), "には、dataチャンクが有りません"},
      {"pastend.wav", dataPastEnd, "のdataチャンクが不正です"},
      {"tiny.wav", Riff({fmt, Chunk("data", Bytes(3, kHigh))}), "のdataチャンクが不正です"},
  };
  // Each damaged wave is stored both as an archive member and as a plain file, and is tried from
  // both.
  std::vector<hako::standin::QdaMember> members;
  for (const Case& c : cases) members.push_back({c.name, c.bytes});
  WriteArchive(members);
  for (const Case& c : cases) WriteWork(c.name, c.bytes);
  TDDSD* sound = MakeSound();
  TDDSDChannel* ch = sound->GetChannel(0);
  for (bool fromArchive : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fromArchive ? " in the archive" : " as a file"));
      hako::dddd::ResetLogsForTests();
      std::unique_ptr<TDDSDGenWave> wave = LoadWave(sound, c.name, fromArchive);
      EXPECT_EQ(wave->Buffer, nullptr);
      // Each failure logs exactly one line, the wave's name followed by its message, and halts
      // nothing.
      EXPECT_EQ(Utf8(Log()), std::string("debug#00001 ... ") + c.name + c.message + "\r\n");
      ch->setWaveData(wave.get());
      ch->Play();
      // Binding a failed wave leaves the channel without a buffer, so Play does nothing.
      EXPECT_EQ(ch->Buffer, nullptr);
      EXPECT_EQ(ch->GetStatus(), 0u);
    }
  }
  hako::dddd::ResetLogsForTests();
  TDDSDGenWave missing(sound, "absent.wav", false);
  EXPECT_EQ(missing.Buffer, nullptr);
  EXPECT_EQ(Utf8(Log()), "debug#00001 ... absent.wavが、見つかりません\r\n");
  EXPECT_EQ(halt_.Count(), 0);
}

TEST_F(SoundTest, ADataChunkClaimingMoreThanTheFileHoldsGivesTheSamplesThatAreThere) {
  const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 11025, 8));
  Bytes samples(1000, kHigh);
  samples.back() = kLow;
  Bytes cut = Riff({fmt, Chunk("data", samples)});
  // 400 of the 1000 samples are cut, including the low last one, while the header still claims
  // 1000. The result is 600 samples ending with kHigh.
  cut.resize(cut.size() - 400);
  // A writer that streams leaves the sizes of RIFF and data at 0xFFFFFFFF.
  Bytes streamed = Riff({fmt, Chunk("data", samples)});
  // Offset 4 is the RIFF size field. The data size field sits just before the 1000 samples, which
  // end the file because an even size needs no pad byte.
  hako::standin::Set32(streamed, 4, 0xFFFFFFFFu);
  hako::standin::Set32(streamed, streamed.size() - 1000 - 4, 0xFFFFFFFFu);
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint32_t size;
    std::uint8_t last;
  };
  const Case cases[] = {{"cut.wav", cut, 600, kHigh}, {"streamed.wav", streamed, 1000, kLow}};
  std::vector<hako::standin::QdaMember> members;
  for (const Case& c : cases) {
    members.push_back({c.name, c.bytes});
    WriteWork(c.name, c.bytes);
  }
  WriteArchive(members);
  TDDSD* sound = MakeSound();
  for (bool fromArchive : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fromArchive ? " in the archive" : " as a file"));
      hako::dddd::ResetLogsForTests();
      std::unique_ptr<TDDSDGenWave> wave = LoadWave(sound, c.name, fromArchive);
      ASSERT_NE(wave->Buffer, nullptr);
      EXPECT_EQ(wave->DataSize, c.size);
      EXPECT_EQ(Log(), "");
      void* part1 = nullptr;
      void* part2 = nullptr;
      ds::DWORD bytes1 = 0, bytes2 = 0;
      // The whole data is locked so the first and last samples can be checked.
      ASSERT_EQ(wave->Buffer->Lock(0, c.size, &part1, &bytes1, &part2, &bytes2, 0), ds::DS_OK);
      ASSERT_EQ(bytes1, c.size);
      const auto* p = static_cast<const std::uint8_t*>(part1);
      EXPECT_EQ(p[0], kHigh);
      EXPECT_EQ(p[c.size - 1], c.last);
      wave->Buffer->Unlock(part1, bytes1, part2, bytes2);
    }
  }
}

TEST_F(SoundTest, AChannelOutlivesItsWaveAndAWaveOutlivesItsComponent) {
  WriteWork("beep.wav", Constant(kHigh, 2000));
  TDDSD* sound = MakeSound();
  TDDSDChannel* ch = sound->GetChannel(0);
  auto* wave = new TDDSDGenWave(sound, "beep.wav", false);
  ch->setWaveData(wave);
  ch->PlayLoop();
  delete wave;  // the channel keeps the samples it was given
  // Deleting a wave unbinds it from its channel, yet the loop keeps playing.
  EXPECT_EQ(ch->Wave, nullptr);
  Wait(100);
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING | ds::DSBSTATUS_LOOPING);
  const std::uint32_t t = Now();
  // Play restarts the channel without looping. It is still playing at +100, because the sound
  // lasts 2000 ms.
  ch->Play();
  Wait(100);
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
  ch->setWaveData(nullptr);  // unbinding leaves the channel silent
  EXPECT_EQ(ch->GetStatus(), 0u);
  ch->Play();
  EXPECT_EQ(ch->GetStatus(), 0u);
  Wait(50);

  auto* late = new TDDSDGenWave(sound, "beep.wav", false);
  ch->setWaveData(late);
  ch->PlayLoop();
  Wait(50);
  const std::vector<int> out = Finish();  // the component goes first
  // Destroying the component cleared the wave's Owner and Buffer, so deleting it afterwards does
  // not touch the closed device.
  EXPECT_EQ(late->Owner, nullptr);
  EXPECT_EQ(late->Buffer, nullptr);
  delete late;
  ASSERT_GE(out.size(), t + 190);
  EXPECT_EQ(out[t + 50], kHighLevel);
  // Silent after the unbinding at +100.
  EXPECT_EQ(out[t + 130], 0);
  // The late wave has been looping since +150.
  EXPECT_EQ(out[t + 180], kHighLevel);
  EXPECT_FALSE(hako::audio::DeviceOpen());
  EXPECT_EQ(halt_.Count(), 0);
}

TEST_F(SoundTest, ListenerAndThreeDimensionalChannelsPlaceTheSound) {
  WriteWork("beep.wav", Constant(kHigh, 2000));
  TDDSD* sound = MakeSound(2, true);
  ASSERT_NE(sound->Listener3D, nullptr);
  ASSERT_NE(sound->Listener, nullptr);
  ds::DS3DLISTENER sent;
  ASSERT_EQ(sound->Listener3D->GetAllParameters(&sent), ds::DS_OK);
  EXPECT_EQ(sent.dwSize, 64u);
  EXPECT_EQ(sent.vOrientFront.z, 1.0f);
  EXPECT_EQ(sent.vOrientTop.y, 1.0f);
  EXPECT_EQ(sent.flDistanceFactor, 1.0f);
  EXPECT_EQ(sent.flRolloffFactor, 1.0f);
  EXPECT_EQ(sent.flDopplerFactor, 1.0f);

  TDDSDWave3D wave(sound, "beep.wav", true);
  ASSERT_NE(wave.Buffer, nullptr);
  // 50 is ten times the minimum distance of 5 that is read back below.
  wave.Params3D->Params.vPosition = {50.0f, 0, 0};  // to the listener's right, ten minimum distances away
  TDDSDChannel* near = sound->GetChannel(0);
  TDDSDChannel* far = sound->GetChannel(1);
  far->setWaveData(&wave);
  ASSERT_TRUE(far->Is3D);
  ASSERT_NE(far->Buffer3D, nullptr);
  ds::DS3DBUFFER got;
  far->Params3D->GetParams(&got);  // read back from the 3D buffer
  EXPECT_EQ(got.vPosition.x, 50.0f);
  // These are the defaults the 3D buffer holds when no other values are set.
  EXPECT_EQ(got.flMinDistance, 5.0f);
  EXPECT_EQ(got.flMaxDistance, 100.0f);
  EXPECT_EQ(got.dwInsideConeAngle, 360u);
  EXPECT_EQ(got.dwSize, 64u);

  // A plain wave gives its channel no 3D buffer.
  TDDSDGenWave flat(sound, "beep.wav", false);
  near->setWaveData(&flat);
  EXPECT_FALSE(near->Is3D);
  EXPECT_EQ(near->Buffer3D, nullptr);
  // Without a 3D buffer, the parameters are still kept and can be read back.
  near->Params3D->Params.vPosition = {1.0f, 2.0f, 3.0f};
  ds::DS3DBUFFER kept;
  near->Params3D->GetParams(&kept);
  EXPECT_EQ(kept.vPosition.y, 2.0f);

  far->PlayLoop();
  Wait(100);
  const std::uint32_t placed = Now();
  // Moved onto the listener: full level on both sides.
  TDDSDParams3D centre(nullptr);
  far->SetParams3D(&centre);
  far->Params3D->GetParams(&got);
  EXPECT_EQ(got.vPosition.x, 0.0f);
  const std::uint32_t centred = Now();
  Wait(100);
  Finish();
  // 30 ms before the move: weaker on the left, and below full level on the right.
  const auto [left, right] = StereoAt(placed - 30);
  EXPECT_LT(left, right);  // placed to the right
  EXPECT_LT(right, kHighLevel);
  EXPECT_GT(left, 0);
  const auto [cl, cr] = StereoAt(centred + 30);
  EXPECT_EQ(cl, kHighLevel);
  EXPECT_EQ(cr, kHighLevel);
  EXPECT_EQ(halt_.Count(), 0);
}

TEST_F(SoundTest, WithoutASoundDeviceEverythingRunsSilently) {
  hako::audio::SetDeviceMissingForTests(true);
  WriteWork("beep.wav", Constant(kHigh, 250));
  WriteArchive({{"coin.wav", Constant(kHigh, 50)}});
  TDDSD* sound = MakeSound(2);
  EXPECT_FALSE(sound->SoundReady);
  EXPECT_FALSE(sound->Initialize());
  EXPECT_EQ(sound->DirectSound, nullptr);
  // The channel table is built even without a device, so GetChannel keeps working.
  EXPECT_EQ(sound->Channels.size(), 2u);
  TDDSDGenWave wave(sound, "beep.wav", false);
  TDDSDWaveData coin(sound, "vse.qda", "coin.wav");
  EXPECT_EQ(wave.Buffer, nullptr);
  EXPECT_EQ(coin.Buffer, nullptr);
  EXPECT_THROW(TDDSDWaveData(sound, "vse.qda", "miss.wav"), EDDSD);  // the archive is still read
  TDDSDChannel* ch = sound->GetChannel(0);
  ch->setWaveData(&wave);
  ch->PlayLoop();
  EXPECT_EQ(ch->GetStatus(), 0u);
  // A missing device is not logged, and neither is the silence that follows from it.
  EXPECT_EQ(Log(), "");
}

TEST_F(SoundTest, InitialisingAgainReplacesChannelsAndDevice) {
  WriteWork("beep.wav", Constant(kHigh, 250));
  TDDSD* sound = MakeSound(2);
  TDDSDGenWave wave(sound, "beep.wav", false);
  sound->GetChannel(0)->setWaveData(&wave);
  sound->GetChannel(0)->PlayLoop();
  // Initialize builds a new channel table of the new size. The added channel starts idle and can
  // play the same wave.
  sound->ChannelCount = 3;
  ASSERT_TRUE(sound->Initialize());
  EXPECT_EQ(sound->Channels.size(), 3u);
  TDDSDChannel* ch = sound->GetChannel(2);
  EXPECT_EQ(ch->GetStatus(), 0u);
  ch->setWaveData(&wave);
  ch->Play();
  EXPECT_EQ(ch->GetStatus(), ds::DSBSTATUS_PLAYING);
  vcl::TObject::Free(form_);
  form_ = nullptr;
  EXPECT_FALSE(hako::audio::DeviceOpen());  // the first device object was released too
}

}  // namespace
