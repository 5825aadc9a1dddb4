// The title scene's fixed data: picture slots, cell rectangles, sound slots and tunes, the
// options page layout and the name-entry letter grid.
#pragma once
#include <cstdint>

// Picture slots of the title and the files they are loaded from.
constexpr int TITLE_SLOT_FONT = 0;
constexpr int TITLE_SLOT_PARTS = 3;
constexpr int TITLE_SLOT_PICTURE = 4;
constexpr int TITLE_SLOT_FRAMES = 5;
constexpr const char* kTitleFontFile = "bm\\default.bmp";
constexpr const char* kTitlePartsFile = "bm\\titledef.bmp";
constexpr const char* kTitlePictureFile = "bm\\title2nd.bmp";
constexpr const char* kTitleFramesFile = "bm\\rankfram.bmp";

// A run of cells on one slot: cell first + n (n = 0..count-1) is the rectangle
// x + dx n, y + dy n, (width + dwidth n) x height.
struct TitleCellRun {
  int first, count, slot, x, y, dx, dy, width, dwidth, height;
};

// Every cell Init defines (the logo rows 0-63, the menu label 100 and the scratch cell 1023 are
// defined where they are used).
constexpr TitleCellRun kTitleCells[] = {
    {90, 9, 3, 352, 320, 0, 0, 0, 16, 32},     // volume bar of level n (level 0 empty)
    {99, 1, 3, 240, 96, 0, 0, 160, 0, 48},     // volume bar frame
    {128, 1, 3, 480, 48, 0, 0, 160, 0, 48},    // options page heading
    {129, 1, 3, 480, 96, 0, 0, 160, 0, 48},    // ranking page heading
    {130, 1, 3, 192, 0, 0, 0, 240, 0, 48},     // option label: difficulty
    {131, 1, 3, 0, 96, 0, 0, 400, 0, 48},      // option label: lives
    {132, 1, 3, 0, 144, 0, 0, 240, 0, 48},     // option label: keyboard player
    {133, 1, 3, 0, 192, 0, 0, 240, 0, 48},     // option label: music volume
    {134, 1, 3, 0, 240, 0, 0, 240, 0, 48},     // option label: effect volume
    {140, 1, 3, 192, 48, 0, 0, 240, 0, 48},    // option label: exit
    {141, 4, 3, 480, 240, 0, 48, 160, 0, 48},  // difficulty value n
    {150, 5, 3, 0, 320, 0, 32, 288, 0, 32},    // ranking page title n
    {157, 2, 3, 240, 144, 0, 48, 160, 0, 48},  // keyboard player value n
    {159, 1, 3, 64, 64, 0, 0, 32, 0, 32},      // life icon
    {160, 1, 3, 320, 448, 0, 0, 160, 0, 32},   // defined, not drawn
    {161, 1, 3, 320, 320, 0, 0, 160, 0, 32},   // defined, not drawn
    {162, 1, 4, 0, 416, 0, 0, 432, 0, 32},     // ranking page footer
    {170, 1, 3, 320, 352, 0, 0, 160, 0, 48},   // drifting decoration of the options page
    {171, 1, 3, 320, 400, 0, 0, 160, 0, 48},   // drifting decoration of the ranking page
    {172, 8, 3, 464, 0, 0, 16, 16, 0, 16},     // star of size n
    {180, 2, 0, 288, 64, 0, 16, 96, 0, 16},    // ranking mark of type 1, of any other type
    {190, 4, 3, 0, 288, 64, 0, 64, 0, 32},     // icon of character n
    {200, 1, 5, 0, 0, 0, 0, 96, 0, 96},        // name-entry panel, left part
    {201, 1, 5, 96, 0, 0, 0, 416, 0, 96},      // name-entry panel, right part
    {202, 1, 5, 0, 96, 0, 0, 384, 0, 32},      // letter-grid frame, top
    {203, 1, 5, 0, 128, 0, 0, 384, 0, 32},     // letter-grid frame, middle
    {204, 1, 5, 0, 160, 0, 0, 384, 0, 16},     // letter-grid frame, bottom
    {210, 5, 5, 512, 0, 0, 48, 64, 0, 48},     // place label 1 to 5
    {215, 5, 5, 576, 0, 0, 48, 64, 0, 48},     // place label 6 to 10
    {220, 9, 5, 416, 96, 0, 11, 64, 0, 10},    // combined-table place label 1 to 9
    {230, 4, 5, 320, 208, 32, 0, 24, 0, 32},   // letter-grid cursor frames (230/231, 232/233)
    {234, 1, 5, 448, 208, 0, 0, 24, 0, 32},    // name-position cursor of player 1, frame 0
    {235, 1, 5, 480, 208, 0, 0, 24, 0, 24},    // name-position cursor of player 1, frame 1
    {236, 1, 5, 480, 208, 0, 0, 24, 0, 32},    // name-position cursor of player 2, frame 0
    {237, 1, 5, 480, 208, 0, 0, 24, 0, 24},    // name-position cursor of player 2, frame 1
    {239, 1, 5, 0, 176, 0, 0, 208, 0, 64},     // drifting decoration of the name entry
    {560, 1, 3, 0, 64, 0, 0, 64, 0, 32},       // options cursor
    {640, 4, 4, 320, 448, 0, 8, 64, 0, 8},     // badge of difficulty n
    {848, 16, 0, 0, 128, 24, 0, 24, 0, 32},    // font glyphs "0" to "?"
    {864, 16, 0, 0, 160, 24, 0, 24, 0, 32},    // font glyphs "@" to "O"
    {880, 16, 0, 0, 192, 24, 0, 24, 0, 32},    // font glyphs "P" to "_"
    {960, 10, 0, 0, 128, 24, 0, 24, 0, 32},    // digits of DrawNumber
};

