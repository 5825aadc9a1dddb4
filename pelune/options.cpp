// The options screen: mode, volume, control, hit marks and background, with a cursor bar over six
// rows; left, right or button 0 change the row's value.
#include "pelune/form_main.h"
#include "pelune/score_table.h"
#include "pelune/screen_tables.h"

namespace {

int RowY(int state) {
  for (const OptionRow& row : kOptionRows)
    if (row.state == state) return row.y;
  // A state that is not listed falls back to the first row's y.
  return kOptionRows[0].y;
}

// The bar's right edge is 431 + Volume / 25: 431 at full volume (0) and 231, the left edge, at
// -5000.
void SizeVolumeBar(TFormMain& f) { f.SetShape(kVolumeBar, 231, 22, 431 + f.Volume / 25, 42); }

}  // namespace

void TFormMain::OptionFrame() {
  if (State == 130) {
    // While the latch is set this returns with State still 130, so the screen is rebuilt each
    // frame until inputs are released.
    if (!EnterCheckerScreen("option.bmp", kOptionChipX, kOptionChipY, kOptionChipW, kOptionChipH)) return;

    for (const PlacedShape& s : kOptionShapes) {
      SetShape(s.id, s.left, s.top, s.right, s.bottom);
      Reg(s.id)->X = s.x;
      Reg(s.id)->Y = s.y;
      Reg(s.id)->Z = 1;
      Reg(s.id)->Show();
    }
    Reg(4)->Z = 0;
    Reg(90)->X = 320 - Reg(90)->GetWidth() / 2;
    SizeVolumeBar(*this);
    Reg(kVolumeBar)->X = kVolumeBarX;
    Reg(kVolumeBar)->Y = kVolumeBarY;
    Reg(kVolumeBar)->Z = 1;
    Reg(kVolumeBar)->Show();
    Reg(11)->Visible = (Mode & 1) == 0;
    Reg(12)->Visible = (Mode & 1) != 0;
    Reg(31)->Visible = Ctrl == 1;
    Reg(32)->Visible = Ctrl == 2;
    Reg(51)->Visible = ScrollBG == 1;
    Reg(52)->Visible = ScrollBG == 0;
    // Without device 2, control is forced to 1 even if it was set to 2.
    if (!DDIDEX1->DeviceExists(2)) {
      Reg(32)->Hide();
      Reg(31)->Show();
      Ctrl = 1;
    }
    if (Vse2Present == 1) {
      LoadWave(Wave1, "vse2.qda", "option.wav", 0);
      PlayChannel(0, true);
    }
    State = 140;
  }
  if (State >= 140) {
    // Refreshed every frame because button 18 in InputFrame can also flip ShowHitMark.
    Reg(41)->Visible = ShowHitMark == 1;
    Reg(42)->Visible = ShowHitMark == 0;
  }
}

void TFormMain::OptionKeys() {
  // Keys are ignored during the build frame of state 130.
  if (State < 140) return;
  const bool up = AxisY() <= -1, down = AxisY() >= 1, right = AxisX() >= 1, left = AxisX() <= -1;
  const bool change = Pressed(0) || AxisX() != 0;
  // The cursor bar goes to x 40, 6 pixels above the row, and the latch rises so a held direction
  // moves only once.
  auto moveTo = [this](int state) {
    Reg(4)->X = 40;
    Reg(4)->Y = RowY(state) - 6;
    State = state;
    ++InputLatch;
  };
  // Up, down or change of the cursor's row; only one row acts in a frame.
  auto row = [&](int state, int upTo, int downTo, auto&& onChange) {
    // Returning true for the matching state, even with no input, ends the || chain below, so a row
    // moved to by moveTo does not also act in the same frame.
    if (State != state) return false;
    if (up)
      moveTo(upTo);
    else if (down)
      moveTo(downTo);
    else if (change)
      onChange();
    return true;
  };

  if (State == 145) {
    // Moves only while the latch is 0 or a multiple of 10; the volume repeats every 12 frames.
    if (InputLatch == 0 || InputLatch % 10 == 0) {
      if (up) {
        moveTo(140);
        return;
      }
      if (down) {
        moveTo(150);
        return;
      }
    }
    bool changed = false;
    if (right || Pressed(0)) {
      ++InputLatch;
      // Volume steps by 500 between -5000 and 0, at latch 1 and then every 12th frame; holding
      // both directions raises the latch twice per frame.
      if ((InputLatch == 1 || InputLatch % 12 == 0) && Volume < 0) {
        Volume += 500;
        changed = true;
      }
    }
    if (left || Pressed(1)) {
      ++InputLatch;
      if ((InputLatch == 1 || InputLatch % 12 == 0) && Volume > -5000) {
        Volume -= 500;
        changed = true;
      }
    }
    if (changed) {
      // The change reaches the music on channel 0 at once.
      Channel(0)->SetVolume(Volume);
      SizeVolumeBar(*this);
    }
    return;
  }

  // Every other row acts only after all inputs have been released.
  if (InputLatch != 0) return;
  row(140, 155, 145,
      [this] {
        // Mode is incremented with wrapping arithmetic; the code only reads its low bit.
        Mode = static_cast<std::int32_t>(static_cast<std::uint32_t>(Mode) + 1u);
        Reg(11)->Visible = (Mode & 1) == 0;
        Reg(12)->Visible = (Mode & 1) != 0;
        ++InputLatch;
        // The coin sound comes from vse2.qda only when Mode is odd and that archive is present.
        LoadWave(Wave2, (Mode & 1) && Vse2Present == 1 ? "vse2.qda" : "vse.qda", "coin.wav", 1);
        Channel(1)->Stop();
        PlayChannel(1, false);
      }) ||
      row(150, 145, 151,
          [this] {
            if (!DDIDEX1->DeviceExists(2)) return;
            Ctrl = Ctrl == 1 ? 2 : 1;
            Reg(31)->Visible = Ctrl == 1;
            Reg(32)->Visible = Ctrl == 2;
            ++InputLatch;
          }) ||
      row(151, 150, 152,
          [this] {
            ShowHitMark = ShowHitMark == 1 ? 0 : 1;
            Reg(41)->Visible = ShowHitMark == 1;
            Reg(42)->Visible = ShowHitMark == 0;
            ++InputLatch;
          }) ||
      row(152, 151, 155,
          [this] {
            ScrollBG = ScrollBG == 1 ? 0 : 1;
            Reg(51)->Visible = ScrollBG == 1;
            Reg(52)->Visible = ScrollBG == 0;
            ++InputLatch;
          }) ||
      row(155, 152, 140, [this] {
        // Leaving needs button 0; a horizontal push on this row does nothing.
        if (!Pressed(0)) return;
        DDDD1->BackColor = static_cast<std::int32_t>(SheetColour(0, 0, 0));
        // Work[66] takes the rank-1 score of the selected mode's table.
        Work[66] = ScoreTables[Mode & 1][0].Score;
        State = 40;
        // The press that left must be released before the title takes button 0 again.
        ++InputLatch;
      });
}
