// CTwinStickInput: calibration, the per-frame poll of keyboard and sticks, recording and replay.
#include "minigames/rime256/twin_stick_input.h"

#include <cstring>

#include "platform/core/debug.h"
#include "platform/win/keys.h"

namespace {

// The high bit of GetAsyncKeyState is set while the key is down at the moment of the call, so this
// reads the current state rather than presses since the last call.
bool KeyHeld(int vk) { return (win::GetAsyncKeyState(vk) & 0x8000) != 0; }

// Per-player totals for one poll. Each stick adds its scaled deflection and button masks, and the
// keyboard adds to player 1. Only the sign of x and y, and whether a button total is non-zero,
// reach the bits.
struct Sums {
  int x = 0, y = 0;
  int button[3] = {};
};

// One input's counter: + 1 up to the cap while held, else 0.
void CountHold(std::int32_t* counter, bool held) {
  // A released input drops straight to 0, so a counter of 1 marks the first frame of a press.
  if (!held)
    *counter = 0;
  else if (*counter < INPUT_HOLD_MAX)
    ++*counter;
}

}  // namespace

CTwinStickInput::CTwinStickInput() {
  LoadCapture();
  InitJoystick();
}

int CTwinStickInput::LoadCapture() { return LoadCaptureFile("vntr2.cap", m_Capture); }

// Resets the first-stick setting so joystick 1 drives player 2. It then reads capabilities only
// for sticks that answered during calibration, because Poll divides by their axis ranges.
int CTwinStickInput::InitJoystick() {
  m_FirstStickPlayer = 1;
  Calibrate();
  for (int i = 0; i < 2; ++i)
    if (m_Present[i]) mm::joyGetDevCaps(static_cast<win::UINT>(i), &m_Caps[i], sizeof(mm::JOYCAPS));
  return 1;
}

// Whatever position a present stick reports now becomes its centre, so a stick held off-centre
// here reads as deflected in every later poll. The second stick is logged only when it fails.
int CTwinStickInput::Calibrate() {
  for (int i = 0; i < 2; ++i) {
    mm::JOYINFOEX info;
    info.dwFlags = mm::JOY_RETURNALL;
    m_Present[i] = mm::joyGetPosEx(static_cast<win::UINT>(i), &info) == mm::JOYERR_NOERROR ? 1 : 0;
    if (m_Present[i]) {
      m_CentreX[i] = static_cast<int>(info.dwXpos);
      m_CentreY[i] = static_cast<int>(info.dwYpos);
    }
  }
  win::OutputDebugString(m_Present[0] ? "Stick1:caribrate successed\n" : "Stick1:can't caribrate\n");
  if (!m_Present[1]) win::OutputDebugString("Stick2:can't caribrate\n");
  return 1;
}

// A non-zero flag gives index 0, which is player 1's totals. Zero gives index 1.
void CTwinStickInput::SetFirstStickPlayer(int flag) { m_FirstStickPlayer = flag ? 0 : 1; }

