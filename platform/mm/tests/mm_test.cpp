// winmm family, headless: RIFF walking, PlaySound on the virtual clock, joysticks, timers, MCI and
// the MIDI sequencer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/core/input.h"
#include "platform/dsound/device.h"
#include "platform/dsound/tests/headless_sound.h"
#include "platform/mm/midi_file.h"
#include "platform/mm/mmsystem.h"
#include "platform/mm/sequencer.h"
#include "standin/bytes.h"
#include "standin/midi_writer.h"
#include "standin/wave_writer.h"

namespace {

using hako::standin::Bytes;
using hako::standin::Put32;
using hako::standin::PutId;
// Appends one RIFF chunk: the four-character id, a 32-bit size, the body, and a zero pad byte when
// the body is odd. The size written is the body's length unless `claimed` is given. The 0xFFFFFFFF
// default marks "not given", so a caller can write a size that disagrees with the body.
void Chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t claimed = 0xFFFFFFFF) {
  PutId(b, id);
  Put32(b, claimed == 0xFFFFFFFF ? static_cast<std::uint32_t>(body.size()) : claimed);
  b.insert(b.end(), body.begin(), body.end());
  // The pad keeps the next chunk on an even offset, and the size field does not count it. A 3-byte
  // body takes 8 + 3 + 1 = 12 bytes.
  if (body.size() & 1) b.push_back(0);
}
// Wraps a body in a RIFF chunk whose data starts with the form type, so the RIFF size is 4 + body
// size. A 4-byte body gives an RIFF size of 8 and a 16-byte image.
Bytes Riff(const char* form, const Bytes& body) {
  Bytes inner;
  PutId(inner, form);
  inner.insert(inner.end(), body.begin(), body.end());
  Bytes out;
  Chunk(out, "RIFF", inner);
  return out;
}

// Each test gets headless sound, cleared input and MCI state, and a scratch directory named by
// process id. This keeps concurrent runs apart. TearDown stops any PlaySound sound before headless
// sound ends, then deletes the directory.
class MmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::testing::StartHeadlessSound();
    hako::input::ResetForTests();
    hako::mci::ResetForTests();
    m_Dir = std::filesystem::temp_directory_path() / ("mm_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override {
    // A null sound stops whatever PlaySound is playing, as the PlaySound test shows. It runs here
    // so no looping sound outlives the headless device.
    mm::PlaySound(nullptr, nullptr, 0);
    hako::mci::ResetForTests();
    hako::testing::EndHeadlessSound();
    std::filesystem::remove_all(m_Dir);
  }
  // Stores bytes under the scratch directory and returns the full path. WriteBytes' result is not
  // checked here.
  std::string Write(const char* name, const Bytes& bytes) {
    const std::string path = (m_Dir / name).string();
    hako::standin::WriteBytes(path, bytes);
    return path;
  }
  std::filesystem::path m_Dir;
};

// RIFF "WAVE" with a LIST, odd-sized chunks and their pad bytes, data, then a trailing chunk.
Bytes WalkFixture() {
  // Sizes: LIST body 16 (INFO + INAM 12), LIST 24, junk 14, fmt 24, data 16, cue 10. That makes a
  // body of 88 and an image of 100 bytes.
  Bytes list;
  PutId(list, "INFO");
  Chunk(list, "INAM", {'a', 'b', 'c'});
  Bytes body;
  Chunk(body, "LIST", list);
  Chunk(body, "junk", {1, 2, 3, 4, 5});
  Chunk(body, "fmt ", Bytes(16, 9));
  Chunk(body, "data", {10, 11, 12, 13, 14, 15, 16});
  Chunk(body, "cue ", {7, 7});
  return Riff("WAVE", body);
}

