// klopin32's package files: directory parsing and validation, the chunk reader across disks and
// data files, and the buffered output of the decoder.
#include "installers/klopin32/package.h"

#include <cstring>
#include <new>

#include "platform/core/end_line.h"
#include "platform/core/files.h"
#include "platform/core/msgbox.h"
#include "platform/core/safe_path.h"
#include "platform/core/sjis.h"

namespace klopin32 {
using hako::endline::NameSjis;

namespace {

// Both files store numbers low byte first, so the bytes {0x34, 0x12} read as 0x1234 whatever the
// host's byte order.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One message's number and its UTF-8 text; MessageText converts each text to Shift-JIS once.
struct MessageEntry {
  int id;
  const char* utf8;
};
// The order of the entries does not matter: MessageText searches them by number, and a number
// missing here gets empty text.
constexpr MessageEntry kMessages[] = {
    {MSG_WINDOWS_PROBLEM, "Windows の問題..."},
    {MSG_NOT_FOUND, "%s が見つかりません!"},
    {MSG_READ_ONLY, "%s： 書込み禁止のため､ このﾌｧｲﾙを書き換えることができません。"},
    {MSG_READ_ERROR, "%s： 読込みエラー!"},
    {MSG_WRITE_ERROR, "%s： 書込みエラー!"},
    {MSG_NO_MEMORY, "ﾒﾓﾘ不足です!"},
    {MSG_BAD_FOLDER, "不当なﾌｫﾙﾀﾞです!"},
    {MSG_IN_USE, "%s は使用中です! 全てのｱﾌﾟﾘｹｰｼｮﾝを終了して､ 再度行ってください。"},
    {MSG_DISK_FULL, "ﾃﾞｨｽｸがいっぱいです!"},
    {MSG_CANNOT_CREATE, "%s を作成できません!"},
    {MSG_LOW_SPACE, "目的のﾌｫﾙﾀﾞには､ ﾃﾞｨｽｸに充分な空きがありません。 実行してみますか?"},
    {MSG_ERROR, "エラー!"},
    {MSG_NO_FOLDER,
     "ﾌｫﾙﾀﾞ %s は存在しません。  \n\nこのﾌｫﾙﾀﾞを作成しますか?  \n\n"
     "［いいえ］を選択した場合は､ 違うﾌｫﾙﾀﾞを入力し直してください。  "},
    {MSG_KB, "%lu Kb"},
    {MSG_INSERT_DISK, "｢ﾃﾞｨｽｸ %d｣ を ｢%s ﾄﾞﾗｲﾌﾞ｣ に挿入してください。"},
    {MSG_DONE_NORMAL, "ｱﾌﾟﾘｹｰｼｮﾝの起動は､ ｱｲｺﾝをﾀﾞﾌﾞﾙｸﾘｯｸしてください。"},
    {MSG_DONE_INSV, "この実行は、ｺﾝﾄﾛｰﾙﾊﾟﾈﾙを使用してください。"},
    {MSG_GROUP, "ｱﾌﾟﾘｹｰｼｮﾝ"},
    {MSG_UNINSTALL_ITEM, "%s:ｱﾝｲﾝｽﾄｰﾙ"},
    {MSG_CAPTION, "ｾｯﾄｱｯﾌﾟ"},
    {MSG_GROUP_FAILED, "ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｸﾞﾙｰﾌﾟ作成要求に失敗しました。"},
    {MSG_ITEM_FAILED, "ﾌﾟﾛｸﾞﾗﾑﾏﾈｰｼﾞｬｰのｱｲﾃﾑ作成要求に失敗しました。"},
};

}  // namespace

// A dot counts only in the last path component. For "C:\a.b\setup" the dot comes before the last
// backslash, so ".bin" is appended, giving "C:\a.b\setup.bin". "C:\x\setup.exe" becomes
// "C:\x\setup.bin".
std::string SetExtension(std::string_view path, std::string_view extension) {
  std::size_t dot = hako::sjis::FindLast(path, '.');
  std::size_t slash = hako::sjis::FindLast(path, '\\');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || slash < dot)) {
    path = path.substr(0, dot);
  }
  return std::string(path) + std::string(extension);
}

