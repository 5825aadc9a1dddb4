// Wave data images and their parsing through memory files.
#include "gamelib/wave_data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/mm/playsound.h"

// ---- CWaveData ---------------------------------------------------------------------------------

CWaveData::CWaveData() = default;

// Marks the object as holding a resource image and loads it; if the lookup fails, the object holds
// no image and every query returns 0.
CWaveData::CWaveData(win::UINT resourceId, win::HMODULE module) : m_FromResource(1) {
  LoadResource(resourceId, module);
}

// The initializer's 1 does not last: LoadFile sets m_FromResource to 0 before it opens the file.
CWaveData::CWaveData(const char* fileName) : m_FromResource(1) { LoadFile(fileName); }

// Free deletes only a block this object allocated, so a resource image or a copy's shared pointer
// is left alone.
CWaveData::~CWaveData() { Free(); }

// The copy points at the same bytes with m_Owned false, so its Free and destructor do nothing and
// its pointer is usable only while the original still holds the image.
CWaveData::CWaveData(const CWaveData& other)
    : m_pData(other.m_pData), m_Size(other.m_Size), m_FromResource(other.m_FromResource), m_Owned(false) {}

// Without the pointer test, assigning a copy of its own image back would make Free delete the
// block and leave both objects pointing at freed memory.
CWaveData& CWaveData::operator=(const CWaveData& other) {
  // Assigning a copy of this object's own image keeps the image (and who frees it).
  if (this == &other || m_pData == other.m_pData) return *this;
  Free();
  m_pData = other.m_pData;
  m_Size = other.m_Size;
  m_FromResource = other.m_FromResource;
  m_Owned = false;
  return *this;
}

// Free drops an owned file image first, but a resource image survives it, so when the lookup fails
// the result still reports 1 if that resource image remains.
int CWaveData::LoadResource(win::UINT resourceId, win::HMODULE module) {
  Free();
  m_FromResource = 1;
  win::HRSRC found = win::FindResource(module, win::MAKEINTRESOURCE(resourceId), "WAVE");
  if (!found) return m_pData ? 1 : 0;
  win::HGLOBAL loaded = win::LoadResource(module, found);
  // LockResource is tried only on a loaded handle; either failure leaves the previous state
  // untouched.
  void* data = loaded ? win::LockResource(loaded) : nullptr;
  if (!data) return m_pData ? 1 : 0;
  // The bytes belong to the module, so m_Owned stays false and Free never deletes them.
  m_pData = static_cast<win::BYTE*>(data);
  m_Size = win::SizeofResource(module, found);
  m_Owned = false;
  return 1;
}

int CWaveData::LoadFile(const char* fileName) {
  Free();
  m_FromResource = 0;
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING,
                                     win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  // On an open failure the earlier resource image is still held after Free, so its size and Play
  // keep working while 0 is returned.
  if (file == win::INVALID_HANDLE_VALUE) {
    hako::files::ReportUnloadable(fileName, hako::files::OpenFailure());
    win::OutputDebugString("handle err");
    return 0;
  }
  const win::DWORD size = win::GetFileSize(file, nullptr);
  // INVALID_FILE_SIZE gives no block; an empty file still gets one byte so a non-null image is
  // held, and nothrow turns allocation failure into null instead of an exception.
  win::BYTE* block = size == win::INVALID_FILE_SIZE ? nullptr : new (std::nothrow) win::BYTE[size ? size : 1];
  if (!block) {
    win::OutputDebugString("lock err");
    win::CloseHandle(file);
    return 0;
  }
  win::DWORD read = 0;
  // A failed ReadFile counts as nothing read, so the whole block is then zeroed.
  if (size && !win::ReadFile(file, block, size, &read, nullptr)) read = 0;
  win::CloseHandle(file);
  // The unread tail is zeroed so the image keeps the file's size with defined bytes: size 1000 and
  // 600 read leaves bytes 600 to 999 at zero.
  if (read < size) std::memset(block + read, 0, size - read);
  // The image is kept as it is (its users read what it holds); a damaged one is named once.
  const std::string fault = read < size ? std::string("a read failed") : mm::WaveImageFault(block, size);
  if (!fault.empty()) hako::files::ReportUnloadable(fileName, fault.c_str());
  // Whatever image was kept (a resource image cannot be freed) is replaced now.
  m_pData = block;
  m_Size = size;
  m_Owned = true;
  return 1;
}

// Returns 1 only when it deleted an owned block, so a second call, a resource image or a copy
// gives 0.
int CWaveData::Free() {
  if (!m_pData || !m_Owned) return 0;
  delete[] m_pData;
  m_pData = nullptr;
  m_Size = 0;
  m_Owned = false;
  return 1;
}

