// The formations of the stage script: their set-up by PutStage (size, bonus, position values and
// the members created at once) and FormationRutine, which creates the other members at intervals.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gamelib/wrap_math.h"
#include "vntr2/stage_commands.h"
#include "vntr2/vntr2.h"

namespace {

constexpr int kPixel = 1024;

void Fill(StageEvent& ev, int total, int bonus, int x, int y) {
  ev.Total = total;
  ev.Bonus = bonus;
  ev.X = x;
  ev.Y = y;
}
// A row: the members enter at heights x, x + step, ... with step = (y - x) / total.
void FillRow(StageEvent& ev, int total, int bonus, int x, int y) {
  Fill(ev, total, bonus, total > 0 ? (y - x) / total : 0, x);
}

// The ten type-132 flyers of 5018 and 5037 (for each, the height's draw first).
void Flock(EnemyPlacer& p, int x, int y, int vx, int searchStart) {
  for (int i = 0; i < 10; ++i) {
    const int dy = Rand() % 128;
    const int dx = Rand() % 32;
    p.Place((656 + dx) * kPixel, (y + dy) * kPixel, 132, vx, i * x, searchStart, -1);
  }
}

// "Every n": the tick counts on and, once it has reached n, the member is created; a success
// restarts the tick and counts the member, a failure is tried again on the following call.
template <typename Create>
void Every(StageEvent& ev, int n, Create create) {
  ev.Tick += 1;
  if (ev.Tick < n) return;
  if (create() >= 0) {
    ev.Tick = 0;
    ev.Spawned += 1;
  }
}

// A row member at (670, Y); the following one enters X further down.
template <typename Create>
void EveryInRow(StageEvent& ev, int n, Create create) {
  Every(ev, n, [&] {
    const int slot = create();
    if (slot >= 0) ev.Y = WrapAdd(ev.Y, ev.X);
    return slot;
  });
}

void StepFormation(CGameScene& s, EnemyPlacer& p, int slot) {
  StageEvent& ev = s.StageEvents[slot];
  switch (ev.Command) {
    case 5001:
    case 5006:
    case 5007: {
      const int mode = ev.Command == 5001 ? 0 : ev.Command - 5005;
      Every(ev, 13, [&] { return p.Place(ev.X * kPixel, ev.Y * kPixel, 83, mode, 0, -1, slot); });
      break;
    }
    case 5002:
      EveryInRow(ev, 13, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 80, 0, 0, -1, slot); });
      break;
    case 5008:
      EveryInRow(ev, 13, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 85, 0, 0, -1, slot); });
      break;
    case 5009:
      Every(ev, 17, [&] { return p.Place(ev.X * kPixel, ev.Y * kPixel, 85, 0, 0, -1, slot); });
      break;
    case 5011:
      Every(ev, 7, [&] {
        const int r = p.Place(680 * kPixel, (ev.Y % 400 + 40) * kPixel, 118, ev.X % 2155, 0, -1, slot);
        if (r >= 0) {
          ev.X = WrapMul(ev.X, 144);
          ev.Y = WrapMul(ev.Y, 133);
        }
        return r;
      });
      break;
    case 5012:
      EveryInRow(ev, 9, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 84, 0, 0, -1, slot); });
      break;
    case 5013:
      Every(ev, 7, [&] {
        const int r = p.Place((ev.X % 200 + 400) * kPixel, (ev.Y % 400 + 40) * kPixel, 121, 0, 0, -1, slot);
        if (r >= 0) {
          ev.X = WrapAdd(WrapMul(ev.X, 5), 396);
          ev.Y = WrapAdd(WrapMul(ev.Y, 4), 297);
        }
        return r;
      });
      break;
    case 5014:
      Every(ev, 31, [&] {
        const int r = p.Place(ev.X * kPixel, ev.Y * kPixel, 122, 0, 0, -1, slot);
        if (r >= 0) p.Place(ev.X * kPixel, ev.Y * kPixel, 123, -1459, 6, -1, -1);
        return r;
      });
      break;
    case 5016:
      Every(ev, 25, [&] { return p.Place(ev.X * kPixel, ev.Y * kPixel, 131, 0, 0, -1, slot); });
      break;
    case 5019:
      EveryInRow(ev, 19, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 133, 0, 0, -1, slot); });
      break;
    case 5021:
      EveryInRow(ev, 17, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 140, -7000, 0, -1, slot); });
      break;
    case 5022:
      // Two members a wave; each that is created counts on its own.
      ev.Tick += 1;
      if (ev.Tick >= 13) {
        if (p.Place(ev.X * kPixel, -24 * kPixel, 140, -6144, 6144, -1, slot) >= 0) {
          ev.Tick = 0;
          ev.Spawned += 1;
        }
        if (p.Place(ev.X * kPixel, 504 * kPixel, 140, -6144, -6144, -1, slot) >= 0) {
          ev.Tick = 0;
          ev.Spawned += 1;
        }
      }
      break;
    case 5024:
      Every(ev, 17, [&] {
        return p.Place(ev.X * kPixel, ev.Y * kPixel, 156, (320 - ev.X) * 32, (240 - ev.Y) * 24, -1, slot);
      });
      break;
    case 5026: {
      // One try a member: a failed creation lets the tick pass k and ends the formation. A speed
      // of 0 (or above 32) gives no interval: nothing is created.
      ev.Tick += 1;
      const int speed = std::abs(ev.X);
      const int k = speed > 0 ? 32 / speed : 0;
      if (k > 0 && ev.Tick == k &&
          p.Place(ev.Y * kPixel, (ev.Spawned * k - 400) * kPixel, 155, ev.X, 102400, -1, -1) >= 0) {
        ev.Tick = 0;
        ev.Spawned += 1;
      }
      // The balls carry no event, so nothing else would ever free the record: it is freed once
      // the column is complete or can grow no further.
      if (ev.Spawned >= ev.Total || k == 0 || ev.Tick > k) ev.Command = 0;
      break;
    }
    case 5029:
      Every(ev, 17, [&] { return p.Place(ev.X * kPixel, ev.Y * kPixel, 159, 0, 0, -1, slot); });
      break;
    case 5034:
      EveryInRow(ev, 15, [&] { return p.Place(670 * kPixel, ev.Y * kPixel, 185, 0, 0, -1, slot); });
      break;
    case 5038:
      Every(ev, 17,
            [&] { return p.Place(ev.X * kPixel, ev.Y * kPixel, 85, ev.Y < 240 ? 1 : 2, 0, -1, slot); });
      break;
    case 1400002:
      StepClearSequence(s, ev);
      break;
    default:
      break;
  }
}

}  // namespace