// The table is built on the first call, as a function-local static, with every text converted to
// Shift-JIS. References into it stay valid for the rest of the program. Unknown numbers all get
// the same static empty string.
const std::string& MessageText(int message) {
  static const std::vector<std::pair<int, std::string>> texts = [] {
    std::vector<std::pair<int, std::string>> t;
    for (const MessageEntry& m : kMessages) t.emplace_back(m.id, hako::sjis::FromUtf8(m.utf8));
    return t;
  }();
  static const std::string none;
  for (const auto& [id, text] : texts) {
    if (id == message) return text;
  }
  return none;
}

// Only the first placeholder is replaced, so a text with two takes two calls, the outer call
// filling the second placeholder. For example, "%lu Kb" with "120" gives "120 Kb". A '%' in the
// last byte is never taken as a placeholder because the loop stops one byte short.
std::string FillMessage(std::string_view text, std::string_view value) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // A lead byte and the trail byte after it are passed over together, so a trail byte is never
    // read as '%'.
    if (hako::sjis::IsLead(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    // "%s" and "%d" take two bytes and "%lu" takes three, which is why each case cuts the text at
    // a different length.
    if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'd')) {
      return std::string(text.substr(0, i)) + std::string(value) + std::string(text.substr(i + 2));
    }
    if (text[i] == '%' && text.substr(i + 1, 2) == "lu") {
      return std::string(text.substr(0, i)) + std::string(value) + std::string(text.substr(i + 3));
    }
  }
  return std::string(text);
}

