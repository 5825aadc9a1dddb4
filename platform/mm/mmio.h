// Multimedia file I/O: RIFF chunk walking over files read whole and over caller memory (FOURCC_MEM).
#pragma once
#include <cstddef>
#include <string>

#include "platform/mm/mmtypes.h"

namespace mm {

struct MmioFile;
using HMMIO = MmioFile*;

constexpr FOURCC FOURCC_RIFF = win::mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = win::mmioFOURCC('L', 'I', 'S', 'T');
constexpr FOURCC FOURCC_MEM = win::mmioFOURCC('M', 'E', 'M', ' ');
constexpr FOURCC FOURCC_DOS = win::mmioFOURCC('D', 'O', 'S', ' ');

constexpr DWORD MMIO_READ = 0x0;
constexpr DWORD MMIO_WRITE = 0x1;
constexpr DWORD MMIO_READWRITE = 0x2;
constexpr DWORD MMIO_CREATE = 0x1000;
constexpr DWORD MMIO_ALLOCBUF = 0x10000;
constexpr DWORD MMIO_DENYWRITE = 0x20;
constexpr DWORD MMIO_DENYNONE = 0x40;
constexpr UINT MMIO_FINDCHUNK = 0x10;
constexpr UINT MMIO_FINDRIFF = 0x20;
constexpr UINT MMIO_FINDLIST = 0x40;

constexpr MMRESULT MMIOERR_FILENOTFOUND = 257;
constexpr MMRESULT MMIOERR_OUTOFMEMORY = 258;
constexpr MMRESULT MMIOERR_CANNOTOPEN = 259;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 262;
constexpr MMRESULT MMIOERR_CANNOTREAD = 261;
constexpr MMRESULT MMIOERR_CANNOTWRITE = 260;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;
constexpr MMRESULT MMIOERR_INVALIDFILE = 288;

using LPMMIOPROC = LONG (*)(char*, UINT, win::LPARAM, win::LPARAM);

struct MMIOINFO {
  DWORD dwFlags = 0;
  FOURCC fccIOProc = 0;
  LPMMIOPROC pIOProc = nullptr;
  UINT wErrorRet = 0;
  void* htask = nullptr;
  LONG cchBuffer = 0;
  char* pchBuffer = nullptr;
  char* pchNext = nullptr;
  char* pchEndRead = nullptr;
  char* pchEndWrite = nullptr;
  LONG lBufOffset = 0;
  LONG lDiskOffset = 0;
  DWORD adwInfo[3] = {};
  DWORD dwReserved1 = 0;
  DWORD dwReserved2 = 0;
  HMMIO hmmio = nullptr;
};

struct MMCKINFO {
  FOURCC ckid = 0;
  DWORD cksize = 0;
  FOURCC fccType = 0;
  DWORD dwDataOffset = 0;
  DWORD dwFlags = 0;
};
constexpr DWORD MMIO_DIRTY = 0x10000000;

// A file name opens the file (read whole, for reading); a null name with an MMIOINFO whose
// fccIOProc is FOURCC_MEM opens the caller's buffer, which stays the caller's. Null on failure,
// with the reason in info->wErrorRet when info is given.
HMMIO mmioOpen(const char* name, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Bytes read (fewer at the end of the file or of the memory block), or -1.
LONG mmioRead(HMMIO file, char* buffer, LONG count);
// Bytes written (memory files opened for writing, inside their block), or -1.
LONG mmioWrite(HMMIO file, const char* buffer, LONG count);
// The new position, or -1 when it would leave 0..end.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Reads a chunk header at the current position (RIFF and LIST also their form type) and leaves the
// position at the chunk's data. With a find flag, chunks are skipped (their pad byte included)
// until one matches, never beyond the parent's end. The record is filled only on success.
MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
// Moves past the end of the chunk and its pad byte.
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT flags);
FOURCC mmioStringToFOURCC(const char* text, UINT flags);

// What is wrong with a RIFF WAVE image, for the line that names its file: "" when it holds its
// whole RIFF form with a "fmt " and a "data" chunk, else the reason (not a WAVE file, a chunk
// missing, or cut short with the bytes held and the bytes promised).
std::string WaveImageFault(const void* data, std::size_t size);

}  // namespace mm
