// The title's hand-over of a finished game and its name entry: the players' places, the hidden
// block saved after every game, the entry of up to two names at once and the combined table's roll.
#include <cstring>

#include "gamelib/bgm_player.h"
#include "gamelib/input_device.h"
#include "vntr2/ranking.h"
#include "vntr2/title_helpers.h"
#include "vntr2/title_scene.h"
#include "vntr2/title_tables.h"
#include "vntr2/vntr2.h"

using title::Fade;
using title::Pressed;
using title::PressedEither;

namespace {

// Two players who share a place: the lower score moves one place down, player 2 on a tie; a place
// beyond the last is no place.
void SeparateTie(int* rank, const int* score) {
  // Only a shared place that exists is split; different places, or no place at all, are left as
  // they are.
  if (rank[0] != rank[1] || rank[0] == -1) return;
  // Player 2 is the lower one unless player 1's score is strictly lower. Example: both at place 2
  // with 500 points gives lower = 1, so player 2 moves to place 3.
  const int lower = score[1] <= score[0] ? 1 : 0;
  rank[lower] += 1;
  // A place pushed past the table's last entry becomes -1, which everywhere below means "no
  // entry".
  if (rank[lower] >= RANKING_ENTRIES) rank[lower] = -1;
}

}  // namespace

// Stores both players' results, finds each place in the player's own character table (0..3) and in
// the combined table 4, then saves. It ends on the intro or sets up name entry, and always returns
// 1.
int CTitleScene::EnterRanking(int score1, int character1, int type1, int score2, int character2, int type2,
                              int difficulty) {
  EntryScore[0] = score1;
  EntryCharacter[0] = character1;
  EntryType[0] = type1;
  EntryScore[1] = score2;
  EntryCharacter[1] = character2;
  EntryType[1] = type2;
  Fade(GetScreen(), 0, 0, 0, 0);
  for (int p = 0; p < 2; ++p) {
    // A character outside 0..3 has no table of its own, so it gets no place there; its combined
    // place is still looked up.
    const bool character = EntryCharacter[p] >= 0 && EntryCharacter[p] <= 3;
    EntryRank[p] = character ? Ranking.FindRank(EntryCharacter[p], EntryScore[p]) : -1;
    EntryTotalRank[p] = Ranking.FindRank(4, EntryScore[p]);
  }
  // Only players in the same character table can collide there, while the combined table is shared
  // by both.
  if (EntryCharacter[0] == EntryCharacter[1]) SeparateTie(EntryRank, EntryScore);
  SeparateTie(EntryTotalRank, EntryScore);

  // The hidden block is written on every call, even when neither player places.
  Ranking.Hidden.CreditStock = g_CreditStock;
  Ranking.Hidden.ExtraUnlock = g_ExtraUnlock;
  Ranking.SaveScore();

  // Name entry needs a place in a character table; a place in the combined table alone goes
  // straight back to the intro.
  if (EntryRank[0] == -1 && EntryRank[1] == -1) {
    TitlePhase = TITLE_INTRO;
    return 1;
  }
  TitlePhase = TITLE_NAMEENTRY;
  EntryStep = 1;
  LetterCursor[0] = 0;
  // Player 1's letter cursor starts on the first letter and player 2's on the last column of the
  // first row.
  LetterCursor[1] = LETTER_COLUMNS - 1;
  for (int p = 0; p < 2; ++p) {
    NamePos[p] = 0;
    EntryDone[p] = 0;
    // Both names start from the blank name, and the record's last byte carries the difficulty's
    // low byte.
    std::memcpy(EntryName[p], kBlankName, NAME_LETTERS + 1);
    EntryName[p][RANKING_NAME_BYTES - 1] = static_cast<char>(difficulty & 0xFF);
  }
  if (QormDD* screen = GetScreen()) screen->LoadSlotFile(kTitleFramesFile, TITLE_SLOT_FRAMES, 0, 1, 0, 0);
  if (g_pBgm) {
    // The first-place tune plays, with no follow-on, when either player took place 0; otherwise
    // the name-entry tune plays and then its next tune.
    if (EntryRank[0] != 0 && EntryRank[1] != 0)
      g_pBgm->Play(TUNE_NAMEENTRY, TUNE_NAMEENTRY_NEXT);
    else
      g_pBgm->Play(TUNE_FIRST_PLACE, -1);
  }
  return 1;
}