// Layout: a 4-byte magic, a NUL-terminated name in bytes 4..263, a title in bytes 264..343, a
// 16-bit entry count at 344, and the entries from byte 346 on. Every failure returns
// MSG_READ_ERROR, and `out` may then still hold the entries parsed so far.
int ParsePackageDirectory(const std::uint8_t* data, std::size_t size, PackageDirectory& out,
                          std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return MSG_READ_ERROR;
  };
  out = PackageDirectory{};
  // The fixed header fields reach byte 345, so nothing can be parsed from a shorter file.
  if (size < kPackageHeaderSize) return fail("the file is shorter than its header");

  PackageHeader& h = out.Header;
  std::memcpy(h.Magic.data(), data, 4);
  out.Insv = hako::sjis::EqualNoCase(std::string_view(h.Magic.data(), 4), "INSV");
  // The name must end by byte 263. A name that fills all 260 bytes without a NUL is rejected
  // rather than running into the title.
  const auto* nameEnd = static_cast<const std::uint8_t*>(std::memchr(data + 4, 0, 260));
  if (!nameEnd) return fail("the header's name is not terminated");
  h.Name.assign(reinterpret_cast<const char*>(data + 4), static_cast<std::size_t>(nameEnd - (data + 4)));
  // The name later becomes the base name of the data file, so anything CheckFileName does not
  // accept as a plain file name is refused here.
  if (hako::safepath::CheckFileName(h.Name) != hako::safepath::Status::Ok) {
    return fail("the header's name is not a plain file name");
  }
  // Unlike the name, the title may fill all 80 bytes without a terminator.
  const auto* titleEnd = static_cast<const std::uint8_t*>(std::memchr(data + 264, 0, 80));
  std::size_t titleLength = titleEnd ? static_cast<std::size_t>(titleEnd - (data + 264)) : 80;
  h.Title.assign(reinterpret_cast<const char*>(data + 264), titleLength);
  h.EntryCount = Le16(data + 344);

  const std::uint8_t* dir = data + kPackageHeaderSize;
  const std::size_t length = size - kPackageHeaderSize;
  // The directory's own bytes count toward the space needed, rounded down: 2,500 bytes after the
  // header add 2 Kb.
  std::uint64_t requiredKb = length / 1024;
  std::size_t at = 0;
  // The reservation is capped by what the bytes could hold, since the smallest valid entry is 18
  // bytes. A huge count in a small file therefore cannot reserve a lot of memory.
  out.Entries.reserve(std::min<std::size_t>(h.EntryCount, length / 18 + 1));
  for (unsigned e = 0; e < h.EntryCount; ++e) {
    const std::string which = "entry " + std::to_string(e);
    // `at` only grows by a size already checked against `length - at`, so this subtraction never
    // underflows.
    if (length - at < 6) return fail(which + " lies beyond the directory");
    PackageEntry entry;
    entry.Offset = static_cast<std::uint32_t>(at);
    entry.EntrySize = Le16(dir + at);
    entry.Flags = Le16(dir + at + 2);
    entry.SizeKb = Le16(dir + at + 4);
    if (entry.EntrySize > length - at) return fail(which + " runs past the directory");
    const std::uint8_t* end = dir + at + entry.EntrySize;
    const std::uint8_t* name = dir + at + 6;
    const auto* nul =
        name < end ? static_cast<const std::uint8_t*>(std::memchr(name, 0, end - name)) : nullptr;
    if (!nul) return fail(which + ": its name is not terminated inside the entry");
    std::size_t n = static_cast<std::size_t>(nul - name);
    entry.Name.assign(reinterpret_cast<const char*>(name), n);
    // An entry holds 6 fixed bytes, the name and its NUL, one byte that is not read, 8 version
    // bytes for shared entries, and then 10-byte chunk references ending with a terminator. A
    // plain entry named "a.exe" needs at least 6+5+1+1+10 = 23 bytes.
    std::size_t fixed = 6 + n + 1 + 1 + (entry.IsShared() ? 8 : 0);
    if (entry.EntrySize < fixed + 10) return fail(which + ": its size does not cover its fields");
    // 8 + n skips the 6 fixed bytes, the name, its NUL and the unread byte after it.
    const std::uint8_t* p = dir + at + 8 + n;
    if (entry.IsShared()) {
      entry.VersionMS = Le32(p);
      entry.VersionLS = Le32(p + 4);
      p += 8;
    }
    // The chunk list ends with a reference whose disk or size is 0, inside the entry.
    for (;;) {
      if (end - p < 10) return fail(which + ": its chunk list does not end inside the entry");
      // Each reference is a 16-bit disk number, a 32-bit offset into that disk's data file and a
      // 32-bit packed size.
      ChunkRef ref{Le16(p), Le32(p + 2), Le32(p + 6)};
      p += 10;
      // The terminator is not stored. When the first reference is the terminator, the entry has no
      // chunks, and ReadPackedByte returns -1 for it at once.
      if (ref.Disk == 0 || ref.PackedSize == 0) break;
      entry.Chunks.push_back(ref);
    }
    // The sum is kept in 64 bits: even 65535 entries of 65535 Kb each fit before the clamp to 32
    // bits.
    requiredKb += entry.SizeKb;
    // The next entry starts EntrySize bytes later, whatever the chunk list used, so any bytes
    // after the terminator are skipped.
    at += entry.EntrySize;
    out.Entries.push_back(std::move(entry));
  }
  // Bytes after the counted entries (a count smaller than the entries present) are not read.
  out.RequiredKb = requiredKb > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(requiredKb);
  return 0;
}

// `written` is set even when the write fails, so FlushOutput can drop the bytes that did go out.
// Both disk-full errors map to DiskFull.
WriteResult HandleOutput::Write(const std::uint8_t* data, std::uint32_t size, std::uint32_t* written) {
  win::DWORD done = 0;
  bool ok = win::WriteFile(file_, data, size, &done, nullptr) != 0;
  *written = done;
  if (ok) return WriteResult::Done;
  win::DWORD error = win::GetLastError();
  return error == win::ERROR_DISK_FULL || error == win::ERROR_HANDLE_DISK_FULL ? WriteResult::DiskFull
                                                                               : WriteResult::Failed;
}

