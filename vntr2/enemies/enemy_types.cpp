// The enemy type table of the game scene: clearing the pool and the table, the enemy cells and the
// rows of every enemy type.
#include "vntr2/enemies/enemy_types.h"

#include <cstring>

#include "vntr2/game_scene.h"

int CGameScene::DefineEnemyType(int type, int score, int hp, int flags, int dx, int dy, int w, int h,
                                int cell, int link) {
  if (type < 1 || type >= ENEMY_TYPE_COUNT) return 0;
  EnemyType& t = EnemyTypes[type];
  t.Score = score;
  t.Hp = hp;
  t.Flags = flags;
  t.HitDX = dx * 1024;
  t.HitDY = dy * 1024;
  t.HitW = w * 1024;
  t.HitH = h * 1024;
  t.Cell = cell;
  t.Link = link;
  return 1;
}

void CGameScene::InitEnemyTable() {
  // Free slots carry no stage event, so nothing that tests a free slot can count one.
  std::memset(Enemies, 0, sizeof Enemies);
  for (Enemy& e : Enemies) {
    e.Flags = 3;
    e.Type = 0;
    e.Event = -1;
  }
  std::memset(EnemyTypes, 0, sizeof EnemyTypes);
  for (EnemyType& t : EnemyTypes) t.Flags = 3;
  for (const EnemyCellRange& c : kEnemyCells) {
    for (int cell = c.first; cell <= c.last; ++cell) {
      const int i = cell - c.first;
      SetCell(cell, c.x + c.stepX * i, c.y + c.stepY * i, c.width, c.height, c.slot);
    }
  }
  for (const EnemyTypeRow& r : kEnemyTypeRows) {
    DefineEnemyType(r.type, r.score, r.hp, r.flags, r.dx, r.dy, r.w, r.h, r.cell, r.link);
  }
}
