// Input device: devices into hold counters and movement sums, capture recording and replay.
#include "gamelib/input_device.h"

#include <cstring>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/win/keys.h"

namespace {

// GetAsyncKeyState sets the top bit of its 16-bit result while the key is down; the low bit,
// pressed since the last call, is ignored here.
bool KeyHeld(int vk) { return (static_cast<std::uint16_t>(win::GetAsyncKeyState(vk)) & 0x8000) != 0; }

}  // namespace

CInputDevice::CInputDevice() {
  m_Stick0Player = 1;
  m_Record = 0;
  m_FrameIndex = 0;
  // The capture loads before the sticks are calibrated; when the file is absent or of another
  // size, m_Capture keeps its zero start and a replay yields no input.
  LoadCapture("vntr2.cap");
  InitJoystick();
}

int CInputDevice::InitJoystick() {
  // Re-initialising hands stick 0 back to player 1, undoing SetKeyboardPlayer.
  m_Stick0Player = 1;
  Calibrate();
  for (int i = 0; i < 2; ++i)
    if (m_StickPresent[i]) mm::joyGetDevCaps(static_cast<win::UINT>(i), &m_Caps[i], sizeof(mm::JOYCAPS));
  return 1;
}

// A stick counts as present only when both its position and its capabilities can be read; each
// call reports per stick to the debugger.
int CInputDevice::Calibrate() {
  for (int i = 0; i < 2; ++i) {
    mm::JOYINFOEX info;
    info.dwFlags = mm::JOY_RETURNALL;
    if (mm::joyGetPosEx(static_cast<win::UINT>(i), &info) == mm::JOYERR_NOERROR &&
        mm::joyGetDevCaps(static_cast<win::UINT>(i), &m_Caps[i], sizeof(mm::JOYCAPS)) == mm::JOYERR_NOERROR) {
      // The centre is the middle of the range the driver reports, not where the stick rests: wXmin
      // 0 and wXmax 65535 give 32767.
      m_Centre[i][0] = static_cast<int>((m_Caps[i].wXmin + m_Caps[i].wXmax) / 2);
      m_Centre[i][1] = static_cast<int>((m_Caps[i].wYmin + m_Caps[i].wYmax) / 2);
      m_StickPresent[i] = 1;
      win::OutputDebugString("Stick:caribrate successed\n");
    } else {
      m_StickPresent[i] = 0;
      win::OutputDebugString("Stick:can't caribrate\n");
    }
  }
  return 1;
}

// Adds into r, which starts zeroed: sticks and keys sum, so opposite inputs for one player cancel.
// Stick 1 always feeds player 1 and the keyboard always player 0.
void CInputDevice::ReadDevices(Reading* r) {
  for (int stick = 0; stick < 2; ++stick) {
    if (!m_StickPresent[stick]) continue;
    mm::JOYINFOEX info;
    info.dwFlags = mm::JOY_RETURNALL | mm::JOY_USEDEADZONE;
    // A stick that fails to read this frame is skipped but stays marked present.
    if (mm::joyGetPosEx(static_cast<win::UINT>(stick), &info) != mm::JOYERR_NOERROR) continue;
    const int p = stick == 0 ? m_Stick0Player : 1;
    const int rangeX = static_cast<int>(m_Caps[stick].wXmax) - static_cast<int>(m_Caps[stick].wXmin);
    const int rangeY = static_cast<int>(m_Caps[stick].wYmax) - static_cast<int>(m_Caps[stick].wYmin);
    // Offset times 4 over the range truncates toward zero, so it counts only from a quarter of the
    // range off centre: range 65535, centre 32767, position 49151 gives 65536 / 65535 = 1,
    // position 45000 gives 0.
    if (rangeX != 0) r->x[p] += (static_cast<int>(info.dwXpos) - m_Centre[stick][0]) * 4 / rangeX;
    if (rangeY != 0) r->y[p] += (static_cast<int>(info.dwYpos) - m_Centre[stick][1]) * 4 / rangeY;
    if (info.dwButtons & 1) r->button[p][0] = 1;
    if (info.dwButtons & 2) r->button[p][1] = 1;
    if (info.dwButtons & 4) r->button[p][2] = 1;
  }
  if (KeyHeld(win::VK_NUMPAD4) || KeyHeld(win::VK_LEFT)) r->x[0] -= 1;
  if (KeyHeld(win::VK_NUMPAD6) || KeyHeld(win::VK_RIGHT)) r->x[0] += 1;
  if (KeyHeld(win::VK_NUMPAD8) || KeyHeld(win::VK_UP)) r->y[0] -= 1;
  if (KeyHeld(win::VK_NUMPAD2) || KeyHeld(win::VK_DOWN)) r->y[0] += 1;
  if (KeyHeld(win::VK_SPACE) || KeyHeld('Z')) r->button[0][0] = 1;
  if (KeyHeld('N') || KeyHeld('X')) r->button[0][1] = 1;
  if (KeyHeld('M') || KeyHeld('C')) r->button[0][2] = 1;
}