// Message boxes of the reader: the disk prompt with the installer's caption, the file messages
// with the package's name as caption.
class Package::MessageBoxUi : public PackageUi {
 public:
  explicit MessageBoxUi(const Package& package) : package_(package) {}
  // The disk number fills the first placeholder and the drive letter the next, for example disk 2
  // and 'D'.
  int AskForDisk(win::HWND owner, int disk, char drive) override {
    std::string text =
        FillMessage(FillMessage(MessageText(MSG_INSERT_DISK), std::to_string(disk)), std::string(1, drive));
    return win::MessageBox(owner, text.c_str(), MessageText(MSG_CAPTION).c_str(),
                           win::MB_ICONWARNING | win::MB_OKCANCEL);
  }
  // The caption is the package's header name, which is empty until a directory has been read.
  int MessageWithFile(win::HWND owner, int message, const std::string& name, win::UINT buttons) override {
    std::string text = FillMessage(MessageText(message), name);
    return win::MessageBox(owner, text.c_str(), package_.Directory.Header.Name.c_str(),
                           win::MB_ICONWARNING | buttons);
  }

 private:
  // Package owns this object through boxes_, so the reference never outlives the package.
  const Package& package_;
};

// The buffers are sized once here and never resized, so indices below kReadBufferSize and
// kOutputBufferSize stay inside them. Ui points at the message boxes until a caller replaces it.
Package::Package()
    : boxes_(std::make_unique<MessageBoxUi>(*this)),
      readBuffer_(kReadBufferSize),
      outBuffer_(kOutputBufferSize) {
  Ui = boxes_.get();
}

Package::~Package() { CloseDataFile(); }

// Only the first reason is kept, so failures that follow from it do not hide the cause.
void Package::NoteStop(std::string why) {
  if (StopReason.empty()) StopReason = std::move(why);
}

// Only MSG_NOT_FOUND and MSG_READ_ERROR are filled with MessageFileName. The other codes are shown
// as stored.
int Package::Fail(int code, std::string detail) {
  NoteStop(detail);
  FailureDetail = std::move(detail);
  const std::string& text = MessageText(code);
  FailureText = (code == MSG_NOT_FOUND || code == MSG_READ_ERROR) ? FillMessage(text, MessageFileName) : text;
  return code;
}

// When the path does not fit, GetModuleFileName returns the buffer size. The length is then capped
// to 1023, for example n = 1024 gives 1023.
int Package::ReadPackageDirectory() {
  char path[1024] = {};
  win::DWORD n = win::GetModuleFileName(nullptr, path, sizeof path);
  return ReadPackageDirectory(std::string_view(path, n < sizeof path ? n : sizeof path - 1));
}

int Package::ReadPackageDirectory(std::string_view installerPath) {
  Directory = PackageDirectory{};
  // A path without a backslash has no folder to look in, so it fails with MSG_ERROR.
  std::size_t slash = hako::sjis::FindLast(installerPath, '\\');
  if (slash == std::string_view::npos)
    return Fail(MSG_ERROR, "the installer's path " + NameSjis(installerPath) + " has no folder");
  // For "C:\GAME\SETUP.EXE" this gives DirectoryFileName "SETUP.bin", SourceFolder "C:\GAME\" and
  // DirectoryFilePath "C:\GAME\SETUP.bin".
  DirectoryFileName = SetExtension(installerPath.substr(slash + 1), ".bin");
  SourceFolder = std::string(installerPath.substr(0, slash + 1));
  DirectoryFilePath = SetExtension(installerPath, ".bin");
  // This is set before any failure can happen, so the not-found and read-error messages name the
  // .bin file.
  MessageFileName = DirectoryFilePath;

  win::HANDLE file = win::CreateFile(DirectoryFilePath.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ,
                                     nullptr, win::OPEN_EXISTING, win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  const std::string& path = DirectoryFilePath;
  if (file == win::INVALID_HANDLE_VALUE)
    return Fail(MSG_NOT_FOUND, "cannot read " + NameSjis(path) + ": " + hako::files::OpenFailure());
  win::DWORD length = win::GetFileSize(file, nullptr);
  // Only the low 32 bits of the size are asked for. A file shorter than the header is reported as
  // damaged before anything is read.
  if (length == win::INVALID_FILE_SIZE || length < kPackageHeaderSize) {
    win::CloseHandle(file);
    return Fail(MSG_READ_ERROR,
                length == win::INVALID_FILE_SIZE
                    ? "cannot read " + NameSjis(path) + ": its size cannot be had"
                    : NameSjis(path) + " is damaged: " + hako::files::CutShort(length, kPackageHeaderSize));
  }
  std::vector<std::uint8_t> bytes;
  // The buffer is as large as the file, and a failed allocation becomes MSG_NO_MEMORY instead of
  // an escaping exception.
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    win::CloseHandle(file);
    return Fail(MSG_NO_MEMORY, "cannot read " + NameSjis(path) + ": out of memory");
  }
  win::DWORD got = 0;
  // The file is read in a single call, and a short count also counts as a read error.
  bool ok = win::ReadFile(file, bytes.data(), length, &got, nullptr) != 0 && got == length;
  win::CloseHandle(file);
  if (!ok)
    return Fail(MSG_READ_ERROR, "cannot read " + NameSjis(path) + ": " + hako::files::CutShort(got, length));
  std::string why;
  if (ParsePackageDirectory(bytes.data(), bytes.size(), Directory, &why) != 0) {
    // The directory is cleared so that a failed parse leaves no partial entries behind.
    Directory = PackageDirectory{};
    return Fail(MSG_READ_ERROR, NameSjis(path) + " is damaged: " + why);
  }
  return 0;
}