namespace {

// The place of player p's finished entry, found in the table as it is now: the other player may
// have inserted an entry since the places were first computed. An equal score ranks below the
// entries already there, except that player 1 stays above player 2's equal score.
int PlaceNow(const CTitleScene& scene, int p) {
  const int table = scene.EntryCharacter[p];
  if (table < 0 || table > 3) return -1;
  int place = scene.Ranking.FindRank(table, scene.EntryScore[p]);
  const int other = 1 - p;
  // FindRank puts an equal score below the entries already there. If player 2 has already inserted
  // the same score in the same table, player 1 moves up one place. Example: player 2 is in at
  // place 3 with 1000 and player 1's 1000 is found at 4, so player 1 goes in at 3, above player 2.
  if (p == 0 && place > 0 && scene.EntryDone[other] != 0 && scene.EntryCharacter[other] == table &&
      scene.EntryScore[other] == scene.EntryScore[p])
    place -= 1;
  return place;
}

}  // namespace

// Step 1 draws the letter grid and both entry panels and takes both players' input on every frame.
// Step 2 rolls the combined table upward. Returns 0 only when the roll ends.
int CTitleScene::NameEntry() {
  SetFillColor(FILL_NAMEENTRY);
  DrawSparkles();

  if (EntryStep == 1) {
    // The counter toggles between 0 and 1, choosing one of two cursor cells so that both cursors
    // blink.
    PhaseCounter = (PhaseCounter + 1) & 1;
    const int blink = PhaseCounter;
    PutCell(GRID_FRAME_X, GRID_TOP_Y, CELL_GRID_TOP, TARGET_BACKBUFFER, 1);
    for (int y : GRID_MIDDLE_Y) PutCell(GRID_FRAME_X, y, CELL_GRID_MIDDLE, TARGET_BACKBUFFER, 1);
    PutCell(GRID_FRAME_X, GRID_BOTTOM_Y, CELL_GRID_BOTTOM, TARGET_BACKBUFFER, 1);
    for (int r = 0; r < LETTER_ROWS; ++r)
      for (int k = 0; k < LETTER_COLUMNS; ++k)
        PutCell(GRID_LETTER_X + GRID_STEP_X * k, GRID_LETTER_Y + GRID_STEP_Y * r,
                CELL_TEXT + kNameLetters[LETTER_COLUMNS * r + k], TARGET_BACKBUFFER, 1);

    for (int p = 0; p < 2; ++p) {
      // This skips a player who never placed, or whose finished panel has run its course.
      if (EntryRank[p] == -1) continue;
      const int y0 = ENTRY_PANEL_TOP + ENTRY_PANEL_STEP * p;
      // Once the entry is in, EntryDone counts up from 1, so the panel is drawn on even counts
      // only and blinks; while entering it stays at 0 and is drawn steadily.
      if (EntryDone[p] % 2 == 0) {
        PutCell(ENTRY_PANEL_LEFT_X, y0, CELL_PANEL_LEFT, TARGET_BACKBUFFER, 1);
        PutCell(ENTRY_PANEL_RIGHT_X, y0, CELL_PANEL_RIGHT, TARGET_BACKBUFFER, 1);
        DrawNumber(EntryScore[p], ENTRY_SCORE_RIGHT, y0 + ENTRY_SCORE_DY, DIGIT_STEP);
        DrawName(ENTRY_NAME_X, y0 + ENTRY_NAME_DY, EntryName[p], NAME_LETTERS);
        if (EntryCharacter[p] >= 0 && EntryCharacter[p] <= 3)
          PutCell(ENTRY_ICON_X, y0 + ENTRY_ICON_DY, CELL_CHARACTER_ICON + EntryCharacter[p],
                  TARGET_BACKBUFFER, 1);
        PutCell(ENTRY_MARK_X, y0 + ENTRY_MARK_DY, EntryType[p] == 1 ? CELL_MARK_TYPE1 : CELL_MARK_OTHER,
                TARGET_BACKBUFFER, 0);
        PutCell(ENTRY_PLACE_X, y0 + ENTRY_PLACE_DY, CELL_PLACE_LABEL + EntryRank[p], TARGET_BACKBUFFER, 1);
        // Labels exist for combined places 1 to 9 only.
        if (EntryTotalRank[p] >= 0 && EntryTotalRank[p] < TOTAL_PLACE_LABELS)
          PutCell(ENTRY_TOTAL_PLACE_X, y0 + ENTRY_TOTAL_PLACE_DY, CELL_TOTAL_PLACE_LABEL + EntryTotalRank[p],
                  TARGET_BACKBUFFER, 1);
      }

      if (EntryDone[p] != 0) {
        // The entry is in: its panel blinks for 40 frames, then goes.
        EntryDone[p] += 1;
        if (EntryDone[p] > ENTRY_DONE_FRAMES) EntryRank[p] = -1;
        // This is checked again for each player with an entry, so the combined table is rebuilt
        // and the roll starts as soon as both panels are gone.
        if (EntryRank[0] == -1 && EntryRank[1] == -1) {
          Ranking.RebuildTotal();
          PhaseCounter = ROLL_START;
          EntryStep = 2;
        }
        continue;
      }

      int& cursor = LetterCursor[p];
      if (Pressed(HOLD_UP, p)) cursor -= LETTER_COLUMNS;
      if (Pressed(HOLD_DOWN, p)) cursor += LETTER_COLUMNS;
      if (Pressed(HOLD_LEFT, p)) {
        // Left from the first column wraps to the last column of the same row: LETTER_COLUMNS is
        // added first, then 1 is taken away.
        if (cursor % LETTER_COLUMNS == 0) cursor += LETTER_COLUMNS;
        cursor -= 1;
      }
      if (Pressed(HOLD_RIGHT, p)) {
        if (cursor % LETTER_COLUMNS == LETTER_COLUMNS - 1) cursor -= LETTER_COLUMNS;
        cursor += 1;
      }
      // Adding LETTER_COUNT before the remainder keeps a cursor moved up off the top row from
      // going negative.
      cursor = (cursor + LETTER_COUNT) % LETTER_COUNT;
      PutCell(GRID_LETTER_X + GRID_STEP_X * (cursor % LETTER_COLUMNS),
              GRID_LETTER_Y + GRID_STEP_Y * (cursor / LETTER_COLUMNS), CELL_LETTER_CURSOR + 2 * p + blink,
              TARGET_BACKBUFFER, 1);

      if (Pressed(HOLD_BUTTON1, p)) {
        // Backspace only moves the name position back; the letter stays until it is overwritten,
        // and the clamp below stops the position at 0.
        if (cursor == LETTER_BACKSPACE) {
          NamePos[p] -= 1;
        } else if (cursor == LETTER_END) {
          // The place is found again here because the other player may have inserted an entry
          // meanwhile. A -1 place inserts nothing, but the entry still counts as done and its
          // panel blinks out.
          const int place = PlaceNow(*this, p);
          if (place != -1) {
            Ranking.InsertScore(place, EntryCharacter[p], EntryScore[p], EntryType[p], EntryName[p]);
            EntryRank[p] = place;
          }
          EntryDone[p] = 1;
        } else {
          EntryName[p][NamePos[p]] = kNameLetters[cursor];
          NamePos[p] += 1;
          // After the last letter slot the cursor jumps to the end key. Further letters overwrite
          // the last slot, because the position is clamped to NAME_LETTERS - 1.
          if (NamePos[p] > NAME_LETTERS - 1) cursor = LETTER_END;
        }
      }
      if (Pressed(HOLD_BUTTON2, p)) NamePos[p] -= 1;
      if (Pressed(HOLD_BUTTON3, p)) NamePos[p] += 1;
      if (NamePos[p] < 0) NamePos[p] = 0;
      if (NamePos[p] > NAME_LETTERS - 1) NamePos[p] = NAME_LETTERS - 1;
      PutCell(ENTRY_NAME_X + GRID_STEP_X * NamePos[p], ENTRY_NAME_CURSOR_Y + ENTRY_PANEL_STEP * p,
              CELL_NAME_CURSOR + 2 * p + blink, TARGET_BACKBUFFER, 1);
    }
    return 1;
  }

  if (EntryStep == 2) {
    // The roll draws table 4's rows offset by PhaseCounter, which falls by 2 each frame so the
    // table scrolls up.
    for (int i = 0; i < RANKING_ENTRIES; ++i)
      title::DrawRankingRow(*this, 4, i, RANKING_TOP + RANKING_ROW_STEP * i + PhaseCounter, false);
    PhaseCounter -= 2;
    // Once the counter goes below zero, its size drives the fade toward white.
    if (PhaseCounter < 0) Fade(GetScreen(), -PhaseCounter, 255, 255, 255);
    // The roll runs until ROLL_END, or until button 1 or 2 cuts it short; then a white screen is
    // shown and 0 ends the entry.
    if (PhaseCounter >= ROLL_END && !PressedEither(HOLD_BUTTON1) && !PressedEither(HOLD_BUTTON2)) return 1;
    SetFillColor(FILL_WHITE);
    Clear();
    Present(1);
    return 0;
  }
  return 1;
}