// A counter rises while its input is held, stops at INPUT_HOLD_MAX and drops to 0 on release, so
// the first held frame reads 1. Groups follow HoldGroup, not the bit order: INPUT_LEFT goes to
// HOLD_LEFT (2), so player 1's left is index 9.
void CInputDevice::CountHolds(std::int32_t* hold, int player, std::uint8_t bits) {
  auto count = [&](int group, bool held) {
    std::int32_t& c = hold[group * 4 + player];
    c = held ? (c < INPUT_HOLD_MAX ? c + 1 : INPUT_HOLD_MAX) : 0;
  };
  count(HOLD_LEFT, bits & INPUT_LEFT);
  count(HOLD_RIGHT, bits & INPUT_RIGHT);
  count(HOLD_UP, bits & INPUT_UP);
  count(HOLD_DOWN, bits & INPUT_DOWN);
  count(HOLD_BUTTON1, bits & INPUT_BUTTON1);
  count(HOLD_BUTTON2, bits & INPUT_BUTTON2);
  count(HOLD_BUTTON3, bits & INPUT_BUTTON3);
}

// Once per frame: the sign of each summed axis becomes a direction bit, so any deflection past the
// threshold reads as full.
int CInputDevice::Poll() {
  Reading r;
  ReadDevices(&r);
  std::uint8_t bits[2] = {};
  for (int p = 0; p < 2; ++p) {
    if (r.x[p] < 0) bits[p] |= INPUT_LEFT;
    if (r.x[p] > 0) bits[p] |= INPUT_RIGHT;
    if (r.y[p] < 0) bits[p] |= INPUT_UP;
    if (r.y[p] > 0) bits[p] |= INPUT_DOWN;
    if (r.button[p][0]) bits[p] |= INPUT_BUTTON1;
    if (r.button[p][1]) bits[p] |= INPUT_BUTTON2;
    if (r.button[p][2]) bits[p] |= INPUT_BUTTON3;
  }
  {
    // Taken so CopyLive on another thread never sees the counters half updated.
    std::lock_guard lock(m_MoveLock);
    for (int p = 0; p < 2; ++p) CountHolds(m_Live.Hold, p, bits[p]);
  }
  if (m_Record) {
    // Past 8,000 frames the recording keeps overwriting the last frame; each frame holds player
    // 0's byte then player 1's.
    if (m_FrameIndex >= CAPTURE_FRAMES) m_FrameIndex = CAPTURE_FRAMES - 1;
    m_Capture[2 * m_FrameIndex] = bits[0];
    m_Capture[2 * m_FrameIndex + 1] = bits[1];
    ++m_FrameIndex;
  }
  return 1;
}

// Each call adds one step per player: 1024 straight, 768 on each axis diagonally. A call with no
// input still counts as a sample, so short presses give smaller averages.
int CInputDevice::Sample() {
  Reading r;
  ReadDevices(&r);
  std::lock_guard lock(m_MoveLock);
  for (int p = 0; p < 2; ++p) {
    // Up 1, right 2, down 4, left 8: up with right is 3, giving (768, -768). Up with down cannot
    // occur, since an axis has one sign.
    int direction = 0;
    if (r.x[p] < 0) direction += 8;
    if (r.x[p] > 0) direction += 2;
    if (r.y[p] < 0) direction += 1;
    if (r.y[p] > 0) direction += 4;
    int dx = 0, dy = 0;
    switch (direction) {
      case 1:
        dy = -1024;
        break;
      case 4:
        dy = 1024;
        break;
      case 8:
        dx = -1024;
        break;
      case 2:
        dx = 1024;
        break;
      case 3:
        dx = 768;
        dy = -768;
        break;
      case 6:
        dx = 768;
        dy = 768;
        break;
      case 9:
        dx = -768;
        dy = -768;
        break;
      case 12:
        dx = -768;
        dy = 768;
        break;
      default:
        break;
    }
    m_Live.SumX[p] += dx;
    m_Live.SumY[p] += dy;
    m_Live.SampleCount[p] += 1;
  }
  return 1;
}

