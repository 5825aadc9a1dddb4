// The title's ranking pages: the four characters' tables and the combined table, one a page, and
// the drawing of one ranking place that the name entry's closing roll shares.
#include "gamelib/input_device.h"
#include "vntr2/ranking.h"
#include "vntr2/title_helpers.h"
#include "vntr2/title_scene.h"
#include "vntr2/title_tables.h"

using title::Pressed;
using title::PressedEither;

void title::DrawRankingRow(CTitleScene& scene, int table, int place, int y, bool badge) {
  const RankingTable& t = scene.Ranking.Tables[table];
  scene.PutCell(RANKING_PLACE_X, y, CELL_TEXT + '1' + place, TARGET_BACKBUFFER, 1);
  scene.PutCell(RANKING_COLON_X, y, CELL_TEXT + RANKING_COLON_CODE, TARGET_BACKBUFFER, 1);
  scene.DrawNumber(t.Score[place], RANKING_SCORE_RIGHT, y, DIGIT_STEP);
  scene.DrawName(RANKING_NAME_X, y, t.Name[place], NAME_LETTERS);
  scene.PutCell(RANKING_MARK_X, y + RANKING_MARK_DY, t.Type[place] == 1 ? CELL_MARK_TYPE1 : CELL_MARK_OTHER,
                TARGET_BACKBUFFER, 0);
  const int difficulty = static_cast<unsigned char>(t.Name[place][RANKING_NAME_BYTES - 1]);
  if (badge && difficulty <= 3)
    scene.PutCell(RANKING_BADGE_X, y + RANKING_BADGE_DY, CELL_DIFFICULTY_BADGE + difficulty,
                  TARGET_BACKBUFFER, 1);
  // Only the four characters have icons; a source from anywhere else draws none.
  const int source = scene.Ranking.TotalSource[place];
  if (table == 4 && source >= 0 && source <= 3)
    scene.PutCell(RANKING_ICON_X, y, CELL_CHARACTER_ICON + source, TARGET_BACKBUFFER, 1);
}

int CTitleScene::ShowRanking() {
  SetFillColor(FILL_RANKING);
  DrawSparkles();
  if (PressedEither(HOLD_BUTTON1) || Pressed(HOLD_BUTTON2, 0) || Pressed(HOLD_BUTTON2, 1)) return 0;
  if (PressedEither(HOLD_RIGHT)) {
    Play(SOUND_CURSOR, 0);
    RankingPage += 1;
  }
  if (PressedEither(HOLD_LEFT)) {
    Play(SOUND_CURSOR, 0);
    RankingPage -= 1;
  }
  RankingPage = (RankingPage + RANKING_PAGES) % RANKING_PAGES;

  PutCell(RANKING_HEADING_X, RANKING_HEADING_Y, CELL_RANKING_HEADING, TARGET_BACKBUFFER, 1);
  PutCell(RANKING_FOOTER_X, RANKING_FOOTER_Y, CELL_RANKING_FOOTER, TARGET_BACKBUFFER, 1);
  PutCell(RANKING_TITLE_X, RANKING_TITLE_Y, CELL_RANKING_TITLE + RankingPage, TARGET_BACKBUFFER, 1);
  for (int i = 0; i < RANKING_ENTRIES; ++i)
    title::DrawRankingRow(*this, RankingPage, i, RANKING_TOP + RANKING_ROW_STEP * i, true);
  return 1;
}
