// The ranking sheet's shapes, shared by the ranking screen and name entry.
#pragma once

class TFormMain;

// Table titles, the title frame, rank labels 1..10 and the glyphs of character codes 11..58.
void DefineRankingShapes(TFormMain& f);