TEST_F(MmTest, DescendFindsFormsListsAndChunksAcrossOddSizesAndPads) {
  Bytes image = WalkFixture();
  mm::MMIOINFO info;
  // FOURCC_MEM makes mmio work directly on `image`'s bytes, so a write through the handle changes
  // the vector itself.
  info.fccIOProc = mm::FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(image.data());
  info.cchBuffer = static_cast<mm::LONG>(image.size());
  mm::HMMIO h = mm::mmioOpen(nullptr, &info, mm::MMIO_READWRITE);
  ASSERT_NE(h, nullptr);
  mm::MMCKINFO riff, list, name, data, cue, missing;
  riff.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mm::mmioDescend(h, &riff, nullptr, mm::MMIO_FINDRIFF), 0u);
  // The RIFF data begins after its 4-byte id and 4-byte size, at the form type.
  EXPECT_EQ(riff.dwDataOffset, 8u);
  list.fccType = win::mmioFOURCC('I', 'N', 'F', 'O');
  ASSERT_EQ(mm::mmioDescend(h, &list, &riff, mm::MMIO_FINDLIST), 0u);
  name.ckid = win::mmioFOURCC('I', 'N', 'A', 'M');
  ASSERT_EQ(mm::mmioDescend(h, &name, &list, mm::MMIO_FINDCHUNK), 0u);
  char text[4] = {};
  EXPECT_EQ(mm::mmioRead(h, text, 3), 3);
  EXPECT_STREQ(text, "abc");
  // Ascending from INAM and then LIST leaves the position after the LIST chunk, so the next search
  // continues through RIFF's remaining chunks.
  mm::mmioAscend(h, &name, 0);
  mm::mmioAscend(h, &list, 0);
  // The search skips "junk" (5 bytes and a pad) and "fmt ".
  data.ckid = win::mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mm::mmioDescend(h, &data, &riff, mm::MMIO_FINDCHUNK), 0u);
  // The size is the 7 bytes written; the pad byte after them is not counted.
  EXPECT_EQ(data.cksize, 7u);
  char samples[16];
  EXPECT_EQ(mm::mmioRead(h, samples, 7), 7);
  // The seventh byte is the last sample written, 16.
  EXPECT_EQ(samples[6], 16);
  mm::mmioAscend(h, &data, 0);  // past the pad byte
  cue.ckid = win::mmioFOURCC('c', 'u', 'e', ' ');
  ASSERT_EQ(mm::mmioDescend(h, &cue, &riff, mm::MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(cue.cksize, 2u);
  // A chunk that is not there: not found, the record untouched.
  mm::mmioSeek(h, static_cast<mm::LONG>(riff.dwDataOffset + 4), SEEK_SET);
  missing.ckid = win::mmioFOURCC('n', 'o', 'n', 'e');
  missing.cksize = 1234;
  // A failed search must leave the caller's record as it was, hence the 1234 sentinel.
  EXPECT_EQ(mm::mmioDescend(h, &missing, &riff, mm::MMIO_FINDCHUNK), mm::MMIOERR_CHUNKNOTFOUND);
  EXPECT_EQ(missing.cksize, 1234u);
  // Reads and writes stop at the block's end; seeks outside it are refused.
  EXPECT_EQ(mm::mmioSeek(h, -2, SEEK_END), static_cast<mm::LONG>(image.size() - 2));
  EXPECT_EQ(mm::mmioRead(h, samples, 16), 2);
  // Seeking one byte past the end of the memory block fails with -1.
  EXPECT_EQ(mm::mmioSeek(h, 1, SEEK_END), -1);
  mm::mmioSeek(h, -1, SEEK_END);
  // Of "xyz" at offset 99 only one byte fits, and it overwrites the image's last byte.
  EXPECT_EQ(mm::mmioWrite(h, "xyz", 3), 1);
  EXPECT_EQ(image.back(), 'x');
  mm::mmioClose(h, 0);
}

TEST_F(MmTest, DamagedImagesNeverReadOutsideTheirBlock) {
  // A "data" chunk claiming far more than the image, a "fmt " chunk of 14 bytes.
  Bytes body;
  // Fourteen bytes stop before the bits-per-sample field. The test expects a 22050 sample rate
  // read from the fields that are present.
  Bytes fmt = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0};
  Chunk(body, "fmt ", fmt);
  // The data header claims 1000000 bytes, but only 4 follow. The parser reports just the 4 it
  // holds.
  PutId(body, "data");
  Put32(body, 1000000);
  body.insert(body.end(), {1, 2, 3, 4});
  Bytes image = Riff("WAVE", body);
  mm::WAVEFORMATEX f;
  // The 99 sentinel shows that the parser overwrites the field with zero rather than leaving it.
  f.wBitsPerSample = 99;
  const unsigned char* samples = nullptr;
  mm::DWORD bytes = 0;
  ASSERT_TRUE(mm::ParseWaveImage(image.data(), image.size(), &f, &samples, &bytes));
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.wBitsPerSample, 0);  // beyond the short chunk: zero
  EXPECT_EQ(bytes, 4u);
  // Truncated anywhere: parsed or refused, never read past the end.
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    Bytes part(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut));
    if (mm::ParseWaveImage(part.data(), part.size(), &f, &samples, &bytes)) {
      EXPECT_LE(samples + bytes, part.data() + part.size());
    }
  }
  // A path that does not exist gives a null handle.
  EXPECT_EQ(mm::mmioOpen((m_Dir / "missing.wav").string().c_str(), nullptr, mm::MMIO_READ), nullptr);
}

