// Wave data images and their parsing through memory files.
#include "gamelib/wave_data.h"

#include <algorithm>
#include <cstring>

#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/mm/playsound.h"

namespace {
constexpr win::FOURCC kWave = win::mmioFOURCC('W', 'A', 'V', 'E');
constexpr win::FOURCC kFmt = win::mmioFOURCC('f', 'm', 't', ' ');
constexpr win::FOURCC kData = win::mmioFOURCC('d', 'a', 't', 'a');
}  // namespace

// ---- CMmioFile ---------------------------------------------------------------------------------

CMmioFile::~CMmioFile() { Close(); }

mm::HMMIO CMmioFile::Open(const char* fileName, win::DWORD flags) {
  Close();
  m_hMmio = mm::mmioOpen(fileName, nullptr, flags);
  return m_hMmio;
}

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

void CMmioFile::Close() {
  if (m_hMmio) mm::mmioClose(m_hMmio, 0);
  m_hMmio = nullptr;
}

// ---- CWaveData ---------------------------------------------------------------------------------

CWaveData::CWaveData() = default;

CWaveData::CWaveData(win::UINT resourceId, win::HMODULE module) : m_FromResource(1) {
  LoadResource(resourceId, module);
}

CWaveData::CWaveData(const char* fileName) : m_FromResource(1) { LoadFile(fileName); }

CWaveData::~CWaveData() { Free(); }

CWaveData::CWaveData(const CWaveData& other)
    : m_pData(other.m_pData), m_Size(other.m_Size), m_FromResource(other.m_FromResource), m_Owned(false) {}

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

int CWaveData::LoadResource(win::UINT resourceId, win::HMODULE module) {
  Free();
  m_FromResource = 1;
  win::HRSRC found = win::FindResource(module, win::MAKEINTRESOURCE(resourceId), "WAVE");
  if (!found) return m_pData ? 1 : 0;
  win::HGLOBAL loaded = win::LoadResource(module, found);
  void* data = loaded ? win::LockResource(loaded) : nullptr;
  if (!data) return m_pData ? 1 : 0;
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
  if (file == win::INVALID_HANDLE_VALUE) {
    win::OutputDebugString("handle err");
    return 0;
  }
  const win::DWORD size = win::GetFileSize(file, nullptr);
  win::BYTE* block = size == win::INVALID_FILE_SIZE ? nullptr : new (std::nothrow) win::BYTE[size ? size : 1];
  if (!block) {
    win::OutputDebugString("lock err");
    win::CloseHandle(file);
    return 0;
  }
  win::DWORD read = 0;
  if (size && !win::ReadFile(file, block, size, &read, nullptr)) read = 0;
  win::CloseHandle(file);
  if (read < size) std::memset(block + read, 0, size - read);
  // Whatever image was kept (a resource image cannot be freed) is replaced now.
  m_pData = block;
  m_Size = size;
  m_Owned = true;
  return 1;
}

int CWaveData::Free() {
  if (!m_pData || !m_Owned) return 0;
  delete[] m_pData;
  m_pData = nullptr;
  m_Size = 0;
  m_Owned = false;
  return 1;
}

bool CWaveData::OpenForm(CMmioFile& file, mm::MMCKINFO* form) {
  if (!m_pData || m_Size == 0) return false;
  mm::MMIOINFO info;
  info.fccIOProc = mm::FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(m_pData);
  info.cchBuffer = static_cast<win::LONG>(std::min<win::DWORD>(m_Size, 0x7FFFFFFF));
  if (!file.OpenMemory(&info)) return false;
  form->fccType = kWave;
  return file.Descend(form, mm::MMIO_FINDRIFF) == 0;
}

int CWaveData::GetFormat(ds::WAVEFORMATEX* format) {
  if (!m_pData) return 0;
  if (!format) return 1;
  *format = ds::WAVEFORMATEX{};
  CMmioFile file;
  mm::MMCKINFO form, chunk;
  if (!OpenForm(file, &form)) return 1;
  chunk.ckid = kFmt;
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 1;
  // A short "fmt " chunk is read as far as it goes; the rest of the record stays zero.
  const win::LONG want = static_cast<win::LONG>(std::min<win::DWORD>(chunk.cksize, sizeof(ds::WAVEFORMATEX)));
  file.Read(format, want);
  file.Ascend(&chunk, 0);
  return 1;
}

win::DWORD CWaveData::GetDataSize() {
  CMmioFile file;
  mm::MMCKINFO form, chunk;
  if (!OpenForm(file, &form)) return 0;
  chunk.ckid = kData;
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 0;
  // A chunk claiming more than the image holds is cut at the image's end.
  return std::min<win::DWORD>(chunk.cksize, m_Size - std::min(m_Size, chunk.dwDataOffset));
}

win::DWORD CWaveData::ReadData(win::BYTE** buffer, win::DWORD maximum) {
  if (!buffer) return 0;
  CMmioFile file;
  mm::MMCKINFO form, chunk;
  if (!OpenForm(file, &form)) return 0;
  chunk.ckid = kData;
  if (file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK) != 0) return 0;
  win::DWORD count = std::min<win::DWORD>(chunk.cksize, m_Size - std::min(m_Size, chunk.dwDataOffset));
  if (!*buffer) {
    *buffer = new (std::nothrow) win::BYTE[count ? count : 1];
    if (!*buffer) return 0;
  } else if (maximum < count) {
    count = maximum;
  }
  const win::LONG read = file.Read(*buffer, static_cast<win::LONG>(count));
  return read > 0 ? static_cast<win::DWORD>(read) : 0;
}

void CWaveData::FreeBuffer(win::BYTE* buffer) { delete[] buffer; }

void CWaveData::Swap(CWaveData& other) {
  std::swap(m_pData, other.m_pData);
  std::swap(m_Size, other.m_Size);
  std::swap(m_FromResource, other.m_FromResource);
  std::swap(m_Owned, other.m_Owned);
}

int CWaveData::Play(int asynchronous, int loop) {
  if (!m_pData) return 0;
  win::DWORD flags = mm::SND_MEMORY | mm::SND_NODEFAULT;
  if (asynchronous) flags |= mm::SND_ASYNC;
  if (loop) flags |= mm::SND_LOOP | mm::SND_ASYNC;
  return mm::PlaySoundImage(m_pData, m_Size, flags);
}
