// The CD-audio player through the platform's MCI: no drive, a drive with ten tracks, track numbers
// taken modulo 256, and the device closed by Close or by the player's end.
#include "gamelib/cd_audio_player.h"

#include <string>
#include <vector>

#include "qormgame/tests/qormgame_fixture.h"

namespace qormgame_test {
namespace {

using Log = std::vector<std::string>;

class CdAudioPlayerTest : public QormTest {
 protected:
  // Installs a drive of `tracks` tracks and opens it by type: its device id, nothing in the log.
  static mm::MCIDEVICEID OpenOther(int tracks) {
    hako::mci::SetCdTracksForTests(tracks);
    mm::MCI_OPEN_PARMS other;
    other.lpstrDeviceType = "cdaudio";
    EXPECT_EQ(mm::mciSendCommand(0, mm::MCI_OPEN, mm::MCI_OPEN_TYPE, reinterpret_cast<mm::DWORD_PTR>(&other)),
              0u);
    hako::mci::ClearLog();
    return other.wDeviceID;
  }
  static std::string CloseLine(mm::MCIDEVICEID id) { return "close " + std::to_string(id); }
};

TEST_F(CdAudioPlayerTest, WithoutADriveOpenFailsAndNothingPlays) {
  CCdAudioPlayer player;
  EXPECT_EQ(player.Open(), 0);
  EXPECT_EQ(player.PlayTrack(2), 0);
  EXPECT_EQ(player.Stop(), 0);
  EXPECT_EQ(player.Close(), 0);
  EXPECT_EQ(hako::mci::Log(), Log{});
}

TEST_F(CdAudioPlayerTest, OpenClosesEveryDeviceAndPlaysOneTrackAtATime) {
  // A device left open by someone else is closed first.
  const mm::MCIDEVICEID other = OpenOther(10);
  {
    CCdAudioPlayer player;
    ASSERT_EQ(player.Open(), 1);
    EXPECT_EQ(player.PlayTrack(3), 1);
    EXPECT_EQ(player.PlayTrack(256 + 9), 1);  // modulo 256: track 9 to 10
    EXPECT_EQ(player.PlayTrack(10), 1);       // the last track plays to the disc's end
    EXPECT_EQ(player.PlayTrack(11), 0);       // no such track
    EXPECT_EQ(player.PlayTrack(255), 0);      // to track 256, that is 0
    EXPECT_EQ(player.Stop(), 1);
    // Opening again closes the drive and opens it afresh.
    ASSERT_EQ(player.Open(), 1);
    EXPECT_EQ(player.PlayTrack(1), 1);
  }  // the player's end stops and closes the drive
  const Log expected = {CloseLine(other),
                        "open cdaudio",
                        "set time format 10",
                        "play from 3:0:0:0 to 4:0:0:0",
                        "play from 9:0:0:0 to 10:0:0:0",
                        "play from 10:0:0:0 to 11:0:0:0",
                        "stop",
                        CloseLine(other + 1),
                        "open cdaudio",
                        "set time format 10",
                        "play from 1:0:0:0 to 2:0:0:0",
                        "stop",
                        CloseLine(other + 2)};
  EXPECT_EQ(hako::mci::Log(), expected);
  EXPECT_EQ(mm::mciSendCommand(other + 2, mm::MCI_STOP, mm::MCI_WAIT, 0), mm::MCIERR_INVALID_DEVICE_ID);
}

TEST_F(CdAudioPlayerTest, CloseStopsAndClosesOnce) {
  const mm::MCIDEVICEID other = OpenOther(4);
  CCdAudioPlayer player;
  ASSERT_EQ(player.Open(), 1);
  EXPECT_EQ(player.PlayTrack(4), 1);
  EXPECT_EQ(player.Close(), 1);
  EXPECT_EQ(player.Close(), 0);
  EXPECT_EQ(player.PlayTrack(1), 0);
  const Log expected = {
      CloseLine(other), "open cdaudio",      "set time format 10", "play from 4:0:0:0 to 5:0:0:0",
      "stop",           CloseLine(other + 1)};
  EXPECT_EQ(hako::mci::Log(), expected);
}

}  // namespace
}  // namespace qormgame_test