bool StartFormation(CGameScene& s, EnemyPlacer& p, int slot, int command, int x, int y) {
  StageEvent& ev = s.StageEvents[slot];
  const int bandVX = s.BgObjects[8].VX;
  switch (command) {
    case 5001:
    case 5006:
    case 5007:
      Fill(ev, command == 5001 ? 6 : 8, 2000, x, y);
      break;
    case 5002:
      FillRow(ev, 6, 3000, x, y);
      break;
    case 5003:
      Fill(ev, 7, 20000, ev.X, ev.Y);
      for (int i = 0; i < 7; ++i)
        p.Place(680 * kPixel, (144 + 32 * i) * kPixel, 104, 561 * std::abs(i - 3) - 5197, 544 * (i - 3), -1,
                slot);
      break;
    case 5004:
      p.Place(960 * kPixel, 456 * kPixel, 113, bandVX, 0, 320, -1);
      return false;
    case 5005: {
      // Six pieces that scroll with the lower band; the third sits at 459 pixels, in the row
      // with the others, rather than far below the play area.
      static constexpr int kPieces[6][2] = {{690, 470}, {740, 480},  {810, 459},
                                            {920, 480}, {1000, 466}, {1090, 470}};
      for (const auto& piece : kPieces) p.Place(piece[0] * kPixel, piece[1] * kPixel, 105, bandVX, 0, -1, -1);
      return false;
    }
    case 5008:
      FillRow(ev, 6, 4000, x, y);
      break;
    case 5009:
      Fill(ev, 6, 4000, x, y);
      break;
    case 5011:
      Fill(ev, 16, 0, x, y);
      break;
    case 5012:
      FillRow(ev, 5, 10000, x, y);
      break;
    case 5013:
      Fill(ev, s.Rank / 16384 + 5, 4000, x, y);
      break;
    case 5014:
      Fill(ev, s.Rank / 56384 + 5, 5000, x, y);
      break;
    case 5015: {
      const int n = std::min(s.Rank / 15000 + 4, 7);
      Fill(ev, n, 10000, ev.X, ev.Y);
      for (int i = 1; i <= n; ++i) p.Place(680 * kPixel, (x + 60 * i) * kPixel, 125, 0, 0, -1, slot);
      break;
    }
    case 5016:
      Fill(ev, s.Rank / 56384 + 4, 5000, x, y);
      break;
    case 5017:
      p.Place(670 * kPixel, 352 * kPixel, 132, 0, 0, 360, -1);
      return false;
    case 5018:
      Flock(p, x, y, 1, 360);
      return false;
    case 5019:
      FillRow(ev, std::min(s.Rank / 24000 + 4, 10), 3000, x, y);
      break;
    case 5020: {
      static constexpr int kAt[6][2] = {{600, -160}, {680, -100}, {740, -40},
                                        {740, 520},  {680, 580},  {600, 640}};
      Fill(ev, 6, 20000, ev.X, ev.Y);
      for (const auto& at : kAt) p.Place(at[0] * kPixel, at[1] * kPixel, 134, 0, 0, -1, slot);
      break;
    }
    case 5021:
      FillRow(ev, 6, 3000, x, y);
      break;
    case 5022:
      Fill(ev, 6, 3000, x, -24);
      break;
    case 5023:
      p.Place(670 * kPixel, 374 * kPixel, 132, 2, 0, 360, -1);
      return false;
    case 5024:
      Fill(ev, 6, 10000, x, y);
      break;
    case 5025: {
      const int parent = p.Place(y * kPixel, -240 * kPixel, 165, x, 0, -1, -1);
      for (const int vy : {122880, 81920, 40960, -40960, -81920, -122880})
        p.Place(y * kPixel, -240 * kPixel, 155, x, vy, parent, -1);
      return false;
    }
    case 5026:
      Fill(ev, 12, 0, x, y);
      break;
    case 5029:
      Fill(ev, 6, 4000, x, y);
      break;
    case 5034:
      FillRow(ev, 7, 5000, x, y);
      break;
    case 5036:
      if (y <= 0) return false;  // no members: a record that nothing would ever free
      Fill(ev, y, 10000, ev.X, ev.Y);
      for (int i = 1; i <= y; ++i)
        p.Place(x * kPixel, 500 * kPixel, 160, static_cast<int>(-460800LL * i / y), i, -1, slot);
      break;
    case 5037:
      Flock(p, x, y, 6, 320);
      return false;
    case 5038:
      Fill(ev, 8, 4000, x, y);
      break;
    default:
      return false;  // 5010, 5027, 5028, 5030 to 5033 and 5035 do nothing
  }
  ev.Command = command;
  return true;
}

void FormationRutineWith(CGameScene& s, EnemyPlacer& p) {
  for (int slot = 0; slot < STAGE_EVENT_COUNT; ++slot) {
    const StageEvent& ev = s.StageEvents[slot];
    if (ev.Command != 0 && ev.Spawned < ev.Total) StepFormation(s, p, slot);
  }
}
