// One player's keyboard and first joystick with six hold counters, read once per frame. The form
// decides the stick's dead range, the button-1 keys and how joystick buttons count.
#pragma once
#include <cstdint>

#include "platform/mm/joystick.h"

enum class SimpleInputForm {
  Qormgame,  // a third of the range; Space, Z, keypad 0; button bits 0 and 1
  Zlmx,      // a twentieth; Space, Z; any button holds both buttons
  Zofina,    // as Zlmx
  Rollomon,  // a twentieth; Space, Z; button bits 0 and 1
};

constexpr std::int32_t kHoldCounterMax = 30000;

class CSimpleInput {
 public:
  explicit CSimpleInput(SimpleInputForm form = SimpleInputForm::Qormgame);
  ~CSimpleInput() {}

  // 1 when joystick 0 answers (its rest position becomes the centre), else 0.
  int InitJoystick();
  int Calibrate();
  // 1 after updating the counters. When the joystick stops answering it is marked absent and the
  // keyboard alone is read, so nothing stays held by itself.
  int Poll();
  void Nop() {}

  std::int32_t up = 0;
  std::int32_t down = 0;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t button1 = 0;
  std::int32_t button2 = 0;
  mm::JOYCAPS capabilities{};
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  std::int32_t joystickPresent = 0;
  SimpleInputForm form;
};