// The drive is the first character of SourceFolder, upper-cased, or '?' when the folder is empty.
// Only IDOK returns 0, so closing the box counts as declining.
int Package::AskForDisk(win::HWND owner) {
  char drive = SourceFolder.empty() ? '?' : SourceFolder[0];
  if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
  return Ui->AskForDisk(owner, CurrentDisk, drive) == win::IDOK ? 0 : 1;
}

// This must run before decoding. A header name "GAME.EXE" with the folder "C:\SRC\" gives
// "C:\SRC\GAME.dat", with disk 1 current.
void Package::BeginInstall() {
  CloseDataFile();
  CurrentDisk = 1;
  DataFilePath = SourceFolder + SetExtension(Directory.Header.Name, ".dat");
}

// The data file stays open and CurrentDisk is kept, so the next entry goes on reading the same
// disk when its first chunk lies there. Any buffered output that was not flushed is dropped.
void Package::SelectEntry(std::size_t index) {
  entry_ = index;
  chunk_ = 0;
  chunkLeft_ = 0;
  readPos_ = readAvail_ = 0;
  outFill_ = 0;
}

void Package::SetOutput(OutputTarget* output, std::string name) {
  output_ = output;
  outputName_ = std::move(name);
}

// declinedDisk_ is reset for each entry, so a Cancel in an earlier entry cannot hide damage in
// this one.
int Package::DecodeEntry() {
  declinedDisk_ = false;
  const int result = decoder_.LzhufDecode(*this);
  // A stream that stopped with nothing said and no disk declined ran out of data before its size.
  if (result != 0 && StopReason.empty() && !declinedDisk_ && entry_ < Directory.Entries.size())
    NoteStop(NameSjis(DataFilePath) + " is damaged: the data of " + NameSjis(Directory.Entries[entry_].Name) +
             " ends early");
  return result;
}

// A null dataFile_ means no file is open; INVALID_HANDLE_VALUE is never stored in it.
void Package::CloseDataFile() {
  if (dataFile_) {
    win::CloseHandle(dataFile_);
    dataFile_ = nullptr;
  }
}

// The raw answer is returned. Only a refusal notes a stop, because Retry carries on.
int Package::AskEntryRetry() {
  const std::string& name = Directory.Entries[entry_].Name;
  const int answer = Ui->MessageWithFile(Owner, MSG_READ_ERROR, name, win::MB_RETRYCANCEL);
  if (answer != win::IDRETRY)
    NoteStop("cannot read the data of " + NameSjis(name) + " from " + NameSjis(DataFilePath));
  return answer;
}

