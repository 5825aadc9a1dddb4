// The MCI sequencer: state and notification at the song's end, fades on stop and close, one
// synthesiser reused and reset across tune changes, and play-with-wait on a real audio thread.
#include "platform/mm/sequencer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/env.h"
#include "platform/dsound/device.h"
#include "platform/dsound/tests/headless_sound.h"
#include "platform/mm/mmsystem.h"
#include "platform/win/user.h"
#include "standin/bytes.h"
#include "standin/midi_writer.h"

namespace {

using hako::standin::MidiTrack;

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hako::testing::StartHeadlessSound();
    hako::audio::HearForTests();  // the tests mix the sound themselves
    hako::mci::ResetForTests();
    m_Dir = std::filesystem::temp_directory_path() / ("sequencer_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir);
  }
  void TearDown() override {
    hako::mci::ResetForTests();
    hako::testing::EndHeadlessSound();
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(m_Dir);
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (m_Dir / name).string();
    EXPECT_TRUE(hako::standin::WriteBytes(path, bytes));
    return path;
  }
  // Opens a file as a sequencer element; 0 on failure.
  static mm::MCIDEVICEID Open(const std::string& path) {
    mm::MCI_OPEN_PARMS open;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = path.c_str();
    const auto flags = mm::MCI_OPEN_TYPE | mm::MCI_OPEN_ELEMENT | mm::MCI_WAIT;
    if (mm::mciSendCommand(0, mm::MCI_OPEN, flags, reinterpret_cast<mm::DWORD_PTR>(&open)) != 0) return 0;
    return open.wDeviceID;
  }
  static mm::MCIERROR Send(mm::MCIDEVICEID id, mm::UINT message, mm::DWORD_PTR flags,
                           win::HWND notify = nullptr) {
    mm::MCI_PLAY_PARMS play;
    play.dwCallback = reinterpret_cast<mm::DWORD_PTR>(notify);
    return mm::mciSendCommand(id, message, flags, reinterpret_cast<mm::DWORD_PTR>(&play));
  }
  static mm::DWORD_PTR Status(mm::MCIDEVICEID id, mm::DWORD item) {
    mm::MCI_STATUS_PARMS status;
    status.dwItem = item;
    EXPECT_EQ(
        mm::mciSendCommand(id, mm::MCI_STATUS, mm::MCI_STATUS_ITEM, reinterpret_cast<mm::DWORD_PTR>(&status)),
        0u);
    return status.dwReturn;
  }
  static std::vector<std::int16_t> Mix(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    std::vector<win::HANDLE> fired;
    hako::audio::DeviceMixer().RenderCollect(out.data(), frames, &fired);
    return out;
  }
  static long long Energy(const std::vector<std::int16_t>& out, std::size_t fromFrame, std::size_t toFrame) {
    long long sum = 0;
    for (std::size_t i = 2 * fromFrame; i < 2 * toFrame && i < out.size(); ++i) sum += std::abs(out[i]);
    return sum;
  }
  std::filesystem::path m_Dir;
};

// One second at 120 bpm: a note held to the end, so that its release rings on after it.
std::vector<std::uint8_t> OneSecondSong() {
  MidiTrack track;
  track.Tempo(0, 500000).Program(0, 0, 0).NoteOn(0, 0, 60, 110).NoteOff(192, 0, 60).End(0);
  return hako::standin::MakeSmf(0, 96, {track});
}