int CTwinStickInput::Poll() {
  Sums sums[2];
  m_Bits[0] = m_Bits[1] = 0;
  for (int stick = 0; stick < 2; ++stick) {
    if (!m_Present[stick]) continue;
    mm::JOYINFOEX info;
    info.dwFlags = mm::JOY_RETURNALL;
    if (mm::joyGetPosEx(static_cast<win::UINT>(stick), &info) != mm::JOYERR_NOERROR) continue;
    // Joystick 1 goes to the player chosen by SetFirstStickPlayer, and joystick 2 always adds to
    // player 2.
    Sums& s = sums[stick == 0 ? m_FirstStickPlayer : 1];
    // An axis whose range is 0 (capabilities not readable) adds nothing.
    const long long rangeX = static_cast<long long>(m_Caps[stick].wXmax) - m_Caps[stick].wXmin;
    const long long rangeY = static_cast<long long>(m_Caps[stick].wYmax) - m_Caps[stick].wYmin;
    // Deflection from the calibrated centre is scaled by 20 over the axis range and truncated
    // toward zero. On a range of 65535, 8000 gives 2 and 3300 gives 1.
    if (rangeX != 0)
      s.x += static_cast<int>((static_cast<long long>(info.dwXpos) - m_CentreX[stick]) * 20 / rangeX);
    if (rangeY != 0)
      s.y += static_cast<int>((static_cast<long long>(info.dwYpos) - m_CentreY[stick]) * 20 / rangeY);
    // The masks leave 1, 2 or 4, and only whether each total is non-zero is used below.
    s.button[0] += static_cast<int>(info.dwButtons & 1);
    s.button[1] += static_cast<int>(info.dwButtons & 2);
    s.button[2] += static_cast<int>(info.dwButtons & 4);
  }
  // Keys add to player 1's totals after the sticks, so a key and an equal opposite deflection
  // cancel to 0.
  Sums& k = sums[0];
  if (KeyHeld(win::VK_NUMPAD4) || KeyHeld(win::VK_LEFT)) k.x -= 1;
  if (KeyHeld(win::VK_NUMPAD6) || KeyHeld(win::VK_RIGHT)) k.x += 1;
  if (KeyHeld(win::VK_NUMPAD8) || KeyHeld(win::VK_UP)) k.y -= 1;
  if (KeyHeld(win::VK_NUMPAD2) || KeyHeld(win::VK_DOWN)) k.y += 1;
  if (KeyHeld(win::VK_SPACE) || KeyHeld('Z')) k.button[0] = 1;
  if (KeyHeld('N') || KeyHeld('X')) k.button[1] = 1;
  if (KeyHeld('M') || KeyHeld('C')) k.button[2] = 1;

  for (int p = 0; p < 2; ++p) {
    const Sums& s = sums[p];
    std::uint8_t bits = 0;
    if (s.x < 0) bits |= INPUT_LEFT;
    if (s.x > 0) bits |= INPUT_RIGHT;
    if (s.y < 0) bits |= INPUT_UP;
    if (s.y > 0) bits |= INPUT_DOWN;
    if (s.button[0]) bits |= INPUT_BUTTON1;
    if (s.button[1]) bits |= INPUT_BUTTON2;
    if (s.button[2]) bits |= INPUT_BUTTON3;
    m_Bits[p] = bits;
    Count(m_Hold, p, bits);
  }
  if (m_Record) {
    // Once the buffer is full, the index is held on the last frame, so every further poll
    // overwrites that slot.
    if (m_FrameIndex >= CAPTURE_FRAMES) m_FrameIndex = CAPTURE_FRAMES - 1;
    // Each frame takes two bytes: player 1's bits, then player 2's.
    m_Capture[2 * m_FrameIndex] = m_Bits[0];
    m_Capture[2 * m_FrameIndex + 1] = m_Bits[1];
    ++m_FrameIndex;
  }
  return 1;
}

// Counters are laid out as group x 4 + player, and only player slots 0 and 1 are written.
void CTwinStickInput::Count(std::int32_t* counters, int player, std::uint8_t bits) {
  CountHold(&counters[HOLD_LEFT * 4 + player], bits & INPUT_LEFT);
  CountHold(&counters[HOLD_RIGHT * 4 + player], bits & INPUT_RIGHT);
  CountHold(&counters[HOLD_UP * 4 + player], bits & INPUT_UP);
  CountHold(&counters[HOLD_DOWN * 4 + player], bits & INPUT_DOWN);
  CountHold(&counters[HOLD_BUTTON1 * 4 + player], bits & INPUT_BUTTON1);
  CountHold(&counters[HOLD_BUTTON2 * 4 + player], bits & INPUT_BUTTON2);
  CountHold(&counters[HOLD_BUTTON3 * 4 + player], bits & INPUT_BUTTON3);
}

void CTwinStickInput::StartRecord() {
  m_Record = 1;
  m_FrameIndex = 0;
}

void CTwinStickInput::StopRecord() {
  // Resetting the shared index here is what makes a following ReplayStep start at frame 0.
  m_Record = 0;
  m_FrameIndex = 0;
}

// Replay feeds the recorded bits through the same counting into m_Replay and leaves the live
// m_Hold untouched. Past the last frame the index is clamped, so that frame repeats.
void CTwinStickInput::ReplayStep(std::int32_t* out) {
  if (m_FrameIndex >= CAPTURE_FRAMES) m_FrameIndex = CAPTURE_FRAMES - 1;
  const std::uint8_t bits[2] = {m_Capture[2 * m_FrameIndex], m_Capture[2 * m_FrameIndex + 1]};
  ++m_FrameIndex;
  for (int p = 0; p < 2; ++p) Count(m_Replay, p, bits[p]);
  // out may be null. Otherwise it receives all 28 replay counters.
  if (out) std::memcpy(out, m_Replay, sizeof(m_Replay));
}
