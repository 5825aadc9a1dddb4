// File calls: creation modes, errors, seeking, directories, find handles, names of folders.
#include "platform/core/files.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/core/kernel.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/core/tests/file_size_limit.h"

namespace {

using hako::testing::CoreTest;

// The helpers go through the win:: calls themselves, so every read and write in these tests also
// checks how names are resolved (case, backslashes, "." prefixes).
class FilesTest : public CoreTest {
 protected:
  // Reads at most 256 bytes in one call, which covers every file these tests read; an open failure
  // returns "<error>" so the comparison fails and shows it.
  std::string ReadAll(const char* name) {
    win::HANDLE h = win::CreateFile(name, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                    win::OPEN_EXISTING, win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == win::INVALID_HANDLE_VALUE) return "<error>";
    char buffer[256];
    win::DWORD read = 0;
    EXPECT_TRUE(win::ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    win::CloseHandle(h);
    return std::string(buffer, read);
  }
  // The ASSERTs here only end this helper, not the calling test.
  void Write(const char* name, win::DWORD creation, const std::string& text) {
    win::HANDLE h =
        win::CreateFile(name, win::GENERIC_WRITE, 0, nullptr, creation, win::FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    win::DWORD written = 0;
    ASSERT_TRUE(win::WriteFile(h, text.data(), static_cast<win::DWORD>(text.size()), &written, nullptr));
    EXPECT_EQ(written, text.size());
    win::CloseHandle(h);
  }
};

// The line naming a data file that cannot be loaded: UTF-8, once a file, the open failure's reason.
TEST_F(FilesTest, UnloadableFilesAreNamedOnceWithTheReason) {
  ::testing::internal::CaptureStderr();
  // A failing open comes first so OpenFailure has a failure to describe.
  win::CreateFile("nothing\\here.wav", win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, nullptr);
  hako::files::ReportUnloadable("nothing\\here.wav", hako::files::OpenFailure());
  // The same name reported again prints nothing, so the expected output holds only one line for
  // it.
  hako::files::ReportUnloadable("nothing\\here.wav", "again");
  hako::files::ReportUnloadable("\x89\xb9.mid", "bad header");  // "音.mid" in Shift-JIS
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: cannot load nothing\\here.wav: no such file\n"
            "hako: cannot load \xe9\x9f\xb3.mid: bad header\n");
}

// The reason an open failed, as the line naming the file gives it.
TEST_F(FilesTest, TheReasonAnOpenFailedSaysWhatStandsInTheFilesPlace) {
  // A folder with a bitmap's name, so opening it fails the way a folder does.
  std::filesystem::create_directories(work_ + "/folder.bmp");
  WriteFile(work_ + "/plain.bmp", "x");
  struct Case {
    const char* name;
    win::DWORD error;  // as Windows gives it: a folder is only "access denied" there
    const char* reason;
  } cases[] = {
      {"missing.bmp", win::ERROR_FILE_NOT_FOUND, "no such file"},
      {"nofolder\\missing.bmp", win::ERROR_PATH_NOT_FOUND, "no such file"},
      {"folder.bmp", win::ERROR_ACCESS_DENIED, "it is a folder"},
      {"FOLDER.BMP", win::ERROR_ACCESS_DENIED, "it is a folder"},
  };
  // For each case the open fails, the error code matches Windows, and OpenFailure still tells a
  // folder apart from a missing file.
  for (const Case& c : cases) {
    EXPECT_EQ(win::CreateFile(c.name, win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, nullptr),
              win::INVALID_HANDLE_VALUE)
        << c.name;
    EXPECT_EQ(win::GetLastError(), c.error) << c.name;
    EXPECT_STREQ(hako::files::OpenFailure(), c.reason) << c.name;
  }
  // A file that opens clears what a folder's failure left: a later refusal is no folder's.
  win::HANDLE h = win::CreateFile("plain.bmp", win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
  win::CloseHandle(h);
  // The error is set by hand after a successful open: OpenFailure must not reuse the folder seen
  // by the last case.
  win::SetLastError(win::ERROR_ACCESS_DENIED);
  EXPECT_STREQ(hako::files::OpenFailure(), "not allowed to read it");
}

// The reason a save failed, for each way a program replaces a file: a folder in the file's place is
// said as such, a file that may not be rewritten as write protected.
TEST_F(FilesTest, TheReasonASaveFailedSaysWhatStandsInTheFilesPlace) {
  // Folders stand where each save below would put its file.
  for (const char* folder : {"folder.ini", "moved.ini", "copied.ini"})
    std::filesystem::create_directories(work_ + "/" + folder);
  WriteFile(work_ + "/new.tmp", "x");
  WriteFile(work_ + "/locked.ini", "[A]\r\nB=1\r\n");
  // The read-only attribute makes the profile write fail without a folder being involved.
  ASSERT_TRUE(win::SetFileAttributes("locked.ini", win::FILE_ATTRIBUTE_READONLY));
  struct Case {
    const char* what;
    bool (*save)();
    const char* reason;
  } cases[] = {
      {"a profile written over a folder",
       [] { return win::WritePrivateProfileString("A", "B", "2", ".\\folder.ini") != 0; }, "it is a folder"},
      {"a file moved over a folder",
       [] { return win::MoveFileEx("new.tmp", "moved.ini", win::MOVEFILE_REPLACE_EXISTING) != 0; },
       "it is a folder"},
      {"a file copied over a folder", [] { return win::CopyFile("new.tmp", "copied.ini", win::FALSE) != 0; },
       "it is a folder"},
      {"a read-only profile",
       [] { return win::WritePrivateProfileString("A", "B", "2", ".\\locked.ini") != 0; }, "write protected"},
  };
  ::testing::internal::CaptureStderr();
  // All four saves fail with the same ERROR_ACCESS_DENIED; only SaveFailure tells a folder apart
  // from a write-protected file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.save());
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_STREQ(hako::files::SaveFailure(), c.reason);
  }
  // Only the two profile writes print a line; the failed move and copy print nothing.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: cannot save .\\folder.ini: it is a folder\n"
            "hako: cannot save .\\locked.ini: write protected\n");
  // A temporary file that cannot be opened because it is a folder is no folder in the saved file's
  // place: the save is refused as write protected.
  std::filesystem::create_directories(work_ + "/open.tmp");
  // CREATE_ALWAYS on a folder fails, and that failure is what SaveFailure sees next.
  EXPECT_EQ(win::CreateFile("open.tmp", win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS, 0, nullptr),
            win::INVALID_HANDLE_VALUE);
  EXPECT_STREQ(hako::files::SaveFailure(), "write protected");
}

TEST_F(FilesTest, CreationModes) {
  // CREATE_ALWAYS makes a new file or truncates one, and a read under another case of the name
  // finds it.
  Write("save.sco", win::CREATE_ALWAYS, "abcdef");
  EXPECT_EQ(ReadAll("SAVE.SCO"), "abcdef");
  // OPEN_ALWAYS on an existing file succeeds but still sets ERROR_ALREADY_EXISTS; writing "XY" at
  // offset 0 over "abcdef" gives "XYcdef".
  Write(".\\Save.sco", win::OPEN_ALWAYS, "XY");  // keeps the rest of the contents
  EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadAll("save.sco"), "XYcdef");
  // CREATE_ALWAYS truncates again: only "1" is left.
  Write("save.sco", win::CREATE_ALWAYS, "1");
  EXPECT_EQ(ReadAll("save.sco"), "1");

