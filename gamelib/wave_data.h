// Wave data: the whole image of a RIFF WAVE file held in memory (from a resource or a file), and
// the multimedia-file handle through which it is parsed.
#pragma once
#include "gamelib/mmio_file.h"
#include "platform/core/wintypes.h"
#include "platform/dsound/dsound.h"

class CWaveData {
 public:
  CWaveData();
  CWaveData(win::UINT resourceId, win::HMODULE module);
  explicit CWaveData(const char* fileName);
  virtual ~CWaveData();
  // A copy shares the image without owning it: only the original frees it.
  CWaveData(const CWaveData& other);
  CWaveData& operator=(const CWaveData& other);

  // Without a module the program's own resources are searched.
  int LoadResource(win::UINT resourceId, win::HMODULE module = nullptr);
  int LoadFile(const char* fileName);
  int Free();
  // 1 when an image is held; the record gets the "fmt " chunk as ReadFormat reads it.
  int GetFormat(ds::WAVEFORMATEX* format);
  // Copies the 18-byte format record from the start of the "fmt " chunk (at most the chunk's
  // bytes, the rest zero). 0 when no image is held or it has no "fmt " chunk (record all zero).
  int ReadFormat(ds::WAVEFORMATEX* format);
  // The "data" chunk's size (cut at the image's end); 0 without an image or a "data" chunk.
  win::DWORD GetDataSize();
  // With *buffer null, allocates a block of the data size (release it with FreeBuffer) and reads
  // the whole chunk; otherwise reads at most maximum bytes. Returns the bytes read.
  win::DWORD ReadData(win::BYTE** buffer, win::DWORD maximum);
  static void FreeBuffer(win::BYTE* buffer);
  // Exchanges the images (and their ownership) of two objects.
  void Swap(CWaveData& other);
  int Play(int asynchronous, int loop);

  // 1 when an image is held, else 0.
  int HasData() const { return m_pData ? 1 : 0; }
  const win::BYTE* Data() const { return m_pData; }
  win::DWORD Size() const { return m_Size; }
  int FromResource() const { return m_FromResource; }

 private:
  // Opens the image as a memory file inside its "WAVE" form; false when it has none.
  bool OpenForm(CMmioFile& file, mm::MMCKINFO* form);

  win::BYTE* m_pData = nullptr;
  win::DWORD m_Size = 0;
  int m_FromResource = 0;
  bool m_Owned = false;  // the image is a block this object allocated and frees
};
