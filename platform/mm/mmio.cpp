// Multimedia file I/O over memory: a file is read whole into a block, a memory file uses the
// caller's block; chunk searches never read or move outside the block or the parent chunk.
#include "platform/mm/mmio.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/files.h"

namespace mm {

// Each open file's bytes are reached through data, size and pos; every function here keeps pos
// within 0..size, since seeks past either end are refused and reads, writes, descends and ascends
// stop at size.
struct MmioFile {
  std::vector<char> owned;  // file contents (files opened by name)
  // Points into owned for a file opened by name, or at the caller's block for a memory file;
  // mmioClose frees only owned.
  char* data = nullptr;
  LONG size = 0;
  LONG pos = 0;
  // Set only for memory files opened with MMIO_WRITE or MMIO_READWRITE; files opened by name are
  // always read-only.
  bool writable = false;
};

namespace {
// Little-endian read of four bytes, so the caller must keep at + 4 within size. The top byte is
// widened to DWORD before its shift so that a high bit does not shift into int's sign bit; bytes
// 10 00 00 00 give 16.
DWORD Get32(const MmioFile& f, LONG at) {
  const auto* p = reinterpret_cast<const unsigned char*>(f.data + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
}  // namespace

HMMIO mmioOpen(const char* name, MMIOINFO* info, DWORD flags) {
  // Every failure path stores its reason in info->wErrorRet, when info is given, and returns null.
  auto fail = [info](MMRESULT why) -> HMMIO {
    if (info) info->wErrorRet = why;
    return nullptr;
  };
  auto file = new MmioFile;
  if (name) {
    // A named file can only be read, so any write or create flag fails before the file is opened.
    if (flags & (MMIO_WRITE | MMIO_READWRITE | MMIO_CREATE)) {
      delete file;
      return fail(MMIOERR_CANNOTWRITE);
    }
    win::HANDLE h = win::CreateFile(name, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                    win::OPEN_EXISTING, 0, nullptr);
    if (h == win::INVALID_HANDLE_VALUE) {
      hako::files::ReportUnloadable(name, hako::files::OpenFailure());
      delete file;
      return fail(MMIOERR_FILENOTFOUND);
    }
    const DWORD size = win::GetFileSize(h, nullptr);
    // The size must fit in a LONG, because size and pos are both LONG.
    if (size == win::INVALID_FILE_SIZE || size > 0x7FFFFFFF) {
      hako::files::ReportUnloadable(name, "its size cannot be read");
      win::CloseHandle(h);
      delete file;
      return fail(MMIOERR_CANNOTREAD);
    }
    file->owned.resize(size);
    DWORD read = 0;
    // ReadFile is skipped for an empty file, so read stays 0, matches size, and the open succeeds
    // with an empty block.
    const bool ok = size == 0 || win::ReadFile(h, file->owned.data(), size, &read, nullptr);
    win::CloseHandle(h);
    if (!ok || read != size) {
      hako::files::ReportUnloadable(name, "a read failed");
      delete file;
      return fail(MMIOERR_CANNOTREAD);
    }
    // data points into owned, so owned must not be resized afterwards.
    file->data = file->owned.data();
    file->size = static_cast<LONG>(size);
  } else {
    // A negative cchBuffer is refused, while zero opens an empty block.
    if (!info || info->fccIOProc != FOURCC_MEM || !info->pchBuffer || info->cchBuffer < 0) {
      delete file;
      return fail(MMIOERR_CANNOTOPEN);
    }
    file->data = info->pchBuffer;
    file->size = info->cchBuffer;
    file->writable = (flags & (MMIO_WRITE | MMIO_READWRITE)) != 0;
  }
  if (info) {
    info->wErrorRet = 0;
    info->hmmio = file;
  }
  return file;
}

MMRESULT mmioClose(HMMIO file, UINT) {
  if (!file) return MMSYSERR_INVALHANDLE;
  delete file;
  return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char* buffer, LONG count) {
  if (!file || count < 0 || (count > 0 && !buffer)) return -1;
  // The count is clamped to the bytes left. With size 100 and pos 90, asking for 20 reads 10 and
  // leaves pos at 100, so the next read returns 0.
  const LONG n = std::min(count, file->size - file->pos);
  if (n > 0) std::memcpy(buffer, file->data + file->pos, static_cast<std::size_t>(n));
  file->pos += std::max<LONG>(n, 0);
  return std::max<LONG>(n, 0);
}

LONG mmioWrite(HMMIO file, const char* buffer, LONG count) {
  if (!file || !file->writable || count < 0 || (count > 0 && !buffer)) return -1;
  // Writes never grow the block: any bytes past its end are dropped, and only the count that fits
  // is returned.
  const LONG n = std::min(count, file->size - file->pos);
  if (n > 0) std::memcpy(file->data + file->pos, buffer, static_cast<std::size_t>(n));
  file->pos += std::max<LONG>(n, 0);
  return std::max<LONG>(n, 0);
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
  if (!file) return -1;
  // The target is computed in 64 bits so that pos plus offset cannot overflow a LONG. With size
  // 100, SEEK_END and -10 give 90, but +1 gives 101 and returns -1 with pos unchanged.
  std::int64_t base = origin == SEEK_SET   ? 0
                      : origin == SEEK_CUR ? file->pos
                      : origin == SEEK_END ? file->size
                                           : -1;
  if (base < 0) return -1;
  const std::int64_t target = base + offset;
  if (target < 0 || target > file->size) return -1;
  file->pos = static_cast<LONG>(target);
  return file->pos;
}

MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, UINT flags) {
  if (!file || !chunk) return MMSYSERR_INVALPARAM;
  // The search limit is the block's end, narrowed to the parent's data end. A parent with
  // dwDataOffset 12 and cksize 100 stops the search at 112.
  std::int64_t end = file->size;
  if (parent)
    end = std::min<std::int64_t>(end, static_cast<std::int64_t>(parent->dwDataOffset) + parent->cksize);
  // The wanted id and type are saved first because *chunk is overwritten only when a chunk
  // matches.
  const FOURCC wantId = chunk->ckid;
  const FOURCC wantType = chunk->fccType;
  std::int64_t at = file->pos;
  // A chunk is considered only while its 8-byte header fits before end. A chunk at 12 with cksize
  // 5 puts the next header at 12 + 8 + 5 + 1 = 26.
  while (at + 8 <= end) {
    MMCKINFO found;
    found.ckid = Get32(*file, static_cast<LONG>(at));
    found.cksize = Get32(*file, static_cast<LONG>(at + 4));
    found.dwDataOffset = static_cast<DWORD>(at + 8);
    const bool isForm = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
    // The form type is read only when its four bytes lie inside end; otherwise fccType keeps its
    // default 0.
    if (isForm && at + 12 <= end) found.fccType = Get32(*file, static_cast<LONG>(at + 8));
    bool match;
    // The flags are tested in the order RIFF, LIST, chunk id; with none of them set, the chunk at
    // the current position matches.
    if (flags & MMIO_FINDRIFF)
      match = found.ckid == FOURCC_RIFF && found.fccType == wantType;
    else if (flags & MMIO_FINDLIST)
      match = found.ckid == FOURCC_LIST && found.fccType == wantType;
    else if (flags & MMIO_FINDCHUNK)
      match = found.ckid == wantId;
    else
      match = true;
    if (match) {
      // A matching form whose type word runs past end fails, rather than leaving pos beyond the
      // limit.
      if (isForm && at + 12 > end) return MMIOERR_CHUNKNOTFOUND;
      *chunk = found;
      file->pos = static_cast<LONG>(at + (isForm ? 12 : 8));
      return MMSYSERR_NOERROR;
    }
    // Skip the chunk and its pad byte.
    at += 8 + static_cast<std::int64_t>(found.cksize) + (found.cksize & 1);
  }
  // No header fitted before end; pos and *chunk are left as they were.
  return MMIOERR_CHUNKNOTFOUND;
}

MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, UINT) {
  if (!file || !chunk) return MMSYSERR_INVALPARAM;
  // The end includes the pad byte of an odd size, so dwDataOffset 20 and cksize 7 give 28, clamped
  // to the block's size. The flags are ignored.
  std::int64_t end = static_cast<std::int64_t>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
  if (end > file->size) end = file->size;
  file->pos = static_cast<LONG>(end);
  return MMSYSERR_NOERROR;
}

FOURCC mmioStringToFOURCC(const char* text, UINT) {
  // Text shorter than four characters, or null text, is padded with spaces, and characters after
  // the fourth are ignored.
  char c[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; i < 4 && text && text[i]; ++i) c[i] = text[i];
  return win::mmioFOURCC(c[0], c[1], c[2], c[3]);
}

std::string WaveImageFault(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  auto get32 = [p](std::size_t at) {
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<DWORD>(p[at + 3]) << 24);
  };
  // Under 12 bytes, four that are not "RIFF" still name the file as not WAVE; anything shorter is
  // reported as cut short of 12.
  if (!p || size < 12) {
    if (p && size >= 4 && std::memcmp(p, "RIFF", 4) != 0) return "not a RIFF WAVE file";
    return hako::files::CutShort(p ? size : 0, 12);
  }
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return "not a RIFF WAVE file";
  // The form's end as its header states it, and as far as the chunks inside it reach.
  std::uint64_t promised = std::uint64_t{get32(4)} + 8;
  bool format = false, samples = false;
  std::size_t at = 12;
  // The walk stops at the image's end or at the promised end, and promised grows to the farthest
  // chunk end. A header size of 36 promises 44, but a "data" chunk at 36 of 100 bytes raises that
  // to 144.
  while (at + 8 <= size && at + 8 <= promised) {
    const std::uint64_t end = at + 8 + std::uint64_t{get32(at + 4)};
    format = format || std::memcmp(p + at, "fmt ", 4) == 0;
    samples = samples || std::memcmp(p + at, "data", 4) == 0;
    promised = std::max(promised, end);
    // Once a chunk reaches the image's end, no further header can fit.
    if (end >= size) break;
    // An odd end is rounded up past its pad byte.
    at = static_cast<std::size_t>(end + (end & 1));
  }
  // The image holds fewer bytes than the form or its chunks claim.
  if (promised > size) return hako::files::CutShort(size, promised);
  if (!format) return "no format chunk";
  if (!samples) return "no data chunk";
  return "";
}

}  // namespace mm
