// After a game: the rank the score reached in the mode's table, and name entry on a grid of 48
// cells; the end cell stores the score and name, a new rank 1 also the play time.
#include <string>

#include "pelune/form_main.h"
#include "pelune/ranking.h"
#include "pelune/score_table.h"
#include "pelune/screen_tables.h"

namespace {

// The 48 grid cells are codes 11..58, laid out as 3 rows of 16; codes up to kBlankCode are
// characters, and 57 and 58 are the back and end cells.
constexpr int kFirstCode = 11, kBackCode = 57, kEndCode = 58;
// Name slots are registers 185..189, and their markers are 195..199.
constexpr int kSlot = 185, kMarker = 195, kCursor = 180, kFrame = 100;

void FrameOnCursor(TFormMain& f) {
  TDDDDSprReg* cell = f.Reg(kGlyphShape + f.NameCursor);
  f.Reg(kFrame)->X = cell->X - 4;
  f.Reg(kFrame)->Y = cell->Y - 4;
}

void CursorOnMarker(TFormMain& f, int slot) {
  f.Reg(kCursor)->X = f.Reg(kMarker + slot)->X;
  f.Reg(kCursor)->Y = f.Reg(kMarker + slot)->Y;
}

// Back one slot; the character there stays until overwritten.
void BackOneSlot(TFormMain& f) {
  ++f.InputLatch;
  // At length 0 the cursor stays put, so backing off an empty name does nothing.
  if (NameLength >= 1) {
    CursorOnMarker(f, NameLength - 1);
    --NameLength;
  }
}

void StoreEntry(TFormMain& f) {
  int codes[5];
  // Each slot's glyph code is its shape minus kGlyphShape; a slot that was never filled keeps the
  // blank code set when the screen was built.
  for (int k = 0; k < 5; ++k) codes[k] = f.Reg(kSlot + k)->IShape - kGlyphShape;
  const int table = f.Mode & 1;
  InsertRank(table, FoundRank, f.Work[65], MakeNameNumber(codes));
  if (FoundRank == 1) {
    std::string time;
    // The play time becomes text such as "12.34.56": each digit register's shape minus
    // kNameDigitShape gives its digit, and each -1 adds a dot.
    for (int r : {80, 81, -1, 83, 84, -1, 86, 87})
      time += r < 0 ? '.' : static_cast<char>('0' + (f.Reg(r)->IShape - kNameDigitShape));
    (table == 0 ? f.TimeMode0 : f.TimeMode1) = time;
  }
}

}  // namespace