  struct Case {
    const char* name;
    win::DWORD access, creation, error;
  } errors[] = {
      {"missing.bin", win::GENERIC_READ, win::OPEN_EXISTING, win::ERROR_FILE_NOT_FOUND},
      {"nodir\\missing.bin", win::GENERIC_READ, win::OPEN_EXISTING, win::ERROR_PATH_NOT_FOUND},
      {"nodir\\new.bin", win::GENERIC_WRITE, win::CREATE_ALWAYS, win::ERROR_PATH_NOT_FOUND},
      {"save.sco", win::GENERIC_WRITE, win::CREATE_NEW, win::ERROR_FILE_EXISTS},
      {".", win::GENERIC_READ, win::OPEN_EXISTING, win::ERROR_ACCESS_DENIED},
  };
  // The cases cover a missing file, a missing folder, CREATE_NEW on an existing file, and "." (a
  // folder), which is refused as access denied.
  for (const Case& c : errors) {
    SCOPED_TRACE(c.name);
    // Clearing the error first means a stale code left from an earlier call cannot pass the check.
    win::SetLastError(0);
    EXPECT_EQ(win::CreateFile(c.name, c.access, 0, nullptr, c.creation, 0, nullptr),
              win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), c.error);
  }
}

TEST_F(FilesTest, SeekSizeTruncateAndHandleChecks) {
  // Ten bytes, so the file size is 10 and the offsets below can be counted directly.
  Write("f.bin", win::CREATE_ALWAYS, "0123456789");
  win::HANDLE h = win::CreateFile("f.bin", win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr,
                                  win::OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
  EXPECT_EQ(win::GetFileSize(h, nullptr), 10u);
  EXPECT_EQ(win::SetFilePointer(h, 4, nullptr, win::FILE_BEGIN), 4u);
  char two[2];
  win::DWORD n = 0;
  ASSERT_TRUE(win::ReadFile(h, two, 2, &n, nullptr));
  EXPECT_EQ(std::string(two, n), "45");
  // FILE_END with -3 gives 10 - 3 = 7.
  EXPECT_EQ(win::SetFilePointer(h, -3, nullptr, win::FILE_END), 7u);
  // 7 - 20 would be before the start, so the seek fails and the pointer stays at 7, which the
  // truncation on the next line relies on.
  EXPECT_EQ(win::SetFilePointer(h, -20, nullptr, win::FILE_CURRENT), win::INVALID_FILE_SIZE);
  // Cuts the file at the pointer: the size becomes 7.
  EXPECT_TRUE(win::SetEndOfFile(h));
  EXPECT_EQ(win::GetFileSize(h, nullptr), 7u);
  // A read at the end succeeds with nothing read.
  win::SetFilePointer(h, 0, nullptr, win::FILE_END);
  // Setting n to 99 first shows that ReadFile really writes 0 there.
  n = 99;
  EXPECT_TRUE(win::ReadFile(h, two, 2, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(win::CloseHandle(h));
  // After the first close the handle is no longer valid, so closing it again and reading through
  // it both fail.
  EXPECT_FALSE(win::CloseHandle(h));
  EXPECT_FALSE(win::ReadFile(h, two, 2, &n, nullptr));
  EXPECT_FALSE(win::WriteFile(nullptr, two, 2, &n, nullptr));
  // A file opened for reading refuses writes.
  h = win::CreateFile("f.bin", win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, nullptr);
  // The handle was opened with GENERIC_READ only.
  EXPECT_FALSE(win::WriteFile(h, "x", 1, &n, nullptr));
  EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
  win::CloseHandle(h);
}

TEST_F(FilesTest, AFailedSeekLeavesThePointerWhereItWas) {
  Write("f.bin", win::CREATE_ALWAYS, "0123456789");
  win::HANDLE h = win::CreateFile("f.bin", win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    win::LONG low;
    std::optional<win::LONG> high;
    win::DWORD method;
    win::DWORD error;
  } cases[] = {
      {"before the start from the end", -200, std::nullopt, win::FILE_END, hako::kernel::kErrorNegativeSeek},
      {"before the start from here", -20, std::nullopt, win::FILE_CURRENT, hako::kernel::kErrorNegativeSeek},
      {"negative from the start", -1, std::nullopt, win::FILE_BEGIN, hako::kernel::kErrorNegativeSeek},
      {"negative 64-bit distance", 0, -1, win::FILE_BEGIN, hako::kernel::kErrorNegativeSeek},
      {"past the largest position", -1, 0x7FFFFFFF, win::FILE_END, hako::kernel::kErrorInvalidParameter},
      {"unknown method", 0, std::nullopt, 7, hako::kernel::kErrorInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts at offset 4, so the check two lines below proves that a failed seek did
    // not move the pointer.
    ASSERT_EQ(win::SetFilePointer(h, 4, nullptr, win::FILE_BEGIN), 4u);
    // The high part is passed only when the case has one; without it the low value alone is a
    // signed 32-bit distance.
    win::LONG high = c.high.value_or(0);
    // "Negative 64-bit distance" is high -1 with low 0, i.e. 0xFFFFFFFF00000000, which is
    // negative; "past the largest position" is 0x7FFFFFFFFFFFFFFF added to the size 10, which goes
    // past the largest position.
    EXPECT_EQ(win::SetFilePointer(h, c.low, c.high ? &high : nullptr, c.method), win::INVALID_FILE_SIZE);
    EXPECT_EQ(win::GetLastError(), c.error);
    EXPECT_EQ(win::SetFilePointer(h, 0, nullptr, win::FILE_CURRENT), 4u);
    char one = 0;
    win::DWORD n = 0;
    // Reading '4' confirms again that the pointer is still at offset 4.
    EXPECT_TRUE(win::ReadFile(h, &one, 1, &n, nullptr));
    EXPECT_EQ(one, '4');
  }
  win::CloseHandle(h);
}

TEST_F(FilesTest, AWriteOnAFullDriveReportsTheBytesWrittenAndDiskFull) {
  // Bytes cycle a..z, so data written at the wrong offset would show in the final comparison.
  std::string data(1500, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
  // 3000 bytes is larger than the child's 1000-byte limit, so the copy below cannot finish.
  WriteFile(work_ + "/source.bin", std::string(3000, 's'));
  // The child may grow files to 1000 bytes only.
  bool ran = hako::testing::RunWithFileSizeLimit(1000, [&] {
    win::HANDLE h =
        win::CreateFile("full.bin", win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    win::DWORD n = 99;
    // A 1500-byte write stops at the limit: it reports 1000 bytes written, returns false and gives
    // ERROR_DISK_FULL.
    EXPECT_FALSE(win::WriteFile(h, data.data(), 1500, &n, nullptr));
    EXPECT_EQ(n, 1000u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
    n = 99;
    // The file is already at the limit, so this write stores nothing.
    EXPECT_FALSE(win::WriteFile(h, data.data() + 1000, 500, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
    // Space freed: the rest goes where the full drive stopped.
    ASSERT_TRUE(hako::testing::LiftFileSizeLimit());
    // The write continues at offset 1000, where the full drive stopped.
    EXPECT_TRUE(win::WriteFile(h, data.data() + 1000, 500, &n, nullptr));
    EXPECT_EQ(n, 500u);
    win::CloseHandle(h);
  });
  EXPECT_TRUE(ran);
  // The parent checks after the child has exited: 1000 bytes plus 500 give back the whole data.
  EXPECT_EQ(ReadFile(work_ + "/full.bin"), data);
  ran = hako::testing::RunWithFileSizeLimit(1000, [&] {
    // The copy fails at the limit with the same disk-full error as a plain write.
    EXPECT_FALSE(win::CopyFile("source.bin", "copy.bin", win::FALSE));
    EXPECT_EQ(win::GetLastError(), win::ERROR_DISK_FULL);
  });
  EXPECT_TRUE(ran);
}

TEST_F(FilesTest, DirectoriesCopyMoveDeleteAndAttributes) {
  EXPECT_TRUE(win::CreateDirectory("Data", nullptr));
  // Folder names ignore case, so "data" already exists as "Data".
  EXPECT_FALSE(win::CreateDirectory("data", nullptr));
  EXPECT_EQ(win::GetLastError(), win::ERROR_ALREADY_EXISTS);
  // Parent folders are not created: "a" is missing.
  EXPECT_FALSE(win::CreateDirectory("a\\b", nullptr));
  EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
  // A folder reports exactly the directory attribute and nothing else.
  EXPECT_EQ(win::GetFileAttributes("DATA"), win::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(win::GetFileAttributes("none"), win::INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);

  Write("data\\x.txt", win::CREATE_NEW, "x");
  // With TRUE (fail if it exists) the first copy succeeds and the second fails, because y.txt now
  // exists.
  EXPECT_TRUE(win::CopyFile("DATA\\X.TXT", "data\\y.txt", win::TRUE));
  EXPECT_FALSE(win::CopyFile("data\\x.txt", "data\\y.txt", win::TRUE));
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_EXISTS);
  // Plain MoveFile never replaces an existing file.
  EXPECT_FALSE(win::MoveFile("data\\x.txt", "data\\y.txt"));
  EXPECT_TRUE(win::MoveFile("data\\x.txt", "data\\z.txt"));
  EXPECT_EQ(ReadAll("data\\z.txt"), "x");
  // Replacing a file in one step; a folder is never replaced.
  Write("data\\w.txt", win::CREATE_NEW, "w");
  // With MOVEFILE_REPLACE_EXISTING, y.txt takes w.txt's contents and w.txt is gone.
  EXPECT_TRUE(win::MoveFileEx("data\\w.txt", "DATA\\Y.TXT", win::MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadAll("data\\y.txt"), "w");
  EXPECT_EQ(win::GetFileAttributes("data\\w.txt"), win::INVALID_FILE_ATTRIBUTES);
  // A folder as the target, or a missing source, is refused and y.txt keeps "w".
  EXPECT_FALSE(win::MoveFileEx("data\\y.txt", "data", win::MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(win::MoveFileEx("data\\none.txt", "data\\y.txt", win::MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadAll("data\\y.txt"), "w");
  EXPECT_TRUE(win::SetFileAttributes("data\\z.txt", win::FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(win::GetFileAttributes("data\\z.txt") & win::FILE_ATTRIBUTE_READONLY);
  // Read-only is cleared again before z.txt is deleted below.
  EXPECT_TRUE(win::SetFileAttributes("data\\z.txt", win::FILE_ATTRIBUTE_NORMAL));
  EXPECT_FALSE(win::RemoveDirectory("data"));  // not empty
  // DeleteFile removes only files, not folders.
  EXPECT_FALSE(win::DeleteFile("data"));
  EXPECT_TRUE(win::DeleteFile("data\\y.txt"));
  EXPECT_TRUE(win::DeleteFile("data\\z.txt"));
  // Deleting it a second time fails, because the file is gone.
  EXPECT_FALSE(win::DeleteFile("data\\z.txt"));
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
  // Both files are gone, so the folder is empty and can be removed.
  EXPECT_TRUE(win::RemoveDirectory("data"));
}

TEST_F(FilesTest, FindWithWildcards) {
  // Five files in bm, written straight to the host folder.
  for (const char* n : {"A1.BMP", "a2.bmp", "b1.bmp", "a10.wav", "readme"})
    WriteFile(work_ + "/bm/" + n, "x");
  // Collects every name FindFirstFile and FindNextFile return, until FindNextFile fails.
  auto find = [](const char* pattern) {
    std::set<std::string> names;
    win::WIN32_FIND_DATA data;
    win::HANDLE h = win::FindFirstFile(pattern, &data);
    if (h == win::INVALID_HANDLE_VALUE) return names;
    do names.insert(data.cFileName);
    while (win::FindNextFile(h, &data));
    EXPECT_EQ(win::GetLastError(), 18u);  // no more files
    EXPECT_TRUE(win::FindClose(h));
    return names;
  };
  // The folder and the pattern match regardless of case, and names come back spelled as on disk:
  // "?" matches exactly one character, so a10.wav is left out.
  EXPECT_EQ(find("BM\\a?.bmp"), (std::set<std::string>{"A1.BMP", "a2.bmp"}));
  EXPECT_EQ(find("bm\\*1*"), (std::set<std::string>{"A1.BMP", "b1.bmp", "a10.wav"}));
  // Five files plus "." and ".." give 7.
  EXPECT_EQ(find("bm\\*.*").size(), 7u);  // with "." and ".."
  EXPECT_EQ(find("bm\\readme"), (std::set<std::string>{"readme"}));
  // No match returns no handle and sets ERROR_FILE_NOT_FOUND.
  EXPECT_TRUE(find("bm\\*.mid").empty());
  EXPECT_EQ(win::GetLastError(), win::ERROR_FILE_NOT_FOUND);
  win::WIN32_FIND_DATA data;
  EXPECT_EQ(win::FindFirstFile("nodir\\*", &data), win::INVALID_HANDLE_VALUE);
  EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, FreeDiskSpaceComesInLargeFatClustersCappedAt2Gb) {
  win::DWORD perCluster = 0, perSector = 0, free = 0, total = 0;
  // 64 sectors of 512 bytes give 32768-byte clusters; at most 65535 of them is 65535 × 32768 =
  // 2,147,450,880 bytes, just under 2 GB.
  ASSERT_TRUE(win::GetDiskFreeSpace("C:\\", &perCluster, &perSector, &free, &total));
  EXPECT_EQ(perCluster, 64u);
  EXPECT_EQ(perSector, 512u);
  EXPECT_LE(free, 65535u);
  EXPECT_LE(free, total);
  // Q: does not exist, and a share fails until its folder exists under root_/unc.
  EXPECT_FALSE(win::GetDiskFreeSpace("Q:\\", &perCluster, &perSector, &free, &total));
  EXPECT_FALSE(win::GetDiskFreeSpace("\\\\srv\\share\\", &perCluster, &perSector, &free, &total));
  std::filesystem::create_directories(root_ + "/unc/srv/share");
  EXPECT_TRUE(win::GetDiskFreeSpace("\\\\srv\\share\\", &perCluster, &perSector, &free, &total));

  // The values set for q come back unchanged, and once they are cleared Q: fails again.
  hako::files::SetDiskFreeSpaceForTests('q', {8, 1024, 3, 9});
  ASSERT_TRUE(win::GetDiskFreeSpace("Q:\\", &perCluster, &perSector, &free, &total));
  EXPECT_EQ(std::vector<win::DWORD>({perCluster, perSector, free, total}),
            std::vector<win::DWORD>({8, 1024, 3, 9}));
  hako::files::ClearDiskFreeSpaceForTests();
  EXPECT_FALSE(win::GetDiskFreeSpace("Q:\\", &perCluster, &perSector, &free, &total));
}

TEST_F(FilesTest, FoldersModuleNameDrivesAndTempFiles) {
  char buffer[win::MAX_PATH];
  // The result 10 is the length of "C:\WINDOWS" without its terminating NUL.
  EXPECT_EQ(win::GetWindowsDirectory(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  // With a buffer that is too small, the result 11 counts the NUL as well.
  EXPECT_EQ(win::GetWindowsDirectory(buffer, 5), 11u);  // too small: the size needed
  EXPECT_EQ(win::GetSystemDirectory(buffer, sizeof buffer), 17u);

  hako::files::SetProgramPath("C:\\KLOQ\\KLOPIN32.EXE");
  // The result 20 is the length of the path that was set.
  EXPECT_EQ(win::GetModuleFileName(nullptr, buffer, sizeof buffer), 20u);
  EXPECT_STREQ(buffer, "C:\\KLOQ\\KLOPIN32.EXE");
  // A size of 8 holds 7 characters plus the NUL, so the name is cut to "C:\KLOQ" and the result is
  // 8.
  EXPECT_EQ(win::GetModuleFileName(nullptr, buffer, 8), 8u);
  EXPECT_STREQ(buffer, "C:\\KLOQ");
  // With nullptr the test executable's own name is used again.
  hako::files::SetProgramPath(nullptr);
  ASSERT_GT(win::GetModuleFileName(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_EQ(hako::paths::FileName(buffer), "core_tests.exe");

  EXPECT_EQ(win::GetDriveType("C:\\"), win::DRIVE_FIXED);
  EXPECT_EQ(win::GetDriveType("Q:\\"), win::DRIVE_NO_ROOT_DIR);
  // With no name the current drive is meant, which is fixed.
  EXPECT_EQ(win::GetDriveType(nullptr), win::DRIVE_FIXED);
  hako::files::SetDriveTypeForTests('q', win::DRIVE_CDROM);
  EXPECT_EQ(win::GetDriveType("q:\\"), win::DRIVE_CDROM);
  // Puts Q back to no drive.
  hako::files::SetDriveTypeForTests('Q', win::DRIVE_NO_ROOT_DIR);

  char temp[win::MAX_PATH];
  // The result 16 is the length of "C:\WINDOWS\TEMP\" without its NUL.
  ASSERT_EQ(win::GetTempPath(sizeof temp, temp), 16u);
  EXPECT_STREQ(temp, "C:\\WINDOWS\\TEMP\\");
  char first[win::MAX_PATH], second[win::MAX_PATH];
  // With 0 as the unique number each call makes a new file with a different name, and it exists on
  // the host.
  win::UINT u1 = win::GetTempFileName(temp, "tmpfile", 0, first);
  win::UINT u2 = win::GetTempFileName(temp, "tmp", 0, second);
  ASSERT_NE(u1, 0u);
  ASSERT_NE(u2, 0u);
  EXPECT_STRNE(first, second);
  EXPECT_EQ(std::string(first).rfind("C:\\WINDOWS\\TEMP\\tmp", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(hako::paths::ToHost(first)));
  // A non-zero number is returned as given, and the name is made of the prefix, that number in hex
  // and ".TMP".
  EXPECT_EQ(win::GetTempFileName(temp, "abc", 0x1234, first), 0x1234u);
  EXPECT_STREQ(first, "C:\\WINDOWS\\TEMP\\abc1234.TMP");
}

}  // namespace