// Opens the data file of the current disk and positions it at the current chunk: 0, or -2.
int Package::OpenDataFile() {
  // Each data file begins with a 16-bit disk number that must equal CurrentDisk. The loop runs
  // until that file is open or the user cancels.
  while (!dataFile_) {
    win::HANDLE file = win::CreateFile(DataFilePath.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                       win::OPEN_EXISTING, win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    std::uint8_t number[2] = {};
    win::DWORD got = 0;
    if (file == win::INVALID_HANDLE_VALUE || !win::ReadFile(file, number, 2, &got, nullptr) || got != 2) {
      const std::string why =
          file == win::INVALID_HANDLE_VALUE ? hako::files::OpenFailure() : "its disk number cannot be read";
      if (file != win::INVALID_HANDLE_VALUE) win::CloseHandle(file);
      // Retry opens the file again; any other answer stops with -2 and a noted reason.
      if (Ui->MessageWithFile(Owner, MSG_READ_ERROR, DataFilePath, win::MB_RETRYCANCEL) != win::IDRETRY) {
        NoteStop("cannot read " + NameSjis(DataFilePath) + ": " + why);
        return -2;
      }
      continue;
    }
    // A different number means another disk is in the drive. The file is closed and the user is
    // asked for the disk: OK tries again, and Cancel marks the decline so DecodeEntry does not
    // call it damage.
    if (Le16(number) == CurrentDisk) {
      dataFile_ = file;
    } else {
      win::CloseHandle(file);
      if (AskForDisk(Owner) != 0) {
        declinedDisk_ = true;
        return -2;
      }
    }
  }
  return 0;
}

// Returns the next byte (0..255), -1 when the entry's chunks are used up, or -2 on a failure or a
// cancel. Each refill reads at most kReadBufferSize bytes of the current chunk.
int Package::ReadPackedByte() {
  if (readPos_ < readAvail_) return readBuffer_[readPos_++];
  if (entry_ >= Directory.Entries.size()) return -1;
  const PackageEntry& entry = Directory.Entries[entry_];
  if (chunkLeft_ == 0) {
    // -1 is the end of the packed data; DecodeEntry reports it as damage only when the decode
    // fails with no other cause noted.
    if (chunk_ >= entry.Chunks.size()) return -1;
    const ChunkRef& ref = entry.Chunks[chunk_++];
    chunkLeft_ = ref.PackedSize;
    chunkFilePos_ = ref.Offset;
    // CurrentDisk changes before the prompt, so the prompt names the new disk and OpenDataFile
    // checks for it.
    if (ref.Disk != CurrentDisk) {
      CurrentDisk = ref.Disk;
      CloseDataFile();
      if (AskForDisk(Owner) != 0) {
        declinedDisk_ = true;
        return -2;
      }
    }
  }
  // Every refill seeks to chunkFilePos_, an absolute offset, so it does not matter where the
  // disk-number read or another entry left the file pointer.
  for (;;) {
    if (!dataFile_ && OpenDataFile() != 0) return -2;
    win::LONG high = 0;
    // INVALID_FILE_SIZE can also be a valid low part of the position, so only a nonzero last error
    // means failure. Clearing the error first makes that test sound.
    win::SetLastError(0);
    if (win::SetFilePointer(dataFile_, static_cast<win::LONG>(chunkFilePos_), &high, win::FILE_BEGIN) ==
            win::INVALID_FILE_SIZE &&
        win::GetLastError() != 0) {
      if (AskEntryRetry() != win::IDRETRY) return -2;
      continue;
    }
    // A 70000-byte chunk is read as 32000, 32000 and then 6000 bytes.
    std::uint32_t ask = chunkLeft_ < kReadBufferSize ? chunkLeft_ : kReadBufferSize;
    win::DWORD got = 0;
    if (!win::ReadFile(dataFile_, readBuffer_.data(), ask, &got, nullptr)) {
      if (AskEntryRetry() != win::IDRETRY) return -2;
      continue;
    }
    // A chunk that ends past the end of its data file, or lies wholly past it, is damage.
    if (got < ask) {
      // chunk_ already points past the current chunk. With a size of 70000, 6000 bytes left and
      // 1000 got, the report gives 65000 of 70000.
      const std::uint32_t size = entry.Chunks[chunk_ - 1].PackedSize;
      NoteStop(NameSjis(DataFilePath) + " is damaged: the data of " + NameSjis(entry.Name) + " is " +
               hako::files::CutShort(size - chunkLeft_ + got, size));
      Ui->MessageWithFile(Owner, MSG_READ_ERROR, entry.Name, win::MB_OK);
      return -2;
    }
    chunkLeft_ -= ask;
    chunkFilePos_ += ask;
    readAvail_ = got;
    // Byte 0 is returned now, and later calls continue from position 1.
    readPos_ = 1;
    return readBuffer_[0];
  }
}

// Copies as many held bytes as fit. When none are held, it reads a single byte through
// ReadPackedByte, so refills and prompts happen in one place. The result is a count of at least 1
// or a negative code.
int Package::ReadPackedBytes(std::uint8_t* buffer, int capacity) {
  if (capacity <= 0) return -2;
  if (readPos_ == readAvail_) {
    // Nothing held: the next byte may start a chunk, open a file or ask for a disk.
    int b = ReadPackedByte();
    if (b < 0) return b;
    buffer[0] = static_cast<std::uint8_t>(b);
    return 1;
  }
  std::uint32_t n = readAvail_ - readPos_;
  if (n > static_cast<std::uint32_t>(capacity)) n = static_cast<std::uint32_t>(capacity);
  std::memcpy(buffer, readBuffer_.data() + readPos_, n);
  readPos_ += n;
  return static_cast<int>(n);
}

// Copies the bytes in pieces that fit the buffer and flushes each time the buffer fills. When a
// flush fails, its code is returned and the remaining bytes are not buffered.
int Package::PutOutputBytes(const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    std::size_t n = kOutputBufferSize - outFill_;
    if (n > count) n = count;
    std::memcpy(outBuffer_.data() + outFill_, bytes, n);
    outFill_ += static_cast<std::uint32_t>(n);
    bytes += n;
    count -= n;
    if (outFill_ == kOutputBufferSize) {
      if (int result = FlushOutput(); result != 0) return result;
    }
  }
  return 0;
}