// The average is the sum over the count, truncated: samples 1024, 1024, 1024 and 0 give 3072 / 4 =
// 768. A player with no samples since the last take keeps the old averages; slots 2 and 3 are
// never sampled.
void CInputDevice::TakeMovement() {
  std::lock_guard lock(m_MoveLock);
  for (int p = 0; p < 4; ++p) {
    if (m_Live.SampleCount[p] == 0) continue;
    m_Live.AverageX[p] = m_Live.SumX[p] / m_Live.SampleCount[p];
    m_Live.AverageY[p] = m_Live.SumY[p] / m_Live.SampleCount[p];
    m_Live.SumX[p] = 0;
    m_Live.SumY[p] = 0;
    m_Live.SampleCount[p] = 0;
  }
}

// The whole block, hold counters and movement alike, under the lock; destination must hold 48
// integers.
void CInputDevice::CopyLive(std::int32_t* destination) {
  std::lock_guard lock(m_MoveLock);
  std::memcpy(destination, &m_Live, sizeof(m_Live));
}

// Value 0 gives stick 0 to player 1, any other value to player 0.
void CInputDevice::SetKeyboardPlayer(int value) { m_Stick0Player = value == 0 ? 1 : 0; }

void CInputDevice::StartRecording() {
  // Both starting and stopping rewind the frame index, which replay shares, so a replay after
  // StopRecording begins at the first frame.
  m_Record = 1;
  m_FrameIndex = 0;
}

void CInputDevice::StopRecording() {
  m_Record = 0;
  m_FrameIndex = 0;
}

// Replays the next captured frame into m_Replay's hold counters by the live rules; past the last
// frame the last one repeats. A null destination only advances the state.
void CInputDevice::ReplayStep(std::int32_t* destination) {
  if (m_FrameIndex >= CAPTURE_FRAMES) m_FrameIndex = CAPTURE_FRAMES - 1;
  const std::uint8_t bits[2] = {m_Capture[2 * m_FrameIndex], m_Capture[2 * m_FrameIndex + 1]};
  ++m_FrameIndex;
  for (int p = 0; p < 2; ++p) CountHolds(m_Replay.Hold, p, bits[p]);
  if (destination) std::memcpy(destination, &m_Replay, sizeof(m_Replay));
}

// A missing file is only written to the debugger; other open failures and a wrong size are
// reported too. A 100-byte file is reported as cut short against 16,000.
int LoadCaptureFile(const char* fileName, std::uint8_t* buffer) {
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING,
                                     win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("CRanking::LoadScore() Can't open file");
    // Every game that reads input asks for the capture; only the one with an attract demo ships
    // it, and names it when it is absent.
    if (win::GetLastError() != win::ERROR_FILE_NOT_FOUND)
      hako::files::ReportUnloadable(fileName, hako::files::OpenFailure());
    return 0;
  }
  const win::DWORD size = win::GetFileSize(file, nullptr);
  if (size != CAPTURE_BYTES) {
    win::OutputDebugString("CRanking::LoadScore() Invalid filesize");
    hako::files::ReportUnloadable(fileName, size < CAPTURE_BYTES
                                                ? hako::files::CutShort(size, CAPTURE_BYTES).c_str()
                                                : "larger than a capture file");
    win::CloseHandle(file);
    return 0;
  }
  // The read goes into temp first, so a short read leaves the caller's buffer untouched.
  std::uint8_t temp[CAPTURE_BYTES];
  win::DWORD read = 0;
  if (win::ReadFile(file, temp, CAPTURE_BYTES, &read, nullptr) && read == CAPTURE_BYTES)
    std::memcpy(buffer, temp, CAPTURE_BYTES);
  win::CloseHandle(file);
  return 1;
}

int CInputDevice::LoadCapture(const char* fileName) { return LoadCaptureFile(fileName, m_Capture); }

// OPEN_ALWAYS creates the file or reuses one; 1 only when all 16,000 bytes are written, with the
// end set and the handle closed either way.
int CInputDevice::SaveCapture(const char* fileName) {
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_WRITE, 0, nullptr, win::OPEN_ALWAYS,
                                     win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("CRanking::SaveScore() Can't open file");
    return 0;
  }
  // Writing starts at byte 0 of a reused file, overwriting it.
  win::SetFilePointer(file, 0, nullptr, win::FILE_BEGIN);
  win::DWORD written = 0;
  const bool ok =
      win::WriteFile(file, m_Capture, CAPTURE_BYTES, &written, nullptr) && written == CAPTURE_BYTES;
  // A longer file left from before would no longer load: cut it to the capture's size.
  win::SetEndOfFile(file);
  win::CloseHandle(file);
  return ok ? 1 : 0;
}
