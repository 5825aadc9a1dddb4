// Stand-in data of pelune: every rectangle the game cuts from its sheets drawn as a numbered
// shape or a readable label, backgrounds, tones for its eight sounds and its force-feedback effect.
#include "standin/pelune_tree.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "standin/ffx_writer.h"
#include "standin/glyphs.h"
#include "standin/palette.h"
#include "standin/wave_writer.h"

namespace hako::standin {

namespace {

constexpr Game kGame = Game::Pelune;

// A rectangle as the game names it: (x1, y1)-(x2, y2), right and bottom edges excluded.
struct Cut {
  int x1, y1, x2, y2;
  int W() const { return x2 - x1; }
  int H() const { return y2 - y1; }
};

void Shape(Picture8& p, Cut r, unsigned number) { PaintCell(p, kGame, r.x1, r.y1, r.W(), r.H(), number); }

// A filled, bordered label with its text centred as large as it fits (the number when no text fits).
void Label(Picture8& p, Cut r, unsigned number, std::string_view text, int hue = -1) {
  const int n = static_cast<int>(text.size());
  const int scale = std::min((r.W() - 4) / std::max(1, 6 * n - 1), (r.H() - 4) / 7);
  if (scale < 1) {
    Shape(p, r, number);
    return;
  }
  FillRect(p, r.x1, r.y1, r.W(), r.H(), CubeIndex(kGame, 0, 0, 1));
  FrameRect(p, r.x1, r.y1, r.W(), r.H(), CellColour(kGame, hue < 0 ? static_cast<int>(number) : hue));
  const int tw = (6 * n - 1) * scale;
  DrawText(p, r.x1 + (r.W() - tw) / 2, r.y1 + (r.H() - 7 * scale) / 2, text,
           CellColour(kGame, hue < 0 ? static_cast<int>(number) : hue), scale);
}

// A frame only, `thickness` pixels wide, transparent inside (frames drawn around other sprites).
void Frame(Picture8& p, Cut r, unsigned number, int thickness) {
  for (int i = 0; i < thickness; ++i)
    FrameRect(p, r.x1 + i, r.y1 + i, r.W() - 2 * i, r.H() - 2 * i,
              CellColour(kGame, static_cast<int>(number)));
  DrawDigits(p, r.x1 + thickness + 1, r.y1 + thickness + 1, number, kWhite);
}

// An elliptic ring inside a thin frame, transparent inside: marks drawn around the player.
void Ring(Picture8& p, Cut r, unsigned number) {
  const std::uint8_t c = CellColour(kGame, static_cast<int>(number));
  const long long w = r.W(), h = r.H();
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const long long dx = 2LL * xx + 1 - w, dy = 2LL * yy + 1 - h;
      const long long d = dx * dx * h * h + dy * dy * w * w, o = w * w * h * h;
      const long long i = (w - 4) * (w - 4) * (h - 4) * (h - 4);
      if (d <= o && dx * dx * (h - 4) * (h - 4) + dy * dy * (w - 4) * (w - 4) > i)
        p.At(r.x1 + xx, r.y1 + yy) = c;
    }
  FrameRect(p, r.x1, r.y1, r.W(), r.H(), c);
  if (DigitsWidth(number) + 2 <= r.W() && r.H() >= 9) DrawDigits(p, r.x1 + 2, r.y1 + 2, number, kWhite);
}

// A round ball with a white rim: bullets and the hit area.
void Ball(Picture8& p, Cut r, std::uint8_t colour) {
  const long long w = r.W(), h = r.H();
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const long long dx = 2LL * xx + 1 - w, dy = 2LL * yy + 1 - h;
      const long long d = dx * dx * h * h + dy * dy * w * w, o = w * w * h * h;
      if (d <= o) p.At(r.x1 + xx, r.y1 + yy) = d * 2 > o ? kWhite : colour;
    }
}

// A character glyph with a dark outline, centred in its cell, on colour 0.
void Glyph(Picture8& p, Cut r, char c, int scale, std::uint8_t colour = kWhite) {
  const int x = r.x1 + (r.W() - (5 * scale)) / 2, y = r.y1 + (r.H() - 7 * scale) / 2;
  for (int d = 0; d < 4; ++d) DrawGlyph(p, x + (d & 1 ? 1 : -1), y + (d & 2 ? 1 : -1), c, kCubeFirst, scale);
  DrawGlyph(p, x, y, c, colour, scale);
}

// The status strip at rows 440..479 of every sheet: dark, so the status texts read on it.
void StatusStrip(Picture8& p) {
  FillRect(p, 0, 440, 640, 40, kGreyFirst + 1);
  FrameRect(p, 0, 440, 640, 40, kGreyFirst + 8);
}

