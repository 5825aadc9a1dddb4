// Icons: LoadIcon finds a group icon resource and decodes the image it chooses; the pictures of
// icon handles and the window classes' icons, for the real window and the toolkit's dialogs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/wintypes.h"

namespace win {

// The program's icon named `name` (a group icon resource): the image nearest to 32x32, with the
// most colours at that size. Null when there is no such group, or its directory or image is
// damaged. With no instance, the system's icons IDI_APPLICATION.. (handles without a picture).
// The same resource gives the same handle.
HICON LoadIcon(HINSTANCE instance, const char* name);

}  // namespace win

namespace hako::icons {

// An icon image as shown: 0xAARRGGBB, top row first; alpha 0 where the mask leaves the
// background, 255 elsewhere (or the image's own alpha at 32 bits).
struct IconPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

// Decodes one icon image (an RT_ICON resource: a 40-byte information header whose height counts
// the colour rows and the mask rows, the colour table, the colour rows, the 1-bit mask rows, all
// bottom-up). False for anything damaged or of a kind icons never had.
bool DecodeIconImage(const std::uint8_t* data, std::size_t size, IconPicture* out);

// The picture of an icon handle from LoadIcon; null for a system icon, null or any other handle.
const IconPicture* PictureOf(win::HICON icon);
// The icon of the window's class; null when the window or its class has none.
win::HICON ClassIconOf(win::HWND window);

}  // namespace hako::icons
