// Small DirectDraw helpers shared by the game library's screen and Rime256: releasing an interface
// once, the rectangle a windowed present goes to, the set-up failure texts and the windowed
// palette's entry flags.
#pragma once
#include "platform/core/wintypes.h"
#include "platform/win/window.h"

namespace gamelib {

// Releases the interface if there is one and forgets it.
template <class T>
void SafeRelease(T*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

// The window's client area in screen coordinates.
inline win::RECT ClientRectOnScreen(win::HWND window) {
  win::RECT rect{};
  win::GetClientRect(window, &rect);
  win::POINT origin{0, 0};
  win::ClientToScreen(window, &origin);
  return {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
}

// Texts of the boxes shown when the screen cannot be set up (UTF-8 here, Shift-JIS when shown).
inline constexpr const char* kTextCreateFailed = "DirectDrawオブジェクトの生成に失敗しました。";
inline constexpr const char* kTextCooperativeFailed = "協調レベルの設定に失敗しました。";
inline constexpr const char* kTextDisplayModeFailed = "解像度の切り替えに失敗しました。";
inline constexpr const char* kTextPrimaryFailed = "プライマリサーフェスの生成に失敗しました";
inline constexpr const char* kTextBackBufferFailed = "オフスクリーン（バッファ）の生成に失敗しました";

// A windowed 256-colour palette leaves the desktop's 20 static colours (entries 0-9 and 246-255)
// to the system, animates entries 10-225 and keeps 226-245 as the game's own fixed colours.
inline constexpr int kFirstGameColour = 10;
inline constexpr int kFirstFixedColour = 226;
inline constexpr int kFirstUpperStaticColour = 246;

// The flags a windowed palette gives entry `index`.
inline win::BYTE WindowedPaletteFlags(int index) {
  if (index < kFirstGameColour || index >= kFirstUpperStaticColour) return win::PC_EXPLICIT;
  if (index < kFirstFixedColour) return win::PC_RESERVED | win::PC_NOCOLLAPSE;
  return win::PC_NOCOLLAPSE;
}

}  // namespace gamelib