void TFormMain::NameEntryFrame() {
  if (State == 270) {
    for (int i = 1; i < 400; ++i) {
      TDDDDSprReg* r = Reg(i);
      r->Hide();
      r->IShape = i;
      r->Frame = 0;
      r->Z = 0;
    }
    FoundRank = FindRank(Mode & 1, Work[65]);
    // A FindRank result below 1 means the score ranked nowhere, so the game returns to the title
    // without name entry.
    State = FoundRank >= 1 ? 280 : 40;
    return;
  }
  if (State == 280) {
    Sheet->LoadFromArchive("graphic.qda", "ranking.bmp");
    DefineRankingShapes(*this);
    for (const ShapeRect& s : kNameEntryShapes) SetShape(s.id, s.left, s.top, s.right, s.bottom);
    // The digit shapes are 15 pixels wide at a 16-pixel pitch: digit 0 spans x 401..416 and digit
    // 9 spans x 545..560.
    for (int d = 0; d < 10; ++d) SetShape(kNameDigitShape + d, 401 + 16 * d, 20, 416 + 16 * d, 38);

    auto place = [this](int i, int x, int y) {
      Reg(i)->X = x;
      Reg(i)->Y = y;
      Reg(i)->Show();
    };
    place(1, 25, 10);
    place(2, 300, 10);
    ShowScores();
    place(200, 320 - Reg(200)->GetWidth() / 2, 200);
    // The rank label is register 39 + rank; for example, rank 1 shows register 40 inside panel
    // 200.
    TDDDDSprReg* label = Reg(39 + FoundRank);
    place(39 + FoundRank, Reg(200)->X + 16, Reg(200)->Y + 6);

    ShowPlayTime(Work[0]);
    for (int i = 80, x = 536; i <= 87; ++i) {
      place(i, x, 458);
      x += Reg(i)->GetWidth();
    }

    place(160, 320 - Reg(160)->GetWidth() / 2, 250);
    const int x0 = Reg(160)->X + 6, y0 = Reg(160)->Y + 6;
    for (int c = kFirstCode; c <= kEndCode; ++c) {
      // For example, code 27 gives column 0, row 1, so it sits at (x0 + 1, y0 + 35), and code 12
      // sits at (x0 + 25, y0 + 1).
      int col = (c - kFirstCode) % 16, row = (c - kFirstCode) / 16;
      int x = x0 + 25 * col + (row >= 1 ? 1 : 0);
      int y = y0 + 35 * row + (row == 0 && col >= 1 ? 1 : 0);
      place(kGlyphShape + c, x, y);
    }

    for (int j = 0; j < 9; ++j) {
      TDDDDSprReg* digit = Reg(161 + j);
      // Reading from 28 down to 20 puts the highest score digit first, left to right; hidden
      // leading digits stay hidden.
      const TDDDDSprReg* from = Reg(28 - j);
      digit->IShape = from->IShape + 133;
      digit->X = label->X + label->GetWidth() + 30 + 24 * j;
      digit->Y = label->Y;
      digit->Visible = from->Visible;
    }
    for (int k = 0; k < 5; ++k) {
      Reg(kSlot + k)->IShape = kGlyphShape + kBlankCode;
      place(kSlot + k, Reg(169)->X + 24 + 30 + 25 * k, Reg(169)->Y - 1);
      Reg(kMarker + k)->IShape = 181;
      place(kMarker + k, Reg(kSlot + k)->X - 2, Reg(kSlot + k)->Y);
    }
    TDDDDSprReg* cursor = Reg(kCursor);
    cursor->IShape = 180;
    cursor->FrameMin = 0;
    cursor->FrameMax = 1;
    cursor->Show();
    CursorOnMarker(*this, 0);

    NameCursor = kFirstCode;
    Reg(kFrame)->Show();
    FrameOnCursor(*this);
    State = 290;
    // Starting above 10000 means a press held over from the previous screen can neither write a
    // character (see 796) nor go back (see 791); InputFrame drops the latch to 0 once all inputs
    // are released.
    InputLatch = 10001;
    NameLength = 0;
    return;
  }
  // The cursor animates only when the frame counter is a multiple of 25.
  if (State == 290 && Work[67] % 25 == 0) Reg(kCursor)->Animate();
}

void TFormMain::NameEntryKeys() {
  // Moves repeat after 20 frames, then every 6.
  auto repeat = [this] {
    ++InputLatch;
    // A held direction acts at latch 1, then at 24, 30, 36 and so on; all four directions share
    // the latch.
    return InputLatch == 1 || (InputLatch > 20 && InputLatch % 6 == 0);
  };
  if (AxisX() >= 1 && repeat()) {
    ++NameCursor;
    // These wrap the end of each row to its start, for example 26 + 1 = 27 becomes 11.
    if (NameCursor == 27 || NameCursor == 43 || NameCursor == 59) NameCursor -= 16;
  }
  if (AxisX() <= -1 && repeat()) {
    --NameCursor;
    if (NameCursor == 10 || NameCursor == 26 || NameCursor == 42) NameCursor += 16;
  }
  if (AxisY() <= -1 && repeat()) {
    NameCursor -= 16;
    // Up from the top row wraps to the same column of the bottom row: 11 - 16 = -5, plus 48, gives
    // 43.
    if (NameCursor < kFirstCode) NameCursor += 48;
  }
  if (AxisY() >= 1 && repeat()) {
    NameCursor += 16;
    if (NameCursor > kEndCode) NameCursor -= 48;
  }
  FrameOnCursor(*this);

  if (Pressed(1)) {
    // While button 1 is held, button 0 is ignored.
    if (InputLatch == 0) BackOneSlot(*this);
    return;
  }
  if (!Pressed(0)) return;
  if (NameCursor <= kBlankCode) {
    // Adding 10000 limits a press to one character, until everything is released.
    if (InputLatch >= 10000) return;
    InputLatch += 10000;
    Reg(kSlot + NameLength)->IShape = kGlyphShape + NameCursor;
    // The fifth character moves the cell cursor to the end cell, and NameLength stays 4, so a
    // later press rewrites the last slot.
    if (NameLength < 4) {
      CursorOnMarker(*this, NameLength + 1);
      ++NameLength;
    } else {
      NameCursor = kEndCode;
      FrameOnCursor(*this);
    }
  } else if (NameCursor == kBackCode) {
    if (InputLatch == 0) BackOneSlot(*this);
  } else if (++InputLatch == 3) {
    StoreEntry(*this);
    State = 40;
  }
}
