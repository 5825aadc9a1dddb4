// klopin32's package: the directory file (.bin) with its header and entries, the byte reader that
// follows an entry's chunks across the data files (.dat) of several disks, and the buffered output.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "installers/klopin32/lzhuf.h"
#include "platform/core/wintypes.h"

namespace klopin32 {

inline constexpr std::size_t kPackageHeaderSize = 346;
inline constexpr std::uint32_t kReadBufferSize = 32000;
inline constexpr std::uint32_t kOutputBufferSize = 32000;

// Numbers of the string table's messages; each doubles as the failure code that leads to it.
inline constexpr int MSG_WINDOWS_PROBLEM = 32;
inline constexpr int MSG_NOT_FOUND = 33;
inline constexpr int MSG_READ_ONLY = 34;
inline constexpr int MSG_READ_ERROR = 35;
inline constexpr int MSG_WRITE_ERROR = 36;
inline constexpr int MSG_NO_MEMORY = 37;
inline constexpr int MSG_BAD_FOLDER = 38;
inline constexpr int MSG_IN_USE = 39;
inline constexpr int MSG_DISK_FULL = 40;
inline constexpr int MSG_CANNOT_CREATE = 41;
inline constexpr int MSG_LOW_SPACE = 42;
inline constexpr int MSG_ERROR = 43;
inline constexpr int MSG_NO_FOLDER = 200;
inline constexpr int MSG_KB = 303;
inline constexpr int MSG_INSERT_DISK = 304;
inline constexpr int MSG_DONE_NORMAL = 305;
inline constexpr int MSG_DONE_INSV = 306;
inline constexpr int MSG_GROUP = 307;
inline constexpr int MSG_UNINSTALL_ITEM = 308;
inline constexpr int MSG_CAPTION = 309;
inline constexpr int MSG_GROUP_FAILED = 310;
inline constexpr int MSG_ITEM_FAILED = 311;

// The message's text in Shift-JIS ("%s" and "%d" placeholders kept), empty for unknown numbers.
const std::string& MessageText(int message);
// The text with its first "%s", "%d" or "%lu" replaced by `value`.
std::string FillMessage(std::string_view text, std::string_view value);
// Replaces the extension after the last dot when no backslash follows that dot, else appends.
std::string SetExtension(std::string_view path, std::string_view extension);

// Entry flags.
inline constexpr std::uint16_t ENTRY_NEVER_INSTALLED = 0x1;
inline constexpr std::uint16_t ENTRY_SHARED = 0x6;  // either bit: shared versioned file

struct ChunkRef {
  std::uint16_t Disk = 0;
  std::uint32_t Offset = 0;
  std::uint32_t PackedSize = 0;
};

struct PackageHeader {
  std::array<char, 4> Magic{};
  std::string Name;   // main program's file name; base name of the data files
  std::string Title;  // display title
  std::uint16_t EntryCount = 0;
};

struct PackageEntry {
  std::uint32_t Offset = 0;  // of the entry in the directory (after the header)
  std::uint16_t EntrySize = 0;
  std::uint16_t Flags = 0;
  std::uint16_t SizeKb = 0;
  std::string Name;
  std::uint32_t VersionMS = 0;  // only for shared entries
  std::uint32_t VersionLS = 0;
  std::vector<ChunkRef> Chunks;  // in stream order, without the terminating reference

