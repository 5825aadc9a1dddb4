// The empty base member of the play scene, the title and the ranking table.
#pragma once

class CSceneBase {
 public:
  CSceneBase() {}
  ~CSceneBase() {}
};