// Cells used by name.
constexpr int CELL_LOGO_ROW = 0;  // 0..63
constexpr int CELL_VOLUME_BAR = 90;
constexpr int CELL_VOLUME_FRAME = 99;
constexpr int CELL_MENU_LABEL = 100;
constexpr int CELL_OPTIONS_HEADING = 128;
constexpr int CELL_RANKING_HEADING = 129;
constexpr int CELL_OPTION_LABEL_EXIT = 140;
constexpr int CELL_DIFFICULTY_VALUE = 141;
constexpr int CELL_RANKING_TITLE = 150;
constexpr int CELL_KEYBOARD_VALUE = 157;
constexpr int CELL_LIFE_ICON = 159;
constexpr int CELL_RANKING_FOOTER = 162;
constexpr int CELL_SPARKLE_OPTIONS = 170;
constexpr int CELL_SPARKLE_RANKING = 171;
constexpr int CELL_STAR = 172;  // 172..179 by size
constexpr int CELL_MARK_TYPE1 = 180;
constexpr int CELL_MARK_OTHER = 181;
constexpr int CELL_CHARACTER_ICON = 190;
constexpr int CELL_PANEL_LEFT = 200;
constexpr int CELL_PANEL_RIGHT = 201;
constexpr int CELL_GRID_TOP = 202;
constexpr int CELL_GRID_MIDDLE = 203;
constexpr int CELL_GRID_BOTTOM = 204;
constexpr int CELL_PLACE_LABEL = 210;        // 210..219, places 1 to 10
constexpr int CELL_TOTAL_PLACE_LABEL = 220;  // 220..228, places 1 to 9
constexpr int TOTAL_PLACE_LABELS = 9;
constexpr int CELL_LETTER_CURSOR = 230;  // + 2 x player + blink
constexpr int CELL_NAME_CURSOR = 234;    // + 2 x player + blink
constexpr int CELL_SPARKLE_NAMEENTRY = 239;
constexpr int CELL_OPTIONS_CURSOR = 560;
constexpr int CELL_DIFFICULTY_BADGE = 640;
constexpr int CELL_TEXT = 800;  // + character code; the font covers codes 48 to 95
constexpr int TEXT_FIRST_CODE = 48;
constexpr int TEXT_LAST_CODE = 95;
constexpr int CELL_SCRATCH = 1023;

// The logo rows, defined each time the title starts: row n is the picture's line n.
constexpr TitleCellRun kLogoRowCells = {CELL_LOGO_ROW, 64, TITLE_SLOT_PARTS, 0, 0, 0, 1, 192, 0, 1};

// Parts of slot 4 shown through the scratch cell: x, y, width, height.
struct TitleRect {
  int x, y, width, height;
};
constexpr TitleRect kTitlePicture = {0, 0, 496, 400};
constexpr TitleRect kBottomStrip = {0, 448, 320, 32};
constexpr int TITLE_PICTURE_X = 72;
constexpr int TITLE_PICTURE_Y = 0;
constexpr int BOTTOM_STRIP_X = 160;
constexpr int BOTTOM_STRIP_Y = 448;
constexpr int MENU_LABEL_SOURCE_X = 480;  // the label strip on slot 3, 160 x 48 a label
constexpr int MENU_LABEL_X = 240;
constexpr int MENU_LABEL_Y = 352;
constexpr int MENU_ITEM_HEIGHT = 48;
constexpr int MENU_ITEMS = 4;
constexpr int MENU_STRIP_HEIGHT = 192;

// Sound slots and music tunes of the title.
constexpr int SOUND_CURSOR = 50;
constexpr int SOUND_DECIDE = 51;
constexpr int SOUND_JINGLE = 63;
constexpr int SOUND_EFFECT_SAMPLE = 24;
constexpr int TUNE_VOLUME_SAMPLE = 22;
constexpr int TUNE_VOLUME_SAMPLE_NEXT = 2;
constexpr int TUNE_FIRST_PLACE = 23;
constexpr int TUNE_NAMEENTRY = 24;
constexpr int TUNE_NAMEENTRY_NEXT = 25;