  bool NeverInstalled() const { return (Flags & ENTRY_NEVER_INSTALLED) != 0; }
  bool IsShared() const { return (Flags & ENTRY_SHARED) != 0; }
  bool IsPlain() const { return (Flags & (ENTRY_NEVER_INSTALLED | ENTRY_SHARED)) == 0; }
};

struct PackageDirectory {
  PackageHeader Header;
  std::vector<PackageEntry> Entries;
  bool Insv = false;             // magic "INSV" in any case
  std::uint32_t RequiredKb = 0;  // directory size in Kb plus every entry's size
};

// Parses and validates a whole directory file held in memory. 0, or MSG_READ_ERROR with the
// reason in `why` when the file is damaged.
int ParsePackageDirectory(const std::uint8_t* data, std::size_t size, PackageDirectory& out,
                          std::string* why);

// The prompts of the reader and the output; the shell's message boxes by default.
class PackageUi {
 public:
  virtual ~PackageUi() = default;
  // Message 304 for the disk and the source drive letter: IDOK or IDCANCEL.
  virtual int AskForDisk(win::HWND owner, int disk, char drive) = 0;
  // A message filled with a file or entry name; `buttons` MB_OK or MB_RETRYCANCEL; the answer.
  virtual int MessageWithFile(win::HWND owner, int message, const std::string& name, win::UINT buttons) = 0;
};

// How a write of the output went: Done (fewer bytes than asked means the drive is full), the drive
// full, or another write error.
enum class WriteResult { Done, DiskFull, Failed };

// Where decoded bytes go. Write reports the bytes written, also when it fails.
class OutputTarget {
 public:
  virtual ~OutputTarget() = default;
  virtual WriteResult Write(const std::uint8_t* data, std::uint32_t size, std::uint32_t* written) = 0;
};

// An output file opened through the platform's file calls.
class HandleOutput : public OutputTarget {
 public:
  explicit HandleOutput(win::HANDLE file) : file_(file) {}
  WriteResult Write(const std::uint8_t* data, std::uint32_t size, std::uint32_t* written) override;

 private:
  win::HANDLE file_;
};

// The package state of one run.
class Package : public LzhufIo {
 public:
  Package();
  ~Package() override;
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // Start-up: reads the directory beside the installer (the program's own path, or `installerPath`).
  // 0, or MSG_ERROR, MSG_NOT_FOUND, MSG_READ_ERROR or MSG_NO_MEMORY with FailureText set.
  int ReadPackageDirectory();
  int ReadPackageDirectory(std::string_view installerPath);

  // Asks for the current disk: 0 on OK, 1 otherwise.
  int AskForDisk(win::HWND owner);

  // Installation start: disk 1, data file path from the header's name, no data file open.
  void BeginInstall();
  // Makes an entry current for the reader and empties the read and output buffers.
  void SelectEntry(std::size_t index);
  // The output of the following decode, and the name its messages give.
  void SetOutput(OutputTarget* output, std::string name);
  // Decodes the current entry to the output: LzhufDecode's result.
  int DecodeEntry();
  void CloseDataFile();

  int ReadPackedByte() override;
  int ReadPackedBytes(std::uint8_t* buffer, int capacity) override;
  int PutOutputByte(std::uint8_t byte) override;
  int PutOutputBytes(const std::uint8_t* bytes, std::size_t count) override;
  int FlushOutput() override;
  void ReportTruncatedStream() override;

  PackageDirectory Directory;
  std::string SourceFolder;       // the installer's folder with a trailing backslash
  std::string DirectoryFileName;  // the installer's base name with ".bin"
  std::string DirectoryFilePath;
  std::string MessageFileName;  // the name the start-up failure message gives
  std::string DataFilePath;
  std::uint16_t CurrentDisk = 1;
  std::string FailureText;    // start-up failure: the message as shown (Shift-JIS)
  std::string FailureDetail;  // start-up failure: why, naming the file (Shift-JIS)
  // Why the run stopped on a failure (Shift-JIS, naming the file), the first one noted; empty while
  // nothing failed or when the user chose to stop. The program says it when it ends.
  std::string StopReason;
  PackageUi* Ui = nullptr;  // never null; the message boxes unless a test sets its own
  win::HWND Owner = nullptr;

  void NoteStop(std::string why);

 private:
  int Fail(int code, std::string detail);
  int AskEntryRetry();
  int OpenDataFile();

  class MessageBoxUi;
  std::unique_ptr<MessageBoxUi> boxes_;
  win::HANDLE dataFile_ = nullptr;
  bool declinedDisk_ = false;  // the user answered a disk prompt of the current entry with Cancel
  std::size_t entry_ = 0;
  std::size_t chunk_ = 0;           // index of the current chunk reference of the entry
  std::uint32_t chunkLeft_ = 0;     // bytes of the current chunk not yet read
  std::uint32_t chunkFilePos_ = 0;  // file offset of those bytes
  std::vector<std::uint8_t> readBuffer_;
  std::uint32_t readPos_ = 0;
  std::uint32_t readAvail_ = 0;
  std::vector<std::uint8_t> outBuffer_;
  std::uint32_t outFill_ = 0;
  OutputTarget* output_ = nullptr;
  std::string outputName_;
  LzhufDecoder decoder_;
};

}  // namespace klopin32