// Each call parses from a fresh memory file over the image; the length is capped at 0x7FFFFFFF
// because the memory file takes a signed LONG.
bool CWaveData::OpenForm(CMmioFile& file, mm::MMCKINFO* form) {
  if (!m_pData || m_Size == 0) return false;
  CMemoryMmioInfo info(m_pData, static_cast<win::LONG>(std::min<win::DWORD>(m_Size, 0x7FFFFFFF)), 0);
  if (!file.OpenMemory(&info)) return false;
  CRiffFormChunk wave('W', 'A', 'V', 'E');
  // MMIO_FINDRIFF finds a RIFF chunk whose form type is WAVE; the chunk record is copied out so
  // callers can descend into its subchunks.
  if (file.Descend(&wave, mm::MMIO_FINDRIFF) != 0) return false;
  *form = wave;
  return true;
}

// Returns 1 whenever an image is held, even when ReadFormat finds no "fmt " chunk and leaves the
// record zero; a null record is allowed.
int CWaveData::GetFormat(ds::WAVEFORMATEX* format) {
  if (!m_pData) return 0;
  if (format) ReadFormat(format);
  return 1;
}

int CWaveData::ReadFormat(ds::WAVEFORMATEX* format) {
  if (!m_pData || !format) return 0;
  *format = ds::WAVEFORMATEX{};
  CMmioFile file;
  mm::MMCKINFO form;
  if (!OpenForm(file, &form)) return 0;
  CRiffSubChunk chunk('f', 'm', 't', ' ');
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 0;
  // A short "fmt " chunk is read as far as it goes; the rest of the record stays zero.
  const win::LONG want = static_cast<win::LONG>(std::min<win::DWORD>(chunk.cksize, sizeof(ds::WAVEFORMATEX)));
  file.Read(format, want);
  file.Ascend(&chunk, 0);
  return 1;
}

// With the data at offset 44 in a 344-byte image and a claim of 100000, the result is min(100000,
// 344 - 44) = 300; the inner min keeps an offset past the end from wrapping the unsigned
// subtraction.
win::DWORD CWaveData::GetDataSize() {
  CMmioFile file;
  mm::MMCKINFO form;
  if (!OpenForm(file, &form)) return 0;
  CRiffSubChunk chunk('d', 'a', 't', 'a');
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 0;
  // A chunk claiming more than the image holds is cut at the image's end.
  return std::min<win::DWORD>(chunk.cksize, m_Size - std::min(m_Size, chunk.dwDataOffset));
}

win::DWORD CWaveData::ReadData(win::BYTE** buffer, win::DWORD maximum) {
  if (!buffer) return 0;
  CMmioFile file;
  mm::MMCKINFO form;
  if (!OpenForm(file, &form)) return 0;
  CRiffSubChunk chunk('d', 'a', 't', 'a');
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 0;
  win::DWORD count = std::min<win::DWORD>(chunk.cksize, m_Size - std::min(m_Size, chunk.dwDataOffset));
  // A null *buffer gets a block of the whole count (one byte when it is zero) and maximum is
  // ignored; a caller's buffer gets at most maximum bytes.
  if (!*buffer) {
    *buffer = new (std::nothrow) win::BYTE[count ? count : 1];
    if (!*buffer) return 0;
  } else if (maximum < count) {
    count = maximum;
  }
  // A short read returns fewer bytes and a negative result becomes 0, so the return is what was
  // actually read.
  const win::LONG read = file.Read(*buffer, static_cast<win::LONG>(count));
  return read > 0 ? static_cast<win::DWORD>(read) : 0;
}

// Pairs with the new[] in ReadData; delete[] on null does nothing.
void CWaveData::FreeBuffer(win::BYTE* buffer) { delete[] buffer; }

// Ownership flags travel with their pointers, so after the exchange each owned block is still
// freed by the object that now holds it.
void CWaveData::Swap(CWaveData& other) {
  std::swap(m_pData, other.m_pData);
  std::swap(m_Size, other.m_Size);
  std::swap(m_FromResource, other.m_FromResource);
  std::swap(m_Owned, other.m_Owned);
}

// SND_MEMORY plays the held bytes themselves and SND_NODEFAULT suppresses the fallback sound;
// looping always adds SND_ASYNC because a looping sound cannot play synchronously.
int CWaveData::Play(int asynchronous, int loop) {
  if (!m_pData) return 0;
  win::DWORD flags = mm::SND_MEMORY | mm::SND_NODEFAULT;
  if (asynchronous) flags |= mm::SND_ASYNC;
  if (loop) flags |= mm::SND_LOOP | mm::SND_ASYNC;
  return mm::PlaySoundImage(m_pData, m_Size, flags);
}
