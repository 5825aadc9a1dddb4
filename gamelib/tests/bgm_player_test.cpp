// The music player's three modes: CD tracks, MIDI files through the sequencer, the PCM stream.
#include "gamelib/bgm_player.h"

#include "gamelib/tests/sound_fixture.h"
#include "standin/midi_writer.h"

namespace {

class BgmPlayerTest : public SoundFixture {};

TEST_F(BgmPlayerTest, TunesOutsideOneToThirtyTwoAreRefusedInEveryMode) {
  Write("bgm/format.wav", ConstantTune(8000, 100, 0x80));
  hako::mci::SetCdTracksForTests(40);
  CBgmPlayer bgm(nullptr);
  for (int mode : {BGM_CDAUDIO, BGM_MIDI, BGM_STREAM}) {
    bgm.SetMode(mode);
    EXPECT_EQ(bgm.Play(0, -1), 0) << mode;
    EXPECT_EQ(bgm.Play(33, -1), 0) << mode;
    EXPECT_EQ(bgm.Play(-4, -1), 0) << mode;
  }
  // Tune 32 is not in the stream's table.
  EXPECT_EQ(bgm.Play(32, -1), 0);
  EXPECT_EQ(bgm.Play(31, -1), 1);  // every tune holds the format image until loaded
  bgm.Release();
}

TEST_F(BgmPlayerTest, CdModePlaysTrackToTheNextTrackAndFailsWithoutADrive) {
  CBgmPlayer bgm(nullptr);
  EXPECT_EQ(bgm.Mode(), BGM_CDAUDIO);
  EXPECT_EQ(bgm.Play(5, -1), 0);  // no drive
  hako::mci::SetCdTracksForTests(12);
  hako::mci::ClearLog();
  EXPECT_EQ(bgm.Play(5, -1), 1);
  const std::vector<std::string> expected = {"open cdaudio", "set time format 10",
                                             "play from 5:0:0:0 to 6:0:0:0"};
  EXPECT_EQ(hako::mci::Log(), expected);
  EXPECT_EQ(bgm.Play(12, -1), 1);  // the last track plays to the disc's end
  EXPECT_EQ(bgm.Stop(), 1);
  bgm.Release();
}

TEST_F(BgmPlayerTest, MidiModeOpensTheTunesFileAsASequencerElement) {
  Write("midi/vn2bgm12.mid", hako::standin::MakeStandinTune(12, 2));
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_MIDI);
  hako::mci::ClearLog();
  EXPECT_EQ(bgm.Play(12, -1), 1);
  ASSERT_FALSE(hako::mci::Log().empty());
  EXPECT_EQ(hako::mci::Log()[0], "open sequencer midi\\vn2bgm12.mid");
  hako::debug::Clear();
  EXPECT_EQ(bgm.Play(13, -1), 0);
  EXPECT_EQ(hako::debug::Captured(), "midi\\vn2bgm13.midcan'topen\n");
  EXPECT_EQ(bgm.Stop(), 0);  // the failed Play closed every device
  bgm.Release();
}

TEST_F(BgmPlayerTest, SwitchingToMidiStopsThePcmStream) {
  Write("bgm/format.wav", ConstantTune(8000, 100, 0x80));
  Write("bgm/t3.wav", ConstantTune(8000, 20000, 0xA0));
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_STREAM);
  ASSERT_EQ(bgm.LoadStreamTune(3, "bgm\\t3.wav"), 1);
  ASSERT_EQ(bgm.Play(3, -1), 1);
  hako::clock::Advance(100);
  ds::DWORD status = 0;
  g_StreamState.buffer->GetStatus(&status);
  EXPECT_NE(status & ds::DSBSTATUS_PLAYING, 0u);
  bgm.SetMode(BGM_MIDI);
  g_StreamState.buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  bgm.Release();
}

TEST_F(BgmPlayerTest, MissingFormatFileLeavesTheStreamSilent) {
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_STREAM);
  EXPECT_EQ(bgm.Play(3, -1), 0);
  EXPECT_EQ(g_StreamState.thread, nullptr);
  bgm.Release();
}

TEST_F(BgmPlayerTest, EveryTuneHoldsTheFormatImageEvenWhenTheStreamCannotStart) {
  // A format whose average byte rate is 0 gives no stream buffer; the tunes still load.
  Write("bgm/format.wav", ConstantTune(0, 100, 0x80));
  CBgmPlayer bgm(nullptr);
  bgm.SetMode(BGM_STREAM);
  for (int tune : {0, 17, 31}) EXPECT_EQ(StreamTuneTable[tune].Size(), 100u + 58u) << tune;
  EXPECT_EQ(bgm.Play(3, -1), 0);
  bgm.Release();
}

}  // namespace
