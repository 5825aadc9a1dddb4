// The ranking screen: one of the two score tables with rank labels, scores and names in the
// glyphs of the ranking sheet; any direction or button 0 switches the table, button 1 leaves.
#include "pelune/ranking.h"

#include "pelune/form_main.h"
#include "pelune/score_table.h"
#include "pelune/screen_tables.h"

namespace {

// kPowers[i] is 10^i; 10^9 is the largest power an int32 holds.
constexpr std::int32_t kPowers[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

void ShowTable(TFormMain& f, int table) {
  TDDDDSprReg* title = f.Reg(table == 0 ? 5 : 6);
  f.Reg(8)->X = title->X - 3;
  f.Reg(8)->Y = title->Y - 3;
  f.Reg(8)->Show();
  for (int k = 0; k < kRanks; ++k) {
    const TScoreRecord& rec = ScoreTables[table][k];
    for (int j = 1; j <= 9; ++j) {
      TDDDDSprReg* r = f.Reg(200 + 10 * k + j);
      r->Hide();
      // Digit j stands for the place 10^(9-j). Digits 1..7 show only once the score reaches their
      // place, the tens once it passes 9 and the units once it passes 0, so leading zeros are
      // hidden and a score of 0 shows no digit. For 1234, digits 1..5 stay hidden and digit 6
      // shows (1234 % 10000) / 1000 = 1.
      bool shown = j <= 7 ? rec.Score >= kPowers[9 - j] : j == 8 ? rec.Score > 9 : rec.Score > 0;
      if (!shown) continue;
      r->Show();
      r->IShape = kDigitGlyph + (rec.Score % kPowers[10 - j]) / kPowers[9 - j];
    }
    int codes[5];
    // Each decoded code picks a glyph shape of kGlyphShape + code.
    DecodeNameNumber(rec.Name, codes);
    for (int m = 1; m <= 5; ++m) {
      TDDDDSprReg* r = f.Reg(300 + 10 * k + m);
      r->IShape = kGlyphShape + codes[m - 1];
      r->Show();
    }
  }
}

}  // namespace

void DefineRankingShapes(TFormMain& f) {
  for (const ShapeRect& s : kRankingShapes) f.SetShape(s.id, s.left, s.top, s.right, s.bottom);
  for (int k = 0; k < 5; ++k) {
    // Rank labels form two columns of five, 32 pixels apart: labels 1..5 on the left, 6..10 on the
    // right.
    f.SetShape(kRankLabelShape + k, 408, 275 + 32 * k, 458, 306 + 32 * k);
    f.SetShape(kRankLabelShape + 5 + k, 459, 275 + 32 * k, 509, 306 + 32 * k);
  }
  for (int c = 11; c <= 58; ++c) {
    // Sixteen glyphs to a row on a 25 by 35 grid: code 11 is at column 0 of row 0, and code 58 at
    // column 15 of row 2, left edge 376, top 71.
    int col = (c - 11) % 16, row = (c - 11) / 16;
    f.SetShape(kGlyphShape + c, 1 + 25 * col, 1 + 35 * row, 25 + 25 * col, 35 + 35 * row);
  }
}

void TFormMain::RankingFrame() {
  switch (State) {
    case 160: {
      // While this fails, State stays 160, so the next call tries again.
      if (!EnterCheckerScreen("ranking.bmp", kRankingChipX, kRankingChipY, kRankingChipW, kRankingChipH))
        return;
      DefineRankingShapes(*this);
      Reg(5)->X = 150;
      Reg(5)->Y = 10;
      Reg(6)->X = 400;
      Reg(6)->Y = 10;
      Reg(5)->Show();
      Reg(6)->Show();
      // Cells are as wide as the glyph of code 11.
      const TDDDDSprite::Shape* glyph = Sprites->GetShape(kGlyphShape + 11);
      const int glyphWidth = glyph->Rect.right - glyph->Rect.left;
      for (int k = 0; k < kRanks; ++k) {
        TDDDDSprReg* label = Reg(40 + k);
        label->X = 100;
        label->Y = 60 + 40 * k;
        label->Show();
        int x = label->X + label->GetWidth() + 30;
        for (int j = 1; j <= 9; ++j, x += glyphWidth) {
          Reg(200 + 10 * k + j)->X = x;
          Reg(200 + 10 * k + j)->Y = label->Y;
        }
        x += 30;  // after the last digit: its width and 30 pixels
        for (int m = 1; m <= 5; ++m, x += glyphWidth) {
          Reg(300 + 10 * k + m)->X = x;
          Reg(300 + 10 * k + m)->Y = label->Y;
        }
      }
      // The first table shown is the one of the current mode.
      State = (Mode & 1) ? 170 : 165;
      return;
    }
    case 165:
    case 170:
      ShowTable(*this, State == 165 ? 0 : 1);
      // Each table is drawn once, and 168 and 173 then wait for RankingKeys.
      State = State == 165 ? 168 : 173;
      return;
  }
}

void TFormMain::RankingKeys() {
  // A nonzero InputLatch blocks every key; a switch raises it so one press switches the table only
  // once.
  if (InputLatch != 0) return;
  if (State == 168 || State == 173) {
    if (Pressed(0) || AxisX() != 0 || AxisY() != 0) {
      State = State == 168 ? 170 : 165;
      ++InputLatch;
    }
  }
  // Button 1 leaves from any ranking state, even during setup.
  if (Pressed(1)) State = 40;
}
