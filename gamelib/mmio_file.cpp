// The multimedia-file handle of the RIFF chunk helpers.
#include "gamelib/mmio_file.h"

CMmioFile::~CMmioFile() { Close(); }

// Any handle held is closed first, so an object owns at most one; the result, null on failure, is
// also kept.
mm::HMMIO CMmioFile::Open(const char* fileName, win::DWORD flags) {
  Close();
  m_hMmio = mm::mmioOpen(fileName, nullptr, flags);
  return m_hMmio;
}

// A null file name with an information record opens the memory block the record describes.
mm::HMMIO CMmioFile::OpenMemory(mm::MMIOINFO* info) {
  Close();
  m_hMmio = mm::mmioOpen(nullptr, info, mm::MMIO_READWRITE);
  return m_hMmio;
}

win::LONG CMmioFile::Read(void* buffer, win::LONG count) {
  return mm::mmioRead(m_hMmio, static_cast<char*>(buffer), count);
}

win::UINT CMmioFile::Descend(mm::MMCKINFO* chunk, win::UINT flags) {
  return mm::mmioDescend(m_hMmio, chunk, nullptr, flags);
}

win::UINT CMmioFile::Descend(mm::MMCKINFO* chunk, const mm::MMCKINFO* parent, win::UINT flags) {
  return mm::mmioDescend(m_hMmio, chunk, parent, flags);
}

win::UINT CMmioFile::Ascend(mm::MMCKINFO* chunk, win::UINT flags) {
  return mm::mmioAscend(m_hMmio, chunk, flags);
}

// With no handle this does nothing, and the handle is cleared, so Close may run twice and the
// destructor after it.
void CMmioFile::Close() {
  if (m_hMmio) mm::mmioClose(m_hMmio, 0);
  m_hMmio = nullptr;
}