// What is wrong with a WAVE image, for the line that names its file: nothing for a whole one (odd
// chunks and their pads, a trailing chunk), else the reason with the bytes held and promised.
TEST_F(MmTest, WaveImageFaultsNameWhatIsWrong) {
  const Bytes whole = WalkFixture();
  EXPECT_EQ(mm::WaveImageFault(whole.data(), whole.size()), "");
  // Copies the first `keep` bytes of the 100-byte fixture.
  auto cut = [&whole](std::size_t keep) {
    return Bytes(whole.begin(), whole.begin() + static_cast<long>(keep));
  };
  Bytes noData;
  Chunk(noData, "fmt ", Bytes(16, 9));
  Bytes noFormat;
  Chunk(noFormat, "data", {1, 2, 3, 4});
  Bytes overlong;
  Chunk(overlong, "fmt ", Bytes(16, 9));
  // Claims 400 data bytes but holds 4. The image is 48 bytes, and the data begins at 44, so 44 +
  // 400 = 444 are promised.
  Chunk(overlong, "data", {1, 2, 3, 4}, 400);
  const struct {
    Bytes image;
    std::string fault;
  } cases[] = {
      {{}, "cut short (0 of 12 bytes)"},
      {cut(9), "cut short (9 of 12 bytes)"},
      {cut(whole.size() / 2),
       "cut short (" + std::to_string(whole.size() / 2) + " of " + std::to_string(whole.size()) + " bytes)"},
      {cut(whole.size() - 1),
       "cut short (" + std::to_string(whole.size() - 1) + " of " + std::to_string(whole.size()) + " bytes)"},
      {Riff("AVI ", noData), "not a RIFF WAVE file"},
      {Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, "not a RIFF WAVE file"},
      {Riff("WAVE", noData), "no data chunk"},
      {Riff("WAVE", noFormat), "no format chunk"},
      {Riff("WAVE", overlong), "cut short (48 of 444 bytes)"},
  };
  // Streaming the expected fault names the failing case in the output.
  for (const auto& c : cases)
    EXPECT_EQ(mm::WaveImageFault(c.image.data(), c.image.size()), c.fault) << c.fault;
}

TEST_F(MmTest, PlaySoundWaitsItsLengthWhenSynchronousAndPlaysOneAtATime) {
  hako::standin::WaveSpec spec;
  // At this tone's length a synchronous PlaySound should block 300 to 330 ms on the virtual clock.
  Bytes tone = hako::standin::MakeWave(spec, hako::standin::MakeTone(spec, 440, 300, 20000));
  const auto start = hako::clock::Peek();
  ASSERT_TRUE(
      mm::PlaySound(reinterpret_cast<const char*>(tone.data()), nullptr, mm::SND_MEMORY | mm::SND_NODEFAULT));
  // PlaySound itself advances the virtual clock while it waits.
  const auto waited = hako::clock::Peek() - start;
  EXPECT_GE(waited, 300u);
  EXPECT_LE(waited, 330u);
  // A synchronous sound has finished and left the mixer by the time PlaySound returns.
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 0u);

  ASSERT_TRUE(
      mm::PlaySound(reinterpret_cast<const char*>(tone.data()), nullptr, mm::SND_MEMORY | mm::SND_ASYNC));
  // An asynchronous play returns at once, allowing 2 ms of slack.
  EXPECT_LE(hako::clock::Peek() - start - waited, 2u);
  // Starting a second sound replaces the first rather than mixing with it, so one voice plays.
  ASSERT_TRUE(mm::PlaySound(reinterpret_cast<const char*>(tone.data()), nullptr,
                            mm::SND_MEMORY | mm::SND_ASYNC | mm::SND_LOOP));
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 1u);
  // 1000 ms is well past the tone's length, yet a looping sound still plays.
  hako::clock::Advance(1000);
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 1u);  // the loop goes on
  EXPECT_TRUE(mm::PlaySound(nullptr, nullptr, 0));
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 0u);

  // A loop without SND_ASYNC is refused.
  EXPECT_FALSE(
      mm::PlaySound(reinterpret_cast<const char*>(tone.data()), nullptr, mm::SND_MEMORY | mm::SND_LOOP));
  // Thirty bytes cannot hold a complete WAVE image, so playing it fails.
  Bytes damaged(tone.begin(), tone.begin() + 30);
  EXPECT_FALSE(mm::PlaySoundImage(damaged.data(), damaged.size(), mm::SND_ASYNC));
  const std::string file = Write("tone.wav", tone);
  EXPECT_TRUE(mm::PlaySound(file.c_str(), nullptr, mm::SND_FILENAME | mm::SND_ASYNC));
}