// The game keys its sheets with the colour of pixel (1, 1): it must stay colour 0.
void KeepColourKey(Picture8& p) { p.At(1, 1) = kBlack; }

Picture8 TitleSheet() {
  Picture8 p(640, 480);
  // Two variants of the logo, each 198 x 62 one-pixel rows from row 1; the first also serves
  // as the small logo (1, 1)-(199, 50).
  Label(p, {1, 1, 199, 63}, 46, "PELUNE", 1);
  Label(p, {200, 1, 398, 63}, 0, "PELUNE", 4);
  Label(p, {1, 64, 566, 203}, 95, "PELUNE MILANOWA", 3);
  const char* const items[4] = {"START", "OPTION", "RANKING", "EXIT"};
  for (int i = 0; i < 4; ++i) Label(p, {160 * i, 204, 160 * i + 160, 264}, 60 + 10 * i, items[i]);
  Label(p, {1, 265, 224, 297}, 40, "INSERT COIN", 5);
  Label(p, {1, 298, 224, 330}, 41, "INSERT COIN", 2);
  Label(p, {1, 331, 200, 363}, 42, "PUSH Z KEY", 6);
  Frame(p, {0, 364, 176, 440}, 92, 3);
  Label(p, {177, 364, 459, 439}, 94, "ARRANGE", 9);
  Label(p, {399, 20, 488, 42}, 47, "CREDIT");
  Glyph(p, {559, 1, 574, 19}, '-', 2);
  for (int d = 0; d < 10; ++d) Glyph(p, {399 + 16 * d, 1, 414 + 16 * d, 19}, static_cast<char>('0' + d), 2);
  StatusStrip(p);
  KeepColourKey(p);
  return p;
}

Picture8 OptionSheet() {
  Picture8 p(640, 480);
  FillRect(p, 0, 280, 560, 32, CubeIndex(kGame, 0, 1, 3));
  FrameRect(p, 0, 280, 560, 32, kWhite);
  DrawDigits(p, 3, 283, 4, kWhite);
  struct Row {
    Cut cut;
    unsigned number;
    const char* text;
  };
  static constexpr Row kRows[] = {
      {{1, 1, 149, 21}, 10, "MODE"},          {{150, 1, 298, 21}, 11, "ORIGINAL"},
      {{299, 1, 447, 21}, 12, "ARRANGE"},     {{1, 22, 149, 42}, 20, "VOLUME"},
      {{150, 22, 185, 42}, 21, "MIN"},        {{186, 22, 230, 42}, 22, "MAX"},
      {{1, 43, 149, 63}, 30, "CONTROL"},      {{150, 43, 448, 63}, 31, "KEYBOARD"},
      {{150, 64, 448, 84}, 32, "JOYSTICK"},   {{1, 127, 149, 147}, 40, "HIT MARK"},
      {{150, 127, 179, 147}, 41, "ON"},       {{180, 127, 224, 147}, 42, "OFF"},
      {{1, 148, 149, 168}, 50, "BACKGROUND"}, {{150, 148, 179, 168}, 51, "ON"},
      {{180, 148, 224, 168}, 52, "OFF"},      {{1, 106, 149, 126}, 90, "BACK"},
  };
  for (const Row& r : kRows) Label(p, r.cut, r.number, r.text);
  // The volume bar: 200 pixels from quiet to loud, under a frame of its own.
  for (int x = 0; x < 200; ++x) FillRect(p, 231 + x, 24, 1, 16, CubeIndex(kGame, x / 40, 5 - x / 40, 1));
  FrameRect(p, 231, 22, 200, 20, kWhite);
  Frame(p, {249, 105, 449, 126}, 24, 1);
  Shape(p, {1, 322, 336, 439}, 9);  // the checkerboard chip of the scrolling background
  StatusStrip(p);
  KeepColourKey(p);
  return p;
}

// The character of each name code 11..58: A..Z, punctuation, 0..9, more punctuation, the blank,
// then the back and end commands.
char NameCodeChar(int code) {
  if (code >= 11 && code <= 36) return static_cast<char>('A' + code - 11);
  if (code >= 43 && code <= 52) return static_cast<char>('0' + code - 43);
  static constexpr char kOthers[] = ".-!?:/+()";  // codes 37..42, then 53..55
  if (code >= 37 && code <= 42) return kOthers[code - 37];
  if (code >= 53 && code <= 55) return kOthers[6 + code - 53];
  return ' ';
}

