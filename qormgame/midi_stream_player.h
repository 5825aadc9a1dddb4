// The music player: a MIDI stream file (.mds) loaded into prepared stream buffers, queued to the
// MIDI mapper and played again from its first buffer whenever its last one has been played.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/mm/midi_stream.h"

// The "fmt " chunk of a .mds file.
struct MidsFormat {
  std::uint32_t timeFormat;  // ticks per quarter note
  std::uint32_t maxBuffer;   // bytes of the largest buffer in three-word event form
  std::uint32_t flags;       // bit 0: the events carry no stream id
};
constexpr std::uint32_t MDS_NOSTREAMID = 1;

// The header of each buffer in the "data" chunk.
struct MidsBuffer {
  std::uint32_t startTick;
  std::uint32_t byteCount;
};

class CMidiStreamPlayer {
 public:
  CMidiStreamPlayer();
  explicit CMidiStreamPlayer(const char* fileName);
  CMidiStreamPlayer(int resourceId, int ignored);
  virtual ~CMidiStreamPlayer();
  CMidiStreamPlayer(const CMidiStreamPlayer&) = delete;
  CMidiStreamPlayer& operator=(const CMidiStreamPlayer&) = delete;

  // 1 when the file was read and every buffer is sound; 0 leaves the player empty.
  int LoadFile(const char* fileName);
  int LoadResource(int resourceId, win::HMODULE module);
  // 1 when the stream runs.
  int Play(int loop);
  // 1 when a playing stream was stopped and closed.
  int Stop();
  int Pause();
  int Resume();
  int IsLoaded() const { return m_BufferMemory != nullptr; }
  void Unload();

  // Main thread: plays a looping tune again once the MIDI callback has reported its last buffer.
  void PollRestart();
  // The same for every player alive; the frame loop calls it once per pass.
  static void PollRestarts();

  int OpenDevice();
  int CloseDevice();
  int ReadFormat(const std::uint8_t* image, std::uint32_t size);
  int ReadBuffers(const std::uint8_t* image, std::uint32_t size);
  static int AddStreamIds(mm::MIDIHDR* header, const std::uint8_t* events, std::uint32_t byteCount);
  void OnCallback(win::UINT message);

  // Tests: what the MIDI callback has counted since the last play.
  std::uint32_t DoneCount() const { return m_DoneCount.load(); }
  std::uint32_t BufferCount() const { return m_BufferCount; }
  const mm::MIDIHDR* Header(std::uint32_t k) const;
  // Tests: the bytes the last load allocated for the file's events and buffers (the file's own
  // image aside).
  std::size_t LoadBytes() const { return m_LoadBytes; }

 private:
  // Load from an image in memory: 1 when format and buffers are sound, else the player is empty.
  int LoadImage(const std::uint8_t* image, std::uint32_t size);

  mm::HMIDISTRM m_Stream = nullptr;
  win::UINT m_DeviceId = mm::MIDI_MAPPER;
  MidsFormat m_Format{};
  std::uint32_t m_BufferCount = 0;
  // For each buffer: its MIDIHDR followed by room for its events, at m_Offsets[k].
  std::unique_ptr<std::uint64_t[]> m_BufferMemory;
  std::vector<std::size_t> m_Offsets;
  std::size_t m_LoadBytes = 0;
  // Why the last load refused its file, where a reason beyond "damaged" is known (else null).
  const char* m_Fault = nullptr;
  // Shared with the MIDI callback.
  std::atomic<std::uint32_t> m_DoneCount{0};
  std::atomic<int> m_Playing{0};
  std::atomic<int> m_Loop{0};
  std::atomic<bool> m_RestartPending{false};
};

void MidiStreamCallback(mm::HMIDIOUT handle, win::UINT message, mm::DWORD_PTR instance, mm::DWORD_PTR param1,
                        mm::DWORD_PTR param2);