TEST_F(MmTest, JoysticksMapAxesAroundTheCentreAndReportUnplugged) {
  mm::JOYINFOEX info;
  info.dwFlags = mm::JOY_RETURNALL;
  // With nothing plugged, the first id is unplugged. Id 2 is out of range and gives JOYERR_PARMS
  // instead.
  EXPECT_EQ(mm::joyGetPosEx(mm::JOYSTICKID1, &info), mm::JOYERR_UNPLUGGED);
  EXPECT_EQ(mm::joyGetPosEx(2, &info), mm::JOYERR_PARMS);
  using K = hako::input::Event::Kind;
  hako::input::Event plug;
  plug.kind = K::JoyPlug;
  // Input joystick 1 is JOYSTICKID2; JOYSTICKID1 stays unplugged at the end.
  plug.joystick = 1;
  hako::input::Feed(plug);
  mm::JOYCAPS caps;
  ASSERT_EQ(mm::joyGetDevCaps(mm::JOYSTICKID2, &caps, sizeof(caps)), mm::JOYERR_NOERROR);
  // The reported range is centred on 32767.
  EXPECT_EQ((caps.wXmin + caps.wXmax) / 2, 32767u);
  struct Case {
    int axis;
    mm::DWORD flags;
    mm::DWORD expected;
  };
  // An input value v maps to v + 32767, so 300 gives 33067. With the dead zone, 300 snaps to the
  // centre and -5000 still gives 27767. The check allows 1 of rounding.
  for (const Case& c : {Case{0, mm::JOY_RETURNALL, 32767}, Case{32767, mm::JOY_RETURNALL, 65535},
                        Case{-32768, mm::JOY_RETURNALL, 0}, Case{300, mm::JOY_RETURNALL, 33067},
                        Case{300, mm::JOY_RETURNALL | mm::JOY_USEDEADZONE, 32767},
                        Case{-5000, mm::JOY_RETURNALL | mm::JOY_USEDEADZONE, 27767}}) {
    hako::input::Event axis;
    axis.kind = K::JoyAxis;
    axis.joystick = 1;
    axis.axis = 0;
    axis.value = c.axis;
    hako::input::Feed(axis);
    info.dwFlags = c.flags;
    ASSERT_EQ(mm::joyGetPosEx(mm::JOYSTICKID2, &info), mm::JOYERR_NOERROR);
    EXPECT_NEAR(info.dwXpos, c.expected, 1) << c.axis;
  }
  hako::input::Event button;
  button.kind = K::JoyButtonDown;
  button.joystick = 1;
  button.button = 2;
  hako::input::Feed(button);
  mm::joyGetPosEx(mm::JOYSTICKID2, &info);
  // Input button 2 counted from zero is JOY_BUTTON3.
  EXPECT_EQ(info.dwButtons, mm::JOY_BUTTON3);
  EXPECT_EQ(mm::joyGetPosEx(mm::JOYSTICKID1, &info), mm::JOYERR_UNPLUGGED);
}

// Collects the user value of each timer callback as one character, in firing order.
std::string g_TimerTrace;
void TraceTimer(mm::UINT, mm::UINT, mm::DWORD_PTR user, mm::DWORD_PTR, mm::DWORD_PTR) {
  g_TimerTrace += static_cast<char>(user);
}

