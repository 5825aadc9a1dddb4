// RIFF chunk helpers over the multimedia file functions: chunk and information records made from
// four characters or a memory block, and the file handle that walks the chunks of an image.
#pragma once
#include "platform/core/wintypes.h"
#include "platform/mm/mmio.h"

// The chunk-information record; the searches fill in what they find.
struct CRiffChunk : mm::MMCKINFO {};

// A chunk to find by its id ("fmt ", "data").
struct CRiffSubChunk : CRiffChunk {
  CRiffSubChunk(char a, char b, char c, char d) { ckid = win::mmioFOURCC(a, b, c, d); }
};

// A RIFF form to find by its form type ("WAVE", "MIDS").
struct CRiffFormChunk : CRiffChunk {
  CRiffFormChunk(char a, char b, char c, char d) { fccType = win::mmioFOURCC(a, b, c, d); }
};

// The multimedia-file information record, all zero.
struct CMmioInfo : mm::MMIOINFO {};

// Describes a memory block as a memory file; growth 0 means the block cannot grow.
struct CMemoryMmioInfo : CMmioInfo {
  CMemoryMmioInfo(void* buffer, win::LONG size, win::DWORD growth) {
    fccIOProc = mm::FOURCC_MEM;
    pIOProc = nullptr;
    pchBuffer = static_cast<char*>(buffer);
    cchBuffer = size;
    adwInfo[0] = growth;
  }
};

// One open multimedia-file handle, closed when the object ends.
class CMmioFile {
 public:
  CMmioFile() = default;
  explicit CMmioFile(mm::MMIOINFO* info) { OpenMemory(info); }
  ~CMmioFile();
  CMmioFile(const CMmioFile&) = delete;
  CMmioFile& operator=(const CMmioFile&) = delete;

  mm::HMMIO Open(const char* fileName, win::DWORD flags);
  // Opens the memory file the record describes for reading and writing; null on failure.
  mm::HMMIO OpenMemory(mm::MMIOINFO* info);
  // Bytes read, 0 at the end, -1 on error.
  win::LONG Read(void* buffer, win::LONG count);
  // 0 on success: into the chunk at the current level (MMIO_FINDRIFF: a RIFF form of the type).
  win::UINT Descend(mm::MMCKINFO* chunk, win::UINT flags);
  // 0 on success: into the chunk inside parent (MMIO_FINDCHUNK: a chunk of the id).
  win::UINT Descend(mm::MMCKINFO* chunk, const mm::MMCKINFO* parent, win::UINT flags);
  win::UINT Ascend(mm::MMCKINFO* chunk, win::UINT flags);
  void Close();
  mm::HMMIO Handle() const { return m_hMmio; }

 private:
  mm::HMMIO m_hMmio = nullptr;
};