int Package::PutOutputByte(std::uint8_t byte) {
  outBuffer_[outFill_++] = byte;
  // The buffer is flushed the moment it fills, and the flush's code is returned.
  if (outFill_ == kOutputBufferSize) return FlushOutput();
  return 0;
}

// Repeats writes until the buffer is empty. After each incomplete write the user is offered Retry
// or Cancel, with the write-error message for Failed and the disk-full message otherwise. Cancel
// returns 2 and keeps the unwritten bytes. A missing output counts as Failed.
int Package::FlushOutput() {
  while (outFill_ > 0) {
    std::uint32_t written = 0;
    WriteResult result =
        output_ ? output_->Write(outBuffer_.data(), outFill_, &written) : WriteResult::Failed;
    // The count is capped so that a target reporting more than it was asked to write cannot
    // underflow outFill_.
    if (written > outFill_) written = outFill_;
    // What was written leaves the front of the buffer, so a Retry writes only the rest.
    std::memmove(outBuffer_.data(), outBuffer_.data() + written, outFill_ - written);
    outFill_ -= written;
    // A complete write ends the loop without a prompt, whatever result came with it.
    if (outFill_ == 0) break;
    int message = result == WriteResult::Failed ? MSG_WRITE_ERROR : MSG_DISK_FULL;
    if (Ui->MessageWithFile(Owner, message, outputName_, win::MB_RETRYCANCEL) != win::IDRETRY) {
      NoteStop("cannot write " + NameSjis(outputName_) + (message == MSG_DISK_FULL ? ": disk full" : ""));
      return 2;
    }
  }
  return 0;
}

// Notes the damage and shows a read error naming the entry; an out-of-range entry_ leaves nothing
// to name.
void Package::ReportTruncatedStream() {
  if (entry_ < Directory.Entries.size()) {
    NoteStop(NameSjis(DataFilePath) + " is damaged: the data of " + NameSjis(Directory.Entries[entry_].Name) +
             " ends before its size");
    Ui->MessageWithFile(Owner, MSG_READ_ERROR, Directory.Entries[entry_].Name, win::MB_OK);
  }
}

}  // namespace klopin32