TEST_F(MmTest, TimersRunOnTheClockInDueOrder) {
  g_TimerTrace.clear();
  // A periodic timer every 12 ms and a one-shot at 30 ms.
  const mm::UINT a = mm::timeSetEvent(12, 1, &TraceTimer, 'a', mm::TIME_PERIODIC);
  const mm::UINT b = mm::timeSetEvent(30, 1, &TraceTimer, 'b', mm::TIME_ONESHOT);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // A timer with no callback is refused with id 0.
  EXPECT_EQ(mm::timeSetEvent(10, 1, nullptr, 0, mm::TIME_PERIODIC), 0u);
  hako::clock::Advance(100);
  EXPECT_EQ(g_TimerTrace, "aabaaaaaa");  // 12 24 | 30 | 36 48 60 72 84 96
  EXPECT_EQ(mm::timeKillEvent(a), mm::TIMERR_NOERROR);
  // Killing an id that is already gone fails.
  EXPECT_NE(mm::timeKillEvent(a), mm::TIMERR_NOERROR);
  // After the kill nothing fires: 'a' was killed and 'b' already fired once.
  hako::clock::Advance(100);
  EXPECT_EQ(g_TimerTrace, "aabaaaaaa");
}

TEST_F(MmTest, CdAudioWithoutADriveFailsAndAFakeDriveRecordsTracks) {
  mm::MCI_OPEN_PARMS open;
  open.lpstrDeviceType = "cdaudio";
  // With no CD tracks faked, opening cdaudio fails.
  EXPECT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE | mm::MCI_WAIT,
                               reinterpret_cast<mm::DWORD_PTR>(&open)),
            mm::MCIERR_INVALID_DEVICE_NAME);
  // Fakes a disc of ten tracks so the open succeeds.
  hako::mci::SetCdTracksForTests(10);
  ASSERT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE | mm::MCI_WAIT,
                               reinterpret_cast<mm::DWORD_PTR>(&open)),
            0u);
  mm::MCI_SET_PARMS set;
  set.dwTimeFormat = mm::MCI_FORMAT_TMSF;
  EXPECT_EQ(mm::mciSendCommand(open.wDeviceID, mm::MCI_SET, mm::MCI_SET_TIME_FORMAT,
                               reinterpret_cast<mm::DWORD_PTR>(&set)),
            0u);
  mm::MCI_PLAY_PARMS play;
  play.dwFrom = mm::MCI_MAKE_TMSF(5, 0, 0, 0);
  play.dwTo = mm::MCI_MAKE_TMSF(6, 0, 0, 0);
  EXPECT_EQ(mm::mciSendCommand(open.wDeviceID, mm::MCI_PLAY, mm::MCI_FROM | mm::MCI_TO,
                               reinterpret_cast<mm::DWORD_PTR>(&play)),
            0u);
  // Track 12 is past the ten faked tracks, so the play is refused. The log holds no entry for it.
  play.dwFrom = mm::MCI_MAKE_TMSF(12, 0, 0, 0);
  EXPECT_EQ(
      mm::mciSendCommand(open.wDeviceID, mm::MCI_PLAY, mm::MCI_FROM, reinterpret_cast<mm::DWORD_PTR>(&play)),
      mm::MCIERR_OUTOFRANGE);
  // Closing every device invalidates the id, so STOP then fails and is not logged either.
  EXPECT_EQ(mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0), 0u);
  EXPECT_EQ(mm::mciSendCommand(open.wDeviceID, mm::MCI_STOP, mm::MCI_WAIT, 0), mm::MCIERR_INVALID_DEVICE_ID);
  // The log records the time format as its numeric value and holds only the commands that
  // succeeded.
  const std::vector<std::string> expected = {"open cdaudio", "set time format 10",
                                             "play from 5:0:0:0 to 6:0:0:0", "close 1"};
  EXPECT_EQ(hako::mci::Log(), expected);
}

