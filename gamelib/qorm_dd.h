// The game library serves vntr2, qormgame and the mini games. Its classes keep the application
// framework's conventions they stand in for: C-prefixed classes, m_-prefixed members with
// type prefixes (m_p, m_h, m_n); keep them so rather than normalise them.
//
// QormDD: the game library's DirectDraw screen. Opens an 8-bit display in one of four modes, owns
// the primary surface and the back buffer, holds 16 picture slots built from CDib pictures, keeps
// the base palette for fades and presents each frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gamelib/dib.h"
#include "platform/core/wintypes.h"
#include "platform/ddraw/ddraw.h"

// Screen modes: always 8 bits per pixel.
enum QormDDMode : int {
  QORMDD_320x240_WINDOW = 0,
  QORMDD_640x480_WINDOW = 1,
  QORMDD_320x240_FULLSCREEN = 16,
  QORMDD_640x480_FULLSCREEN = 17,
};

// Per-slot source of the picture, plus where its surface lives.
enum SlotLoadFlags : int {
  SLOT_FROM_RESOURCE = 1,
  SLOT_FROM_FILE = 2,
  SLOT_SYSTEM_MEMORY = 0x100,
};

// How the programs that share this screen differ from one another.
struct QormDDOptions {
  // Type word picture files must start with: 0xAB10 for vntr2's folder, "BM" for plain BMP files.
  win::WORD fileTypeWord = CDib::kTypeWordAB10;
  // Caption of the set-up failure message boxes.
  const char* errorCaption = "Vntr2 DirectDreaw Error";
  // Debugger text when a slot's picture cannot be loaded.
  const char* pictureErrorText = "Can't Initialize DIB\n";
  // Hide the window before a set-up failure message.
  bool hideWindowOnFailure = true;
  // Set-up failure messages belong to the screen's window (otherwise they have no owner).
  bool messageOwnedByWindow = false;
  // After a loss: true copies back the pixels saved by Deactivate; false rebuilds every slot from
  // its resource or file (without setting a palette).
  bool restoreSavedPixels = true;
};

// The screen of zlmx, zofina and rollomon: "BM" picture files, "DirectDraw Error" boxes owned by
// the window that stays shown, slots rebuilt from their sources after a loss. The programs differ
// only in the text for a picture that cannot be loaded.
inline QormDDOptions MiniGameScreenOptions(const char* pictureErrorText) {
  QormDDOptions options;
  options.fileTypeWord = CDib::kTypeWordBM;
  options.errorCaption = "DirectDraw Error";
  options.pictureErrorText = pictureErrorText;
  options.hideWindowOnFailure = false;
  options.messageOwnedByWindow = true;
  options.restoreSavedPixels = false;
  return options;
}

class QormDD {
 public:
  static constexpr int kSlots = 16;

  QormDD();
  explicit QormDD(const QormDDOptions& options);
  virtual ~QormDD();
  QormDD(const QormDD&) = delete;
  QormDD& operator=(const QormDD&) = delete;

  int Init(win::HWND window, int mode, int hardware);
  // videoMemory 0 puts the slot surface in system memory. Only the palette entries first to
  // first + count - 1 (limited to 0..255) are taken from the picture when setPalette is 1.
  int LoadSlotResource(int resourceId, int slot, int setPalette, int videoMemory, int firstColour,
                       int colourCount);
  int LoadSlotFile(const char* fileName, int slot, int setPalette, int videoMemory, int firstColour,
                   int colourCount);
  // The forms without a colour range take the picture's whole colour table.
  int LoadSlotResource(int resourceId, int slot, int setPalette, int videoMemory) {
    return LoadSlotResource(resourceId, slot, setPalette, videoMemory, 0, 256);
  }
  int LoadSlotFile(const char* fileName, int slot, int setPalette, int videoMemory) {
    return LoadSlotFile(fileName, slot, setPalette, videoMemory, 0, 256);
  }
  int InitDIB(int slot, int setPalette, int firstColour, int colourCount);
  int Clear(int left, int top, int right, int bottom, int colour);
  int Present(int wait);
  int Deactivate();
  int Restore();
  int UpdateWindowRect(win::HWND window);
  int ValidatePaint(win::HWND window);
  int GetMode() const { return m_Mode; }
  int SetFillColor(int colour);
  // Builds the faded palette of entries first..last; the next Present (or ApplyPalette) sets it.
  int SetPaletteFade(int level, int red, int green, int blue, int first, int last);
  // The immediate form: all 256 entries, set on the primary surface at once and released.
  int SetPaletteFade(int level, int red, int green, int blue);
  int ApplyPalette();
  int Circle(int x, int y, int radius);
  void Release();

  // What the sprite table and the scenes draw on.
  int IsInitialised() const { return m_Initialised; }
  unsigned GetWidth() const { return m_Width; }
  unsigned GetHeight() const { return m_Height; }
  dd::IDirectDrawSurface3* GetPrimary() const { return m_pPrimary; }
  dd::IDirectDrawSurface3* GetBackBuffer() const { return m_pBackBuffer; }
  dd::IDirectDrawSurface3* GetSlotSurface(int slot) const {
    return slot >= 0 && slot < kSlots ? m_pSlotSurfaces[slot] : nullptr;
  }
  const win::PALETTEENTRY* GetPaletteCopy() const { return m_PaletteCopy; }
  int GetPalettePending() const { return m_PalettePending; }
  int GetFillColor() const { return m_FillColor; }
  const win::RECT& GetWindowRectangle() const { return m_WindowRect; }
  win::HRESULT GetLastResult() const { return m_LastResult; }
  const QormDDOptions& GetOptions() const { return m_Options; }

 private:
  int FailInit(const char* utf8Text);
  dd::IDirectDrawSurface3* CreatePlainSurface(unsigned width, unsigned height, bool systemMemory);
  void ReleasePalette();
  void FreeSavedPixels();

  QormDDOptions m_Options;
  win::HWND m_hWnd = nullptr;
  win::HDC m_hWindowDC = nullptr;
  win::HWND m_hDCWindow = nullptr;  // the window m_hWindowDC belongs to
  int m_Mode = 0;
  int m_FullScreen = 0;
  int m_Hardware = 0;
  win::RECT m_WindowRect{};
  int m_Initialised = 0;
  std::unique_ptr<CDib> m_pCurrentPicture;
  int m_SlotResourceIds[kSlots] = {};
  std::string m_SlotFileNames[kSlots];  // the slot's own copy of the name
  int m_SlotLoadFlags[kSlots] = {};
  int m_FillColor = 0;
  win::HRESULT m_LastResult = 0;
  unsigned m_Width = 0;
  unsigned m_Height = 0;
  dd::IDirectDraw* m_pDirectDraw = nullptr;
  dd::IDirectDrawPalette* m_pPalette = nullptr;
  win::PALETTEENTRY m_PaletteCopy[256] = {};
  int m_PalettePending = 0;
  dd::IDirectDrawSurface3* m_pPrimary = nullptr;
  dd::IDirectDrawSurface3* m_pBackBuffer = nullptr;
  dd::IDirectDrawSurface3* m_pSlotSurfaces[kSlots] = {};
  dd::IDirectDrawClipper* m_pClipper = nullptr;
  std::unique_ptr<win::BYTE[]> m_pSavedPixels[kSlots];
  unsigned m_SavedWidth[kSlots] = {};
  unsigned m_SavedHeight[kSlots] = {};
};
