// The enemy placements of the stage script's commands below 300: which types go where, with which
// start values and search starts.
#include <cmath>
#include <cstdlib>

#include "gamelib/bgm_player.h"
#include "gamelib/geometry.h"
#include "vntr2/stage_commands.h"
#include "vntr2/vntr2.h"

namespace {

constexpr int kPixel = 1024;

}  // namespace

// Most commands take x and y in pixels and place at px, py in 1/1024 pixel. Some use them as
// speeds or as a range instead, as each case shows.
void PlaceStageEnemies(EnemyPlacer& p, int command, int x, int y) {
  const int px = x * kPixel, py = y * kPixel;
  switch (command) {
    case 81:
      // The script's x is ignored; the enemy starts at 680 pixels.
      p.Place(680 * kPixel, py, 81, 0, 0, -1, -1);
      break;
    case 96:
    case 97:
    case 98:
    case 99:
    case 109:
    case 152:
    case 176:
    case 180:
    case 199:
      p.Place(px, py, command, 0, 0, -1, -1);
      break;
    // For x below 641 the script's y, scaled by 1024, goes in as vx.
    case 101:
      // Dropped in from just above the top, or entering from the right edge.
      if (x < 641)
        p.Place(px, -30, 103, py, 0, -1, -1);
      else
        p.Place(680 * kPixel, py, 103, 0, 0, -1, -1);
      break;
    case 106:
      p.Place(px, py, 106, 0, 0, 200, -1);
      break;
    case 114:
      p.Place(px, py, 114, 0, 0, 240, -1);
      break;
    case 117:
      // The height is fixed at 512 pixels, and the script's y, scaled, becomes vx.
      p.Place(px, 512 * kPixel, 117, py, 0, -1, -1);
      break;
    case 124:
      // Left of 641 a 124 and a 123 start together at 440 pixels down. From 641 on only the 124 is
      // placed, at (680, 432).
      if (x < 641) {
        p.Place(px, 440 * kPixel, 124, py, 0, -1, -1);
        p.Place(px, 440 * kPixel, 123, -1212, 8, -1, -1);
      } else {
        p.Place(680 * kPixel, 432 * kPixel, 124, py, 0, -1, -1);
      }
      break;
    case 126:
      // vx falls as x grows: x = 100 gives -1342.
      p.Place(680 * kPixel, py, 126, -1242 - x, 0, -1, -1);
      break;
    case 127:
      p.Place(-32 * kPixel, 416 * kPixel, 127, 0, 0, -1, -1);
      break;
    case 129: {
      // The heading toward the screen centre in 1/128 turn.
      const int heading = static_cast<int>(GetAngle(x, y, 320, 240) * 128 / 6.283185307);
      p.Place(px, py, 129, heading, 6000, -1, -1);
      break;
    }
    case 135:
      p.Place(800 * kPixel, 416 * kPixel, 135, 0, 0, 200, -1);
      break;
    case 141:
      p.Place(760 * kPixel, 380 * kPixel, 141, 0, 0, -1, -1);
      break;
    case 144:
      p.Place(px, -44 * kPixel, 144, py, 0, -1, -1);
      break;
    case 146:
    case 147:
      // Both speeds come from the script: x = 50 and y = 100 give vx -400 and vy 8 * 140 = 1120.
      p.Place(680 * kPixel, py, command, -8 * x, 8 * std::abs(240 - y), -1, -1);
      break;
    case 149:
      // One command places four enemies: two 153s offset from (x, y), and a 149 with a 148 placed
      // 48 pixels below it, each from its own search start.
      p.Place((x - 40) * kPixel, (y - 144) * kPixel, 153, 0, 0, 300, -1);
      p.Place(px, py, 149, 0, 0, 256, -1);
      p.Place(px, (y + 48) * kPixel, 148, 0, 0, 280, -1);
      p.Place((x + 48) * kPixel, (y - 140) * kPixel, 153, 0, 0, -1, -1);
      break;
    case 150:
      p.Place(px, -30 * kPixel, 150, -2 * y, 0, -1, -1);
      p.Place(px, -30 * kPixel, 150, -8 * y, 913, -1, -1);
      // Three 150s drop from 30 pixels above, with vx scaled from y by -2, -8 and 5.
      p.Place(px, -30 * kPixel, 150, 5 * y, 1599, -1, -1);
      break;
    case 157:
      p.Place(700 * kPixel, py, 158, x, 0, 300, -1);
      break;
    case 162:
      p.Place(px, py, 163, 0, 0, 256, -1);
      break;
    case 170:
      // An x of 0 or below starts it at 960, any other x at 120, and x itself becomes vx. y = -10
      // gives vy 2048, y = 500 gives -2048, and y from 0 to 480 gives 0.
      p.Place((x <= 0 ? 960 : 120) * kPixel, py, 170, x, y < 0 ? 2048 : (y > 480 ? -2048 : 0), 200, -1);
      break;
    case 177:
      p.Place(670 * kPixel, py, 177, x, 0, -1, -1);
      break;
    case 191:
    case 192:
      p.Place(680 * kPixel, py, command, x, 0, -1, -1);
      break;
    case 196:
      p.Place(670 * kPixel, (y - 16) * kPixel, 196, x, 0, -1, -1);
      p.Place(670 * kPixel, py, 195, x, 0, 200, -1);
      break;
    case 197: {
      // A double column, each row nudged along by 9 pixels modulo 32.
      int k = 0;
      // Rows run from x up to but not including y in steps of 32, and there are none when y <= x.
      // The long long counter cannot overflow near INT_MAX. Example: x = 0, y = 64 gives rows 0
      // and 32 with k at 9 then 18, so enemies at 677 and 709 pixels, then 686 and 718.
      for (long long row = x; row < y; row += 32) {
        k = (k + 9) % 32;
        p.Place((668 + k) * kPixel, static_cast<int>(row) * kPixel, 197, 0, 0, -1, -1);
        p.Place((700 + k) * kPixel, static_cast<int>(row + 8) * kPixel, 197, 0, 0, -1, -1);
      }
      break;
    }
    case 251:
      p.Place(-32 * kPixel, 440 * kPixel, 251, 0, 0, -1, -1);
      break;
    case 252:
      // This is the same music call a boss placement makes.
      if (g_pBgm) g_pBgm->Play(19, 9);
      p.Place(px, py, 252, 0, 0, -1, -1);
      break;
    // Unknown commands, negative ones included, place nothing.
    default:
      break;
  }
}