TEST_F(MmTest, SmfTempoMapPlacesEventsAtExactSamples) {
  hako::standin::MidiTrack tempo;
  // 96 ticks per quarter: 500000 µs per quarter until tick 96, then 250000.
  tempo.Tempo(0, 500000).Tempo(96, 250000).End(0);
  hako::standin::MidiTrack notes;
  // Raw writes note 62 without a status byte, relying on the note-on before it.
  notes.NoteOn(0, 0, 60, 100).Raw(96, {62, 100}).NoteOff(96, 0, 60).PitchBend(0, 0, 9000).End(0);  // running
                                                                                                   // status
  Bytes smf = hako::standin::MakeSmf(1, 96, {tempo, notes});
  hako::midi::Song song;
  std::string error;
  ASSERT_TRUE(hako::midi::ParseSmf(smf.data(), smf.size(), &song, &error)) << error;
  std::vector<std::pair<int, std::uint64_t>> noteTimes;
  // Keeps note-ons only; the size check shows the note-off is not among them.
  for (const auto& e : song.events)
    if ((e.status & 0xF0) == 0x90) noteTimes.push_back({e.data1, e.sample});
  ASSERT_EQ(noteTimes.size(), 2u);
  // 96 ticks at 0.5 s per quarter is 0.5 s, which is 22050 samples at 44100 Hz.
  EXPECT_EQ(noteTimes[1], (std::pair<int, std::uint64_t>{62, 22050}));  // a quarter at 120 bpm
  // The next 96 ticks at 0.25 s per quarter add 11025 samples, so the song ends at 33075.
  EXPECT_EQ(song.lengthSamples, 22050u + 11025u);                       // then a quarter at 240 bpm
  // Damaged files are refused with a reason.
  for (std::size_t cut : {std::size_t{4}, std::size_t{13}, smf.size() - 3}) {
    Bytes part(smf.begin(), smf.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(hako::midi::ParseSmf(part.data(), part.size(), &song, &error)) << cut;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(MmTest, SequencerPlaysAMidiFileAudiblyAndStops) {
  // Makes the mixer render sound, so the sequencer's output reaches the buffer.
  hako::audio::HearForTests();
  const std::string path = Write("tune.mid", hako::standin::MakeStandinTune(3, 2));
  // A bare 6-byte header cannot be parsed, so the open fails with MCIERR_INVALID_FILE.
  const std::string bad = Write("bad.mid", {'M', 'T', 'h', 'd', 0, 0});
  mm::MCI_OPEN_PARMS open;
  open.lpstrDeviceType = "sequencer";
  open.lpstrElementName = bad.c_str();
  const auto flags = mm::MCI_OPEN_TYPE | mm::MCI_OPEN_ELEMENT | mm::MCI_WAIT;
  EXPECT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, flags, reinterpret_cast<mm::DWORD_PTR>(&open)),
            mm::MCIERR_INVALID_FILE);
  const std::string missing = (m_Dir / "none.mid").string();
  open.lpstrElementName = missing.c_str();
  EXPECT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, flags, reinterpret_cast<mm::DWORD_PTR>(&open)),
            mm::MCIERR_FILE_NOT_FOUND);
  open.lpstrElementName = path.c_str();
  ASSERT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, flags, reinterpret_cast<mm::DWORD_PTR>(&open)), 0u);
  mm::MCI_PLAY_PARMS play;
  ASSERT_EQ(mm::mciSendCommand(open.wDeviceID, mm::MCI_PLAY, mm::MCI_NOTIFY,
                               reinterpret_cast<mm::DWORD_PTR>(&play)),
            0u);
  // One second of interleaved stereo at 44100 frames, 88200 samples.
  std::vector<std::int16_t> out(44100 * 2);
  std::vector<win::HANDLE> fired;
  hako::audio::DeviceMixer().RenderCollect(out.data(), 44100, &fired);
  long long energy = 0;
  for (auto s : out) energy += std::abs(static_cast<int>(s));
  // The mean absolute sample must exceed 100, showing the tune actually sounds.
  EXPECT_GT(energy / static_cast<long long>(out.size()), 100);
  mm::mciSendCommand(open.wDeviceID, mm::MCI_STOP, mm::MCI_WAIT, 0);
  hako::audio::DeviceMixer().RenderCollect(out.data(), 44100, &fired);
  energy = 0;
  // Samples are interleaved, so the fade spans 2 × kFadeFrames entries; everything after it must
  // be silent.
  for (std::size_t i = 2 * hako::midi::kFadeFrames; i < out.size(); ++i)
    energy += std::abs(static_cast<int>(out[i]));
  EXPECT_EQ(energy, 0);  // silent once the stop's fade is over
  EXPECT_EQ(mm::mciSendCommand(open.wDeviceID, mm::MCI_CLOSE, mm::MCI_WAIT, 0), 0u);
}

}  // namespace