Picture8 RankingSheet() {
  Picture8 p(640, 480);
  for (int c = 11; c <= 58; ++c) {
    const int col = (c - 11) % 16, row = (c - 11) / 16;
    const Cut cell{1 + 25 * col, 1 + 35 * row, 25 + 25 * col, 35 + 35 * row};
    if (c == 57) {
      Label(p, cell, 157, "BS", 3);
    } else if (c == 58) {
      Label(p, cell, 158, "ED", 4);
    } else if (c != 56) {
      Glyph(p, cell, NameCodeChar(c), 3);
    }
  }
  Label(p, {149, 280, 273, 314}, 5, "ORIGINAL");
  Label(p, {274, 280, 395, 314}, 6, "ARRANGE");
  Frame(p, {435, 39, 569, 83}, 8, 2);
  const char* const ranks[10] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH", "10TH"};
  for (int k = 0; k < 5; ++k) {
    Label(p, {408, 275 + 32 * k, 458, 306 + 32 * k}, 40 + k, ranks[k], 3);
    Label(p, {459, 275 + 32 * k, 509, 306 + 32 * k}, 45 + k, ranks[5 + k], 3);
  }
  // Name entry: labels, digits, dots, selection frame, grid frame, banner and the input cursor.
  Label(p, {401, 1, 451, 19}, 1, "SCORE", 1);
  Label(p, {452, 1, 524, 19}, 2, "HISCORE", 1);
  for (int d = 0; d < 10; ++d) Glyph(p, {401 + 16 * d, 20, 416 + 16 * d, 38}, static_cast<char>('0' + d), 2);
  Glyph(p, {561, 20, 566, 38}, '.', 1);
  Frame(p, {402, 40, 435, 83}, 100, 2);
  Frame(p, {0, 106, 428, 226}, 160, 2);
  Label(p, {0, 226, 540, 274}, 200, "ENTER YOUR NAME", 5);
  FillRect(p, 588, 30, 26, 6, kWhite);  // cursor, bright frame
  FrameRect(p, 588, 0, 26, 38, CellColour(kGame, 5));
  FillRect(p, 614, 30, 26, 6, CubeIndex(kGame, 2, 2, 5));  // slot marker and the cursor's dim frame
  Shape(p, {1, 315, 407, 439}, 9);  // the checkerboard chip of the scrolling background
  StatusStrip(p);
  KeepColourKey(p);
  return p;
}

Picture8 MainSheet() {
  Picture8 p(640, 480);
  Label(p, {1, 228, 73, 246}, 1, "SCORE", 1);
  Label(p, {1, 209, 51, 227}, 2, "HI", 1);
  Label(p, {1, 155, 152, 190}, 9, "GAME OVER", 3);
  for (int d = 0; d < 10; ++d) {
    const int x = 393 + 16 * (d % 2), y = 1 + 19 * (d / 2);
    Glyph(p, {x, y, x + 15, y + 18}, static_cast<char>('0' + d), 2);
  }
  Ball(p, {400, 130, 408, 138}, CellColour(kGame, 3));  // hit area of mode 0
  Ball(p, {400, 120, 406, 126}, CellColour(kGame, 3));  // hit area of mode 1
  Ring(p, {100, 200, 141, 241}, 42);
  Ring(p, {275, 0, 331, 78}, 43);
  Shape(p, {551, 251, 577, 278}, 48);
  Shape(p, {578, 251, 604, 278}, 49);
  for (int i = 0; i < 5; ++i) Shape(p, {1 + 55 * i, 1, 55 + 55 * i, 77}, 51 + i);
  for (int i = 0; i < 6; ++i) Shape(p, {1 + 55 * i, 78, 55 + 55 * i, 154}, 51 + i);
  Shape(p, {1, 247, 129, 439}, 61);
  Shape(p, {130, 247, 258, 439}, 62);
  Shape(p, {259, 247, 387, 439}, 61);
  Shape(p, {388, 247, 516, 439}, 62);
  Shape(p, {150, 200, 179, 229}, 70);
  for (int i = 0; i < 3; ++i) {
    Shape(p, {433 + 69 * i, 1, 501 + 69 * i, 108}, 71 + i);
    Shape(p, {433 + 69 * i, 109, 501 + 69 * i, 216}, 71 + i);
    Shape(p, {202 + 77 * i, 155, 278 + 77 * i, 243}, 75 + i);
  }
  Shape(p, {331, 1, 385, 77}, 79);
  Shape(p, {331, 78, 385, 154}, 79);
  Glyph(p, {425, 77, 430, 95}, '.', 1);
  Ball(p, {393, 96, 404, 107}, CubeIndex(kGame, 5, 1, 1));
  Ball(p, {405, 96, 416, 107}, CubeIndex(kGame, 5, 4, 1));
  StatusStrip(p);
  KeepColourKey(p);
  return p;
}

