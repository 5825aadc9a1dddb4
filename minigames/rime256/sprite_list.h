// CSpriteList: numbered 8-bit sprite images with hot spots, a palette and 512 chained motions,
// loaded from a text sprite script or its own sprite-data file, drawn into any 8-bit plane.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One image: width is the picture width rounded up to a multiple of 4; rows top to bottom.
struct SpriteImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t size = 0;  // width x height, or -1 after a failed allocation
  std::int32_t hotX = 0;
  std::int32_t hotY = 0;
  std::uint8_t* pixels = nullptr;
};

// One animation record (144 bytes in the sprite-data file).
struct SpriteMotion {
  std::int32_t image = 0;
  std::int32_t duration = 0;  // in frame steps: a motion lasts duration + 1 steps
  std::int32_t next = 0;      // the following motion
  std::int32_t reserved = 0;
  std::int32_t values[32] = {};
};
static_assert(sizeof(SpriteMotion) == 144);

struct SpritePaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;
};

// DrawToPlane flags.
constexpr std::uint32_t SPRITE_KEY_ON = 0x100;  // the image's top-left pixel is transparent
constexpr std::uint32_t SPRITE_MIRROR_LR = 0x1000;
constexpr std::uint32_t SPRITE_MIRROR_TB = 0x2000;

class CSpriteList {
 public:
  static constexpr int kMotions = 512;
  static constexpr int kMaxFrameStep = 32768;
  // Most images a list holds (a larger count in a script or data file is refused).
  static constexpr int kMaxImages = 65536;
  // Sprite-data file layout.
  static constexpr std::size_t kFileHeaderBytes = 8 + 256 * 4;
  static constexpr std::size_t kFileImageRecordBytes = 20;
  static constexpr std::size_t kFileMotionBytes = kMotions * sizeof(SpriteMotion);

  CSpriteList();
  explicit CSpriteList(int count);
  // Reads the sprite script, or when that fails the sprite-data file, of that name.
  explicit CSpriteList(const char* fileName);
  virtual ~CSpriteList();
  CSpriteList(const CSpriteList&) = delete;
  CSpriteList& operator=(const CSpriteList&) = delete;

  int CreateDummys(int count);
  // Frees what *pixels held and allocates width x height x bytesPerPixel bytes (zeroed); the size,
  // or -1 when it cannot be had.
  static int AllocateImageMemory(std::uint8_t** pixels, int width, int height, int bytesPerPixel);
  int GetImageforBMP(const char* fileName, int index, int hotX, int hotY, int usePalette);

  void SetPlane(std::uint8_t* buffer, int width, int height);
  static int SetDefaultPlane(std::uint8_t* buffer, int width, int height);
  // A null buffer means the default plane.
  int DrawToPlane(int x, int y, int index, std::uint32_t flags, std::uint8_t* buffer, int width, int height);

  int SaveToFile(const char* fileName);
  int LoadFromFile(const char* fileName);
  int LoadFromScript(const char* fileName);

  int SetAnimationData(int motion, const SpriteMotion* records, int count);
  int SetAnimationData(int motion, int image, int duration, int following);
  int GetMotion(SpriteMotion* out) const;
  int GetMotion(int motion, SpriteMotion* out) const;

  int Draw(int x, int y, std::uint32_t flags);
  int StepAndDraw(int x, int y, std::uint32_t flags);
  int FrameStep(int steps);
  int SetFrame(int motion, int frame);
  // out[0] = current motion, out[1] = frame counter; 0 for a null out.
  int GetFrame(std::int32_t* out) const;

  // What tests and the screen see.
  int ImageCount() const { return m_ImageCount; }
  const SpriteImage* Image(int index) const {
    return index >= 0 && index < m_ImageCount ? &m_Images[static_cast<std::size_t>(index)] : nullptr;
  }
  const SpritePaletteEntry* Palette() const { return m_Palette; }
  int IsInitialised() const { return m_Initialised; }
  std::int32_t Reserved() const { return m_Reserved; }
  void SetReserved(std::int32_t value) { m_Reserved = value; }

 private:
  void FreeImages();

  std::int32_t m_Reserved = 0;
  int m_ImageCount = 0;
  std::vector<SpriteImage> m_Images;
  SpriteMotion m_Motions[kMotions] = {};
  SpritePaletteEntry m_Palette[256] = {};
  std::uint8_t* m_PlaneBuffer = nullptr;
  int m_PlaneWidth = 0;
  int m_PlaneHeight = 0;
  int m_PlaneSet = 0;
  int m_Motion = 0;
  int m_Frame = 0;
  int m_Initialised = 0;
};