// Fill colours of the pages.
constexpr int FILL_INTRO = 246;
constexpr int FILL_MENU = 235;
constexpr int FILL_OPTIONS = 69;
constexpr int FILL_RANKING = 202;
constexpr int FILL_NAMEENTRY = 246;
constexpr int FILL_WHITE = 255;

// Options page: items 0..4 and the exit item 6 (item 5 is never selected).
constexpr int OPTION_DIFFICULTY = 0;
constexpr int OPTION_LIVES = 1;
constexpr int OPTION_KEYBOARD = 2;
constexpr int OPTION_MUSIC = 3;
constexpr int OPTION_EFFECT = 4;
constexpr int OPTION_EXIT = 6;
constexpr int OPTIONS_LABEL_X = 120;
constexpr int OPTIONS_VALUE_X = 360;
constexpr int OPTIONS_CURSOR_X = 96;
constexpr int OPTIONS_LIFE_X = 400;  // life icons at 400, 424, 448, ...
constexpr int OPTIONS_LIFE_STEP = 24;
constexpr int OPTIONS_HEADING_X = 64;
constexpr int OPTIONS_HEADING_Y = 16;
// Row y and label cell of items 0..4, then of the exit item.
struct OptionRow {
  int y, labelCell;
};
constexpr OptionRow kOptionRows[5] = {{80, 130}, {130, 131}, {180, 132}, {230, 133}, {280, 134}};
constexpr OptionRow kOptionExitRow = {400, CELL_OPTION_LABEL_EXIT};
constexpr int OPTIONS_ROW_STEP = 50;  // cursor y = 80 + 50 x item for items 0 to 4

// Ranking page layout.
constexpr int RANKING_PAGES = 5;
constexpr int RANKING_HEADING_X = 64, RANKING_HEADING_Y = 0;
constexpr int RANKING_FOOTER_X = 128, RANKING_FOOTER_Y = 440;
constexpr int RANKING_TITLE_X = 256, RANKING_TITLE_Y = 12;
constexpr int RANKING_TOP = 64;
constexpr int RANKING_ROW_STEP = 32;
constexpr int RANKING_PLACE_X = 32;
constexpr int RANKING_COLON_X = 56;
constexpr int RANKING_COLON_CODE = 59;
constexpr int RANKING_SCORE_RIGHT = 260;
constexpr int RANKING_NAME_X = 304;
constexpr int RANKING_MARK_X = 496, RANKING_MARK_DY = 16;
constexpr int RANKING_BADGE_X = 494, RANKING_BADGE_DY = 8;
constexpr int RANKING_ICON_X = 560;
constexpr int DIGIT_STEP = 24;

// Name entry layout. Panel of player p at y0 = 80 + 240 p.
constexpr int ENTRY_PANEL_TOP = 80;
constexpr int ENTRY_PANEL_STEP = 240;
constexpr int ENTRY_PANEL_LEFT_X = 56;
constexpr int ENTRY_PANEL_RIGHT_X = 168;
constexpr int ENTRY_SCORE_RIGHT = 384, ENTRY_SCORE_DY = 16;
constexpr int ENTRY_NAME_X = 320, ENTRY_NAME_DY = 48;
constexpr int ENTRY_ICON_X = 416, ENTRY_ICON_DY = 16;
constexpr int ENTRY_MARK_X = 464, ENTRY_MARK_DY = 32;
constexpr int ENTRY_PLACE_X = 64, ENTRY_PLACE_DY = 16;
constexpr int ENTRY_TOTAL_PLACE_X = 64, ENTRY_TOTAL_PLACE_DY = 66;
constexpr int ENTRY_NAME_CURSOR_Y = 128;  // + 240 p
constexpr int GRID_FRAME_X = 128;
constexpr int GRID_TOP_Y = 176;
constexpr int GRID_MIDDLE_Y[3] = {208, 240, 272};
constexpr int GRID_BOTTOM_Y = 304;
constexpr int GRID_LETTER_X = 144;
constexpr int GRID_LETTER_Y = 208;
constexpr int GRID_STEP_X = 24;
constexpr int GRID_STEP_Y = 32;
constexpr int ENTRY_DONE_FRAMES = 40;
constexpr int ROLL_START = 416;
constexpr int ROLL_END = -252;

// The name-entry letter set: 3 rows of 15, index = 15 x row + column.
constexpr int LETTER_COLUMNS = 15;
constexpr int LETTER_ROWS = 3;
constexpr int LETTER_COUNT = 45;
constexpr char kNameLetters[LETTER_COUNT + 1] = "0123456789;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[^_";
constexpr int LETTER_BACKSPACE = 43;  // "^"
constexpr int LETTER_END = 44;        // "_"
constexpr int NAME_LETTERS = 8;
constexpr char kBlankName[NAME_LETTERS + 1] = "@@@@@@@@";
static_assert(sizeof(kNameLetters) == LETTER_COUNT + 1);
