// The three-letter name entry of the ranking: one frame at a time, letters offered by left and
// right, confirmed by button 1, with the back and end marks.
#include "qormgame/ranking_table.h"
#include "qormgame/ranking_tables.h"

int CRankingTable::EnterName() {
  if (insertRow < 0 || insertRow >= kRankingRows) return 0;
  DrawRow(insertRow, 32, 224, 0);
  if (input.left == 1 || input.up == 1) {
    --letter;
    if (letter == -1) letter = kLetterEnd;
    if (letter == kLetterTen) letter = kLetterNine;
  }
  if (input.right == 1 || input.down == 1) {
    ++letter;
    if (letter == kLetterTen) letter = kLetterBack;
    if (letter == kLetterEnd + 1) letter = kLetterA;
  }
  if (cursor == 3) {
    // After three letters only back and end are offered.
    if (letter == kLetterA) letter = kLetterBack;
    if (letter == kLetterNine) letter = kLetterEnd;
  }
  std::uint8_t* name = rows[insertRow].name;
  name[cursor] = static_cast<std::uint8_t>(letter);
  if (input.button1 != 1) return 1;
  if (letter == kLetterEnd) {
    name[cursor] = kLetterBlank;
    insertRow = kRankingRows;  // the entry is finished: no entry pending any more
    return 0;
  }
  if (letter == kLetterBack) {
    if (cursor > 0) {
      name[cursor] = kLetterBlank;
      --cursor;
    }
  } else {
    ++cursor;
  }
  if (cursor > 2) letter = kLetterEnd;
  return 1;
}