// A full-screen background: a dark gradient, a faint grid and a field of stars.
Picture8 Background(int hue, unsigned number) {
  Picture8 p(640, 480);
  for (int y = 0; y < 480; ++y) {
    const int level = y * 2 / 480;  // two dark bands
    FillRect(p, 0, y, 640, 1,
             CubeIndex(kGame, hue == 0 ? 0 : level, hue == 1 ? level : 0, hue == 2 ? 1 : level));
  }
  for (int x = 0; x < 640; x += 64) FillRect(p, x, 0, 1, 480, kGreyFirst + 2);
  for (int y = 0; y < 480; y += 64) FillRect(p, 0, y, 640, 1, kGreyFirst + 2);
  std::uint32_t seed = number * 2654435761u;
  for (int i = 0; i < 160; ++i) {
    seed = seed * 214013u + 2531011u;
    const int x = static_cast<int>((seed >> 8) % 640u);
    seed = seed * 214013u + 2531011u;
    const int y = static_cast<int>((seed >> 8) % 480u);
    p.At(x, y) = i % 3 ? static_cast<std::uint8_t>(kGreyFirst + 14) : kWhite;
  }
  DrawDigits(p, 6, 6, number, kGreyFirst + 10);
  return p;
}

const WaveSpec kSpec{11025, 8, 1};

// A tune of equal notes (hertz; 0 rests), `ms` each.
Bytes Melody(std::initializer_list<double> notes, int ms, int amplitude) {
  Bytes out;
  for (double hz : notes) {
    const auto note =
        hz > 0 ? MakeTone(kSpec, hz, ms, amplitude) : MakeSilence(kSpec, kSpec.rate * ms / 1000);
    out.insert(out.end(), note.begin(), note.end());
  }
  return MakeWave(kSpec, out);
}

}  // namespace

Picture8 PeluneSheet(const std::string& member) {
  if (member == "title.bmp") return TitleSheet();
  if (member == "option.bmp") return OptionSheet();
  if (member == "ranking.bmp") return RankingSheet();
  if (member == "main.bmp") return MainSheet();
  if (member == "bg001.bmp") return Background(2, 1);
  if (member == "bg002.bmp") return Background(0, 2);
  if (member == "bg102.bmp") return Background(1, 102);
  return {};
}

std::vector<QdaMember> PeluneGraphicMembers() {
  std::vector<QdaMember> members;
  for (const char* name :
       {"title.bmp", "option.bmp", "ranking.bmp", "main.bmp", "bg001.bmp", "bg002.bmp", "bg102.bmp"})
    members.push_back({name, EncodeBmp8(PeluneSheet(name), MasterPalette(kGame))});
  return members;
}

std::vector<QdaMember> PeluneVseMembers() {
  // Title and play music loop: their first and last notes start and end in silence.
  return {
      {"title.wav",
       Melody({523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 784, 659, 587, 494}, 250, 9000)},
      {"coin.wav", Melody({1319, 1760}, 70, 14000)},
      // The stage intro runs until the opening ends: long enough for the picture to rise and bob.
      {"opening.wav",
       Melody({262, 0,   330, 0,   392, 0, 523, 523, 392, 0, 440, 0, 494, 0,   587, 587, 523, 523,
               659, 659, 784, 784, 784, 0, 698, 0,   659, 0, 587, 0, 523, 523, 523, 523, 0,   0},
              250, 9000)},
      {"main.wav",
       Melody({131, 131, 196, 131, 147, 147, 220, 147, 165, 165, 247, 165, 147, 196, 175, 165}, 200, 10000)},
      {"miss.wav", Melody({880, 622, 440, 311, 220}, 120, 16000)},
      {"gameover.wav", Melody({392, 349, 330, 294, 262, 0, 196}, 280, 12000)},
  };
}

std::vector<QdaMember> PeluneVse2Members() {
  return {
      {"coin.wav", Melody({1568, 2093, 2637}, 60, 14000)},
      {"option.wav", Melody({330, 392, 494, 392, 349, 440, 523, 440}, 300, 8000)},
  };
}

bool WritePeluneTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!WriteQda(dir + "/graphic.qda", PeluneGraphicMembers(), true)) return false;
  if (!WriteQda(dir + "/vse.qda", PeluneVseMembers(), false)) return false;
  if (!WriteQda(dir + "/vse2.qda", PeluneVse2Members(), false)) return false;
  const std::string ffx = MakeEffectFile(MachineGunEffect());
  return WriteBytes(dir + "/machineGun.ffx", Bytes(ffx.begin(), ffx.end()));
}

}  // namespace hako::standin
