// CRime16: the nine 640x488 picture layers and the 256-entry palette of the Rime256 screen, with the
// BMP loader that fills a layer and a range of the palette.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/wintypes.h"

// The two editions of the screen: the current one (zelkou) and the older one (wispo).
enum class Rime256Edition { Current, Older };

class CRime16 {
 public:
  static constexpr int kLayers = 9;
  static constexpr int kLayerWidth = 640;  // bytes per row of every layer
  static constexpr int kLayerRows = 488;   // 480 picture rows and four guard rows above and below
  static constexpr int kGuardRows = 4;
  static constexpr int kLayerBytes = kLayerWidth * kLayerRows;  // what a layer uses: 312,320 bytes

  explicit CRime16(Rime256Edition edition) : m_Edition(edition) {}
  virtual ~CRime16();
  CRime16(const CRime16&) = delete;
  CRime16& operator=(const CRime16&) = delete;

  // Current edition: loads an 8-bit BMP into the layer and copies colours firstColour ..
  // firstColour + colourCount - 1 of its colour table into the palette.
  int InitDIB(const char* fileName, int layer, int firstColour, int colourCount);
  // Older edition: an 8-bit BMP replaces the whole palette when usePalette is not 0; a 4-bit BMP
  // takes usePalette (0..240) as the first of 16 palette entries and its pixels land there.
  int InitDIB(const char* fileName, int layer, int usePalette);

  // A layer buffer: width x height x 4 + 5120 bytes, zeroed. FreeLayer refuses a null pointer (0).
  static std::uint8_t* AllocLayer(int width, int height);
  static int FreeLayer(std::uint8_t* layer);

  // Pixel (x, y) of picture row y on a layer: the layer pointer plus (y + 4) x 640 + x.
  std::uint8_t* Layer(int layer) const { return layer >= 0 && layer < kLayers ? m_pLayer[layer] : nullptr; }
  std::uint8_t* LayerRow(int layer, int row) const {
    return Layer(layer) + static_cast<std::ptrdiff_t>(row + kGuardRows) * kLayerWidth;
  }
  const win::PALETTEENTRY* Palette() const { return m_Palette; }
  win::PALETTEENTRY* Palette() { return m_Palette; }
  int IsInitialised() const { return m_Initialised; }
  Rime256Edition Edition() const { return m_Edition; }

 protected:
  // Bytes reserved for each layer buffer (the buffer is addressed only within kLayerBytes).
  static constexpr std::size_t kLayerAlloc = static_cast<std::size_t>(640) * 480 * 4 + 5120;

  int LoadPicture(const char* fileName, int layer, int first, int count, int olderBase);
  int CheckInitialisedForLoad() const;
  int AllocLayers();  // 0 when a buffer cannot be had (the ones made are kept)
  void FreeLayers();

  Rime256Edition m_Edition;
  std::uint8_t* m_pLayer[kLayers] = {};
  win::PALETTEENTRY m_Palette[256] = {};
  int m_Initialised = 0;
};
