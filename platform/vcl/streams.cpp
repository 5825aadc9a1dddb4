// Streams over files and memory.
#include "platform/vcl/streams.h"

#include <algorithm>
#include <cstring>

#include "platform/core/files.h"

namespace vcl {

std::int32_t TStream::Size() {
  // Size seeks to the end and back, so the position is left where it was: at position 10 in a
  // 100-byte stream the seeks return 10 and 100, then restore 10.
  std::int32_t pos = Seek(0, soFromCurrent);
  std::int32_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int32_t count) {
  // A count of 0 never calls Read, so an empty read at the end of the data still succeeds.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int32_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

std::int32_t TStream::CopyFrom(TStream* source, std::int32_t count) {
  if (count == 0) {
    // With count 0 the source is rewound and copied whole; otherwise the copy starts at the
    // source's current position.
    source->SetPosition(0);
    count = source->Size();
  }
  std::int32_t result = count;
  // The buffer holds at most 0xF000 bytes, so a 100000-byte copy moves 61440 bytes and then 38560.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int32_t>(count, 0xF000)));
  while (count > 0) {
    std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(buffer.size()));
    // ReadBuffer raises when the source ends early, so by then part of the data may already be
    // written here.
    source->ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    count -= n;
  }
  return result;
}

TFileStream::TFileStream(const AnsiString& fileName, std::uint16_t mode) {
  // fmCreate makes a new file or empties an existing one, opened for reading and writing with no
  // sharing.
  if (mode == fmCreate) {
    handle_ = win::CreateFile(fileName.c_str(), win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                              win::CREATE_ALWAYS, win::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == win::INVALID_HANDLE_VALUE) throw EFCreateError(Format("Cannot create file %s", fileName));
    return;
  }
  static constexpr win::DWORD kAccess[3] = {win::GENERIC_READ, win::GENERIC_WRITE,
                                            win::GENERIC_READ | win::GENERIC_WRITE};
  // fmShareCompat (index 0) and fmShareExclusive (index 1) both map to no sharing.
  static constexpr win::DWORD kShare[5] = {0, 0, win::FILE_SHARE_READ, win::FILE_SHARE_WRITE,
                                           win::FILE_SHARE_READ | win::FILE_SHARE_WRITE};
  // The low two bits pick the access and bits 4 to 7 the share: fmOpenRead | fmShareDenyWrite
  // (0x20) gives access 0, GENERIC_READ, and share 2, FILE_SHARE_READ.
  unsigned access = mode & 3u, share = (mode >> 4) & 0xFu;
  if (access > 2 || share > 4) throw EFOpenError(Format("Cannot open file %s", fileName));
  handle_ = win::CreateFile(fileName.c_str(), kAccess[access], kShare[share], nullptr, win::OPEN_EXISTING,
                            win::FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == win::INVALID_HANDLE_VALUE) throw EFOpenError(Format("Cannot open file %s", fileName));
}

TFileStream::~TFileStream() {
  if (handle_ != win::INVALID_HANDLE_VALUE) win::CloseHandle(handle_);
}

std::int32_t TFileStream::Read(void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  win::DWORD read = 0;
  // A failed ReadFile reports 0 bytes, the same as the end of the file; ReadBuffer turns either
  // into EReadError.
  if (!win::ReadFile(handle_, buffer, static_cast<win::DWORD>(count), &read, nullptr)) return 0;
  return static_cast<std::int32_t>(read);
}

std::int32_t TFileStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  win::DWORD written = 0;
  if (!win::WriteFile(handle_, buffer, static_cast<win::DWORD>(count), &written, nullptr)) return 0;
  return static_cast<std::int32_t>(written);
}

std::int32_t TFileStream::Seek(std::int32_t offset, std::uint16_t origin) {
  return static_cast<std::int32_t>(win::SetFilePointer(handle_, offset, nullptr, origin));
}

void TFileStream::SetSize(std::int32_t size) {
  // SetEndOfFile cuts or extends the file at the file pointer, so the seek must come first; the
  // position is left at size.
  Seek(size, soFromBeginning);
  if (!win::SetEndOfFile(handle_)) throw EStreamError("Stream write error");
}

std::int32_t TMemoryStream::Read(void* buffer, std::int32_t count) {
  std::int32_t size = static_cast<std::int32_t>(data_.size());
  // Seek allows a position past the end, and reading from there gives 0 bytes.
  if (count <= 0 || position_ >= size) return 0;
  std::int32_t n = std::min(count, size - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int32_t TMemoryStream::Write(const void* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  // The end is computed in 64 bits so that position plus count cannot overflow; a write reaching
  // past 0x7FFFFFFF bytes writes nothing and returns 0.
  std::int64_t end = std::int64_t{position_} + count;
  if (end > 0x7FFFFFFF) return 0;
  // Writing past the end grows the data and resize zero-fills the gap: with 4 bytes, position 10
  // and 2 bytes written, the size becomes 12 and bytes 4 to 9 are 0.
  if (end > static_cast<std::int64_t>(data_.size())) data_.resize(static_cast<std::size_t>(end));
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = static_cast<std::int32_t>(end);
  return count;
}

std::int32_t TMemoryStream::Seek(std::int32_t offset, std::uint16_t origin) {
  // Any origin other than soFromCurrent or soFromEnd counts from the beginning.
  std::int64_t base = origin == soFromCurrent ? position_
                      : origin == soFromEnd   ? std::int64_t(data_.size())
                                              : 0;
  std::int64_t pos = base + offset;
  // A position before the start becomes 0, so Seek(-5, soFromBeginning) gives 0; positions past
  // the end are kept.
  position_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, 0, 0x7FFFFFFF));
  return position_;
}

void TMemoryStream::SetSize(std::int32_t size) {
  // A negative size empties the data.
  data_.resize(static_cast<std::size_t>(std::max<std::int32_t>(size, 0)), 0);
  position_ = std::min(position_, static_cast<std::int32_t>(data_.size()));
}

void TMemoryStream::Clear() {
  data_.clear();
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // The whole source is read from its start, whatever its position, and it is left at its end.
  stream->SetPosition(0);
  std::int32_t size = stream->Size();
  SetSize(size);
  // SetSize runs first so that data_ has room for the read; ReadBuffer raises if the source yields
  // fewer bytes than its Size reported.
  if (size > 0) stream->ReadBuffer(data_.data(), size);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
  // Other processes may read the file but not write it; the TFileStream destructor closes the
  // handle when this function returns or raises.
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

void TMemoryStream::SaveToStream(TStream* stream) {
  // Writes at the target's current position; this stream's own position is neither used nor
  // changed.
  if (!data_.empty()) stream->WriteBuffer(data_.data(), static_cast<std::int32_t>(data_.size()));
}

void TMemoryStream::SaveToFile(const AnsiString& fileName) {
  // fmCreate replaces any existing file with this content.
  TFileStream file(fileName, fmCreate);
  SaveToStream(&file);
}

}  // namespace vcl