TEST_F(SequencerTest, TheDeviceStopsAndNotifiesAtTheSongsEndWhileTheReleaseRingsOn) {
  setenv("HAKO_AUDIO_OUT", (m_Dir / "out.wav").c_str(), 1);
  hako::env::ResetForTests();
  hako::audio::ResetForTests();
  win::WNDCLASS wc;
  wc.lpfnWndProc = win::DefWindowProc;
  wc.lpszClassName = "SequencerTest";
  win::RegisterClass(&wc);
  win::HWND window =
      win::CreateWindow("SequencerTest", "", win::WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const mm::MCIDEVICEID id = Open(Write("second.mid", OneSecondSong()));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Status(id, mm::MCI_STATUS_LENGTH), 1000u);
  EXPECT_EQ(Status(id, mm::MCI_STATUS_MODE), mm::MCI_MODE_STOP);
  const std::uint32_t start = hako::clock::Peek();
  ASSERT_EQ(Send(id, mm::MCI_PLAY, mm::MCI_NOTIFY, window), 0u);

  std::uint32_t stoppedAt = 0, notifiedAt = 0;
  win::MSG msg;
  while (hako::clock::Peek() - start < 2000) {
    hako::clock::Advance(5);
    const std::uint32_t now = hako::clock::Peek() - start;
    const auto position = Status(id, mm::MCI_STATUS_POSITION);
    EXPECT_LE(position, 1000u) << now;
    if (!stoppedAt && Status(id, mm::MCI_STATUS_MODE) == mm::MCI_MODE_STOP) {
      stoppedAt = now;
      EXPECT_EQ(position, 1000u);
    }
    if (win::PeekMessage(&msg, window, mm::MM_MCINOTIFY, mm::MM_MCINOTIFY, win::PM_REMOVE)) {
      EXPECT_EQ(notifiedAt, 0u);
      notifiedAt = now;
      EXPECT_EQ(msg.wParam, mm::MCI_NOTIFY_SUCCESSFUL);
      EXPECT_EQ(static_cast<mm::MCIDEVICEID>(msg.lParam), id);
    }
  }
  EXPECT_GE(stoppedAt, 1000u);
  EXPECT_LE(stoppedAt, 1020u);
  EXPECT_GE(notifiedAt, 1000u);
  EXPECT_LE(notifiedAt, 1020u);

  // Play with MCI_WAIT returns at the end of the song, from the start again.
  const std::uint32_t before = hako::clock::Peek();
  ASSERT_EQ(Send(id, mm::MCI_PLAY, mm::MCI_WAIT), 0u);
  EXPECT_GE(hako::clock::Peek() - before, 1000u);
  EXPECT_LE(hako::clock::Peek() - before, 1030u);
  EXPECT_EQ(Status(id, mm::MCI_STATUS_MODE), mm::MCI_MODE_STOP);
  EXPECT_EQ(Status(id, mm::MCI_STATUS_POSITION), 1000u);
  const std::uint32_t end = hako::clock::Peek();
  hako::clock::Advance(4000);
  hako::audio::FlushOutput();

  // The note released at the end still sounds for a while after it, then dies away.
  std::ifstream in(m_Dir / "out.wav", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  std::vector<std::int16_t> out((bytes.size() - 44) / 2);
  std::memcpy(out.data(), bytes.data() + 44, out.size() * 2);
  auto frame = [](std::uint32_t ms) { return static_cast<std::size_t>(ms) * 441 / 10; };
  EXPECT_GT(Energy(out, frame(end), frame(end + 30)), 0);
  EXPECT_EQ(Energy(out, frame(end + 3100), frame(end + 4000)), 0);
  win::DestroyWindow(window);
  unsetenv("HAKO_AUDIO_OUT");
}

// Whether the run records its sound or nobody hears it, a program sees the same: song positions
// and modes, a tune started while the last one's release rings, a one-shot's cursor and its end.
TEST_F(SequencerTest, WhatAProgramSeesIsTheSameWhetherTheSoundIsRecordedOrNot) {
  const std::string first = Write("first.mid", OneSecondSong());
  const std::string second = Write("second.mid", OneSecondSong());
  auto observe = [&](bool recorded) {
    if (recorded) {
      setenv("HAKO_AUDIO_OUT", (m_Dir / "seen.wav").c_str(), 1);
    } else {
      unsetenv("HAKO_AUDIO_OUT");
    }
    hako::env::ResetForTests();
    hako::clock::ResetForTests();
    hako::mci::ResetForTests();
    hako::audio::ResetForTests();
    std::vector<std::uint64_t> seen;
    const mm::MCIDEVICEID a = Open(first);
    const mm::MCIDEVICEID b = Open(second);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    if (a == 0 || b == 0) return seen;
    auto memory = std::make_shared<std::vector<std::uint8_t>>(22050 * 3 / 10, 0x90);
    auto voice = hako::audio::DeviceMixer().NewVoice({22050, 8, 1}, memory);
    hako::audio::DeviceMixer().Play(voice, false);
    Send(a, mm::MCI_PLAY, 0);
    int firstEndedAt = -1;
    for (int step = 0; step < 900; ++step) {
      hako::clock::Advance(5);
      // The second tune starts within the first one's tail, after a short fade, whether or not its
      // release has died away by then.
      if (firstEndedAt < 0 && Status(a, mm::MCI_STATUS_MODE) == mm::MCI_MODE_STOP) firstEndedAt = step;
      if (firstEndedAt >= 0 && step == firstEndedAt + 400) Send(b, mm::MCI_PLAY, 0);
      // The devices are asked before the mixer is locked: opening a device takes the mixer's lock
      // under the devices' own, so the two are always taken in that order.
      seen.insert(seen.end(), {Status(a, mm::MCI_STATUS_POSITION), Status(a, mm::MCI_STATUS_MODE),
                               Status(b, mm::MCI_STATUS_POSITION), Status(b, mm::MCI_STATUS_MODE)});
      std::lock_guard lock(hako::audio::DeviceMixer().Lock());
      seen.insert(seen.end(), {voice->BytePosition(), voice->playing ? 1u : 0u});
    }
    mm::mciSendCommand(a, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
    mm::mciSendCommand(b, mm::MCI_CLOSE, mm::MCI_WAIT, 0);
    unsetenv("HAKO_AUDIO_OUT");
    return seen;
  };
  // Unheard first: the synthesiser is not even loaded for it.
  hako::midi::UnloadSynthForTests();
  const int loads = hako::midi::SynthLoads();
  const auto unheard = observe(false);
  EXPECT_EQ(hako::midi::SynthLoads(), loads);
  const auto recorded = observe(true);
  EXPECT_EQ(hako::midi::SynthLoads(), loads + 1);
  ASSERT_EQ(recorded.size(), 900u * 6);
  EXPECT_TRUE(recorded == unheard);
  // The run did go through the tune change and the one-shot's end.
  EXPECT_EQ(recorded[recorded.size() - 3], static_cast<std::uint64_t>(mm::MCI_MODE_STOP));
  EXPECT_EQ(recorded.back(), 0u);
}

// A sound font that is missing or is no sound font fails the open alike, whether or not anyone
// hears the sound (unheard, the font is checked but not loaded).
TEST_F(SequencerTest, ASoundFontThatCannotServeFailsTheOpenHeardOrNot) {
  const std::string song = Write("song.mid", OneSecondSong());
  const std::string text = Write("text.sf2", {'h', 'e', 'l', 'l', 'o', '\n'});
  const std::string wave = Write("wave.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  const std::string missing = (m_Dir / "none.sf2").string();
  for (const std::string& font : {missing, text, wave}) {
    for (bool heard : {false, true}) {
      hako::midi::UnloadSynthForTests();
      hako::audio::ResetForTests();
      if (heard) hako::audio::HearForTests();
      setenv("HAKO_SOUNDFONT", font.c_str(), 1);
      hako::env::ResetForTests();
      EXPECT_EQ(Open(song), 0u) << font << " heard " << heard;
    }
  }
  unsetenv("HAKO_SOUNDFONT");
  hako::env::ResetForTests();
  hako::midi::UnloadSynthForTests();
}

TEST_F(SequencerTest, StopAndCloseFadeOutOverAFewMillisecondsInsteadOfCutting) {
  ASSERT_TRUE(hako::audio::OpenDevice());  // another user keeps the device open after the close
  const mm::MCIDEVICEID id = Open(Write("tune.mid", hako::standin::MakeStandinTune(3, 4)));
  ASSERT_NE(id, 0u);
  for (mm::UINT message : {mm::MCI_STOP, mm::MCI_CLOSE}) {
    ASSERT_EQ(Send(id, mm::MCI_PLAY, 0), 0u);
    std::vector<std::int16_t> last;
    for (int i = 0; i < 30; ++i) last = Mix(441);
    int steepest = 0;  // the largest step between neighbouring samples of the music itself
    for (std::size_t i = 2; i < last.size(); ++i)
      steepest = std::max(steepest, std::abs(last[i] - last[i - 2]));
    ASSERT_GT(Energy(last, 0, 441), 441 * 50);
    ASSERT_EQ(Send(id, message, mm::MCI_WAIT), 0u);
    const auto after = Mix(441);
    EXPECT_LE(std::abs(after[0] - last[last.size() - 2]), steepest + 1) << message;  // no step to zero
    EXPECT_GT(Energy(after, 0, hako::midi::kFadeFrames / 2), 0) << message;
    for (std::size_t i = 2; i < 2 * hako::midi::kFadeFrames; ++i)
      EXPECT_LE(std::abs(after[i] - after[i - 2]), steepest + 1) << message << " at " << i;
    EXPECT_EQ(Energy(after, hako::midi::kFadeFrames, 441), 0) << message;
    EXPECT_EQ(Energy(Mix(4410), 0, 4410), 0) << message;
  }
  hako::audio::CloseDevice();
}

TEST_F(SequencerTest, TuneChangesReuseOneSynthesiserAndEveryTuneStartsClean) {
  // A tune that leaves its channel detuned, quiet, sustained and on another instrument, one that
  // leaves it as it found it, and the tune that follows each: it sets nothing itself.
  MidiTrack odd;
  odd.Program(0, 0, 80).Controller(0, 0, 7, 30).Controller(0, 0, 64, 127).PitchBend(0, 0, 12000);
  odd.NoteOn(0, 0, 64, 100).NoteOff(96, 0, 64).End(96);
  MidiTrack plain;
  plain.NoteOn(0, 0, 64, 100).NoteOff(96, 0, 64).End(96);
  MidiTrack follower;
  follower.NoteOn(0, 0, 67, 100).NoteOff(192, 0, 67).End(0);
  const std::string oddPath = Write("odd.mid", hako::standin::MakeSmf(0, 96, {odd}));
  const std::string plainPath = Write("plain.mid", hako::standin::MakeSmf(0, 96, {plain}));
  const std::string followerPath = Write("follower.mid", hako::standin::MakeSmf(0, 96, {follower}));
  const int loadsBefore = hako::midi::SynthLoads();

  // Each tune for 300 ms, then the follower for 500 ms, as a program changes tunes: close, open, play.
  auto change = [&](const std::string& first) {
    mm::MCIDEVICEID id = Open(first);
    EXPECT_NE(id, 0u);
    Send(id, mm::MCI_PLAY, 0);
    for (int i = 0; i < 30; ++i) Mix(441);
    EXPECT_EQ(mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0), 0u);
    id = Open(followerPath);
    EXPECT_NE(id, 0u);
    Send(id, mm::MCI_PLAY, 0);
    const auto heard = Mix(44100 / 2);
    EXPECT_EQ(mm::mciSendCommand(mm::MCI_ALL_DEVICE_ID, mm::MCI_CLOSE, mm::MCI_WAIT, 0), 0u);
    // What follows the fade of the first tune.
    return std::vector<std::int16_t>(heard.begin() + 2 * hako::midi::kFadeFrames, heard.end());
  };
  const auto afterPlain = change(plainPath);  // on a synthesiser fresh from its load
  const auto afterOdd = change(oddPath);
  const auto afterPlainAgain = change(plainPath);
  EXPECT_EQ(hako::midi::SynthLoads() - loadsBefore, 1);  // six songs, one load

  // The follower sounds the same whatever the tune before it left behind, but for traces of
  // reverb and chorus; a program, controller or bend kept would change it through and through.
  auto distance = [](const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    double signal = 0, difference = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      signal += double(b[i]) * b[i];
      difference += double(a[i] - b[i]) * (a[i] - b[i]);
    }
    return signal > 0 ? std::sqrt(difference / signal) : 1.0;
  };
  EXPECT_LT(distance(afterOdd, afterPlain), 0.05);
  EXPECT_LT(distance(afterPlainAgain, afterPlain), 0.05);
}

TEST_F(SequencerTest, PlayWithWaitEndsWithTheSongOnARealAudioThread) {
  // The SDL backend on its dummy audio driver: the mixer runs on SDL's own thread, in real time.
  setenv("HAKO_BACKEND", "sdl", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  hako::env::ResetForTests();
  hako::clock::ResetForTests();
  hako::audio::ResetForTests();
  MidiTrack track;
  track.Tempo(0, 500000).NoteOn(0, 0, 60, 100).NoteOff(48, 0, 60).End(0);  // 250 ms
  const mm::MCIDEVICEID id = Open(Write("short.mid", hako::standin::MakeSmf(0, 96, {track})));
  if (id == 0) GTEST_SKIP() << "no SDL dummy audio driver";
  for (int round = 0; round < 2; ++round) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Send(id, mm::MCI_PLAY, mm::MCI_WAIT), 0u);
    const auto waited = std::chrono::steady_clock::now() - start;
    // SDL's thread mixes a buffer of 1,024 frames (23 ms) ahead of its time, and its dummy driver
    // waits whole milliseconds for one: the song's end is mixed up to some 25 ms before 250 ms.
    EXPECT_GE(waited, std::chrono::milliseconds(220)) << round;
    EXPECT_LT(waited, std::chrono::seconds(3)) << round;  // the song's end, not its release tail
    EXPECT_EQ(Status(id, mm::MCI_STATUS_MODE), mm::MCI_MODE_STOP);
    EXPECT_EQ(Status(id, mm::MCI_STATUS_POSITION), 250u);
  }
  EXPECT_EQ(Send(id, mm::MCI_CLOSE, mm::MCI_WAIT), 0u);
}

}  // namespace
