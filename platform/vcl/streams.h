// Streams: the abstract stream with its buffer reads and copies, file streams over the file
// calls, and memory streams.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/vcl/classes.h"

namespace vcl {

constexpr std::uint16_t soFromBeginning = 0;
constexpr std::uint16_t soFromCurrent = 1;
constexpr std::uint16_t soFromEnd = 2;

// File stream modes: an access value ORed with a share value, or fmCreate.
constexpr std::uint16_t fmCreate = 0xFFFF;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;
constexpr std::uint16_t fmShareExclusive = 0x0010;
constexpr std::uint16_t fmShareDenyWrite = 0x0020;
constexpr std::uint16_t fmShareDenyRead = 0x0030;
constexpr std::uint16_t fmShareDenyNone = 0x0040;

class TStream : public TObject {
 public:
  // Return the number of bytes moved; short at the end of the data.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  // Returns the new position.
  virtual std::int32_t Seek(std::int32_t offset, std::uint16_t origin) = 0;
  virtual void SetSize(std::int32_t size) = 0;

  std::int32_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(std::int32_t position) { Seek(position, soFromBeginning); }
  std::int32_t Size();
  // Raise EReadError / EWriteError when fewer bytes than asked move.
  void ReadBuffer(void* buffer, std::int32_t count);
  void WriteBuffer(const void* buffer, std::int32_t count);
  // Copies count bytes from the source's position; count 0 copies the whole source from its start.
  std::int32_t CopyFrom(TStream* source, std::int32_t count);
};

// A file opened through the file calls; failing to open raises EFOpenError ("Cannot open file
// %s"), failing to create EFCreateError ("Cannot create file %s").
class TFileStream : public TStream {
 public:
  TFileStream(const AnsiString& fileName, std::uint16_t mode);
  ~TFileStream() override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int32_t Seek(std::int32_t offset, std::uint16_t origin) override;
  void SetSize(std::int32_t size) override;
  win::HANDLE Handle() const { return handle_; }

 private:
  win::HANDLE handle_ = win::INVALID_HANDLE_VALUE;
};

class TMemoryStream : public TStream {
 public:
  std::int32_t Read(void* buffer, std::int32_t count) override;
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int32_t Seek(std::int32_t offset, std::uint16_t origin) override;
  void SetSize(std::int32_t size) override;  // new bytes are 0; the position stays within the data
  void Clear();
  std::uint8_t* Memory() { return data_.data(); }
  const std::uint8_t* Memory() const { return data_.data(); }
  // Replace the content with the whole source stream / file (raises as TFileStream).
  void LoadFromStream(TStream* stream);
  void LoadFromFile(const AnsiString& fileName);
  void SaveToStream(TStream* stream);
  void SaveToFile(const AnsiString& fileName);

 private:
  std::vector<std::uint8_t> data_;
  std::int32_t position_ = 0;
};

}  // namespace vcl
