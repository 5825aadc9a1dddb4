// Safe path resolver: a table of hostile paths, links anywhere on the way, and writes through a
// temporary name.
#include "platform/core/safe_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/core/env.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/core/tests/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using hako::safepath::Status;

// Host maps a path below the emulated C: drive to its host path: root_/c/ followed by the path as
// given.
class SafePathTest : public hako::testing::CoreTest {
 protected:
  std::string Host(const std::string& below) { return root_ + "/c/" + below; }
};

// Each path is resolved against the root C:\APP. The table pins the status for each kind of
// refusal, and the Ok rows show which forms pass.
TEST_F(SafePathTest, HostilePathsAreRefused) {
  // A byte scan that treats every 0x5C as a separator would split this character. Its Ok rows show
  // it is kept whole, both as a file name and as a folder.
  const std::string hyo = hako::sjis::FromUtf8("表");  // 0x95 0x5C: its trail byte is '\'
  ASSERT_EQ(hyo, "\x95\x5C");
  struct Case {
    std::string path;
    Status status;
  } cases[] = {
      {"readme.txt", Status::Ok},
      {"sub\\dir/file.dat", Status::Ok},
      {"C:\\app\\sub\\f.txt", Status::Ok},
      {"c:sub\\f.txt", Status::OutsideRoot},
      {"c:app\\f.txt", Status::Ok},
      {hyo + ".txt", Status::Ok},
      {hyo + "\\" + hyo, Status::Ok},
      {"", Status::Empty},
      {"..\\x", Status::DotComponent},
      {"a\\..\\..\\x", Status::DotComponent},
      {".", Status::DotComponent},
      {"...", Status::DotComponent},
      {"C:\\OTHER\\x", Status::OutsideRoot},
      {"C:\\APPX\\x", Status::OutsideRoot},
      {"D:\\APP\\x", Status::OutsideRoot},
      {"\\x", Status::OutsideRoot},
      {"\\\\server\\share\\x", Status::Unsupported},
      {"CON", Status::DeviceName},
      {"nul.txt", Status::DeviceName},
      {"sub\\Lpt1.log", Status::DeviceName},
      {"com9", Status::DeviceName},
      {"AUX .txt", Status::DeviceName},
      {"COM10", Status::Ok},
      {std::string("a\x01") + "b", Status::ControlCharacter},
      {"a\x7F", Status::ControlCharacter},
      {"a|b", Status::InvalidCharacter},
      {"a*b", Status::InvalidCharacter},
      {"a?b", Status::InvalidCharacter},
      {"a\"b", Status::InvalidCharacter},
      {"ab:c", Status::InvalidCharacter},
      {"name.", Status::InvalidCharacter},
      {"name ", Status::InvalidCharacter},
      {"\x81", Status::Malformed},
      {"a\x81\x1F", Status::Malformed},
  };
  // Drive-relative paths resolve from the drive's top folder, so c:app\f.txt lands inside C:\APP
  // and c:sub\f.txt outside it. C:\APPX is outside because the root is matched by whole
  // components, not as a string prefix. Device names are refused even with an extension or a space
  // before it, while COM10 is an ordinary name. A name ending in a dot or space is invalid, and a
  // lead byte alone or before a control byte is Malformed.
  for (const Case& c : cases) {
    auto t = hako::safepath::Resolve("C:\\APP", c.path);
    EXPECT_EQ(t.status, c.status) << c.path << ": " << hako::safepath::Describe(t.status);
  }
  // The resolved Target keeps three forms. windowsPath joins the root and the path with a
  // backslash. hostComponents holds one entry per component below the drive, here APP and the
  // file, so 2. hostPath is their host path under root_/c.
  auto t = hako::safepath::Resolve("C:\\APP", hyo + ".txt");
  EXPECT_EQ(t.windowsPath, "C:\\APP\\" + hyo + ".txt");
  ASSERT_EQ(t.hostComponents.size(), 2u);
  EXPECT_EQ(t.hostPath, Host("APP/" + hyo + ".txt"));

  EXPECT_EQ(hako::safepath::Resolve("APP", "x").status, Status::BadRoot);
  EXPECT_EQ(hako::safepath::Resolve("C:\\..\\x", "y").status, Status::BadRoot);
  EXPECT_EQ(hako::safepath::Resolve("C:\\", "\\x\\y").status, Status::Ok);
  // CheckRelativePath checks a path on its own; a leading backslash or a drive prefix counts as
  // leaving the root.
  EXPECT_EQ(hako::safepath::CheckRelativePath("sub\\" + hyo), Status::Ok);
  EXPECT_EQ(hako::safepath::CheckRelativePath("\\sub"), Status::OutsideRoot);
  EXPECT_EQ(hako::safepath::CheckRelativePath("C:sub"), Status::OutsideRoot);
}

TEST_F(SafePathTest, NetworkFoldersAreRootsOfTheirShareOnly) {
  struct Case {
    std::string root, path;
    Status status;
    std::string windowsPath;
  } cases[] = {
      {"\\\\srv\\share\\app", "x.dat", Status::Ok, "\\\\srv\\share\\app\\x.dat"},
      {"\\\\srv\\share", "\\top.dat", Status::Ok, "\\\\srv\\share\\top.dat"},
      {"\\\\srv\\share\\app", "\\\\SRV\\Share\\app\\y", Status::Ok, "\\\\srv\\share\\app\\y"},
      {"\\\\srv\\share\\app", "\\\\srv\\other\\app\\y", Status::OutsideRoot, ""},
      {"\\\\srv\\share\\app", "\\\\srv\\share\\elsewhere", Status::OutsideRoot, ""},
      {"\\\\srv\\share\\app", "C:\\x", Status::OutsideRoot, ""},
      {"\\\\srv\\share\\app", "..\\..\\x", Status::DotComponent, ""},
      {"\\\\srv", "x", Status::BadRoot, ""},
      {"\\\\srv\\..", "x", Status::BadRoot, ""},
      {"C:\\APP", "\\\\srv\\share\\x", Status::Unsupported, ""},
  };
  for (const Case& c : cases) {
    const auto t = hako::safepath::Resolve(c.root, c.path);
    EXPECT_EQ(t.status, c.status) << c.root << " " << c.path << ": " << hako::safepath::Describe(t.status);
    // Failing rows carry an empty windowsPath, so it is compared only on success.
    if (t.ok()) {
      EXPECT_EQ(t.windowsPath, c.windowsPath) << c.path;
    }
  }
  // The share lies below the root folder, as the path layer maps it; files go there.
  fs::create_directories(root_ + "/unc/srv/share");
  // Network paths map to root_/unc/server/share on the host.
  const auto t = hako::safepath::Resolve("\\\\srv\\share\\app", "sub\\f.txt");
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.hostPath, root_ + "/unc/srv/share/app/sub/f.txt");
  const auto folder = hako::safepath::Resolve("\\\\srv\\share\\app", "sub");
  // Makes app/sub below the share folder created above, so the write that follows finds its
  // folder.
  ASSERT_EQ(hako::safepath::CreateDirectories(folder), Status::Ok);
  EXPECT_EQ(hako::safepath::WriteFile(t, "abc", 3), Status::Ok);
  EXPECT_TRUE(fs::exists(t.hostPath));
  // The share gone has no folder under root_/unc/srv, so making folders there must fail.
  EXPECT_NE(hako::safepath::CreateDirectories(hako::safepath::Resolve("\\\\srv\\gone", "x")), Status::Ok);
}

// KeepToEmulatedDrives sets global state. When on, it refuses roots on Z:, which reaches the
// host's own files, with OutsideDrives, while C:, Y: and network roots still pass. Resolve and
// CheckRoot must agree in both modes.
TEST_F(SafePathTest, KeptToTheEmulatedDrivesTheHostsOwnFilesAreRefused) {
  fs::create_directories(root_ + "/unc/srv/share");
  // Turns the host temp folder into a Z: path; for example, /tmp/x becomes Z:\tmp\x.
  std::string host = "Z:" + temp_;
  std::replace(host.begin(), host.end(), '/', '\\');
  struct Case {
    std::string root, path;
    Status free, kept;
  } cases[] = {
      {host, "x.dat", Status::Ok, Status::OutsideDrives},
      {"Z:\\", "\\etc\\passwd", Status::Ok, Status::OutsideDrives},
      {"z:", "tmp\\x", Status::Ok, Status::OutsideDrives},
      {"C:\\APP", "x.dat", Status::Ok, Status::Ok},
      {"Y:\\", "x.dat", Status::Ok, Status::Ok},
      {"\\\\srv\\share\\app", "x.dat", Status::Ok, Status::Ok},
  };
  for (bool kept : {false, true}) {
    hako::safepath::KeepToEmulatedDrives(kept);
    for (const Case& c : cases) {
      EXPECT_EQ(hako::safepath::Resolve(c.root, c.path).status, kept ? c.kept : c.free)
          << c.root << " " << kept;
      EXPECT_EQ(hako::safepath::CheckRoot(c.root), kept ? c.kept : c.free) << c.root << " " << kept;
    }
  }
  // Turned off again so that the setting does not carry into later tests.
  hako::safepath::KeepToEmulatedDrives(false);
}

// Links are placed on the way to a file, as the file itself, and as the root folder. Each one is
// refused with SymbolicLink. A link name is matched without regard to case, so LINK finds link.
TEST_F(SafePathTest, SymbolicLinksAreNeverFollowed) {
  fs::create_directories(Host("APP/real"));
  fs::create_directories(temp_ + "/elsewhere");
  fs::create_directory_symlink(temp_ + "/elsewhere", Host("APP/link"));
  fs::create_directory_symlink(Host("APP"), Host("LINKED"));
  std::ofstream(Host("APP/file.txt")) << "x";
  fs::create_symlink(temp_ + "/elsewhere/target", Host("APP/filelink"));

  EXPECT_EQ(hako::safepath::Resolve("C:\\APP", "link\\f.txt").status, Status::SymbolicLink);
  EXPECT_EQ(hako::safepath::Resolve("C:\\APP", "LINK").status, Status::SymbolicLink);
  EXPECT_EQ(hako::safepath::Resolve("C:\\LINKED", "f.txt").status, Status::SymbolicLink);
  EXPECT_EQ(hako::safepath::Resolve("C:\\APP", "filelink").status, Status::SymbolicLink);
  // A regular file used as a folder gives NotADirectory.
  EXPECT_EQ(hako::safepath::Resolve("C:\\APP", "file.txt\\x").status, Status::NotADirectory);
  // REAL matches the existing real folder without regard to case, and the missing new folder does
  // not stop resolving.
  auto ok = hako::safepath::Resolve("C:\\APP", "REAL\\new\\f.txt");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.hostPath, Host("APP/real/new/f.txt"));  // the existing folder's own spelling
  // Nothing was made through the link to elsewhere.
  EXPECT_TRUE(fs::is_empty(temp_ + "/elsewhere"));
}

TEST_F(SafePathTest, FilesAreWrittenThroughATemporaryNameAndRenamed) {
  fs::create_directories(Host("APP"));
  auto target = hako::safepath::Resolve("C:\\APP", "save.dat");
  ASSERT_TRUE(target.ok());
  ASSERT_EQ(hako::safepath::WriteFile(target, "first", 5), Status::Ok);
  EXPECT_EQ(ReadFile(Host("APP/save.dat")), "first");

  {
    // An abandoned write leaves the old file and no temporary file.
    hako::safepath::SafeFile file;
    // Create and Write go to a temporary file, so the old content stays readable while the write
    // is open.
    ASSERT_EQ(file.Create(target), Status::Ok);
    ASSERT_EQ(file.Write("second", 6), Status::Ok);
    EXPECT_EQ(ReadFile(Host("APP/save.dat")), "first");
  }
  // Leaving the scope without Commit discards the temporary file and keeps the old one.
  EXPECT_EQ(ReadFile(Host("APP/save.dat")), "first");
  int entries = 0;
  // Only save.dat may remain, so a leftover temporary file would raise the count.
  for (auto& e : fs::directory_iterator(Host("APP"))) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);

  // A link put in place after resolving is still refused at write time.
  fs::create_symlink(temp_ + "/outside", Host("APP/late.dat"));
  // Copies a resolved target and swaps its last component without calling Resolve, so only the
  // check at write time can catch the link.
  hako::safepath::Target late = target;
  late.hostComponents.back() = "late.dat";
  EXPECT_EQ(hako::safepath::WriteFile(late, "x", 1), Status::SymbolicLink);
  // The link's target was not created through it.
  EXPECT_FALSE(fs::exists(temp_ + "/outside"));

  // A write-protected file is not replaced.
  ::chmod(Host("APP/save.dat").c_str(), 0444);
  // Mode 0444 makes the file read-only on the host. WriteFile then reports ReadOnly instead of
  // renaming over it.
  EXPECT_EQ(hako::safepath::WriteFile(target, "third", 5), Status::ReadOnly);
  EXPECT_EQ(ReadFile(Host("APP/save.dat")), "first");
}

// With a 1000-byte file size limit, writing 1500 bytes stops at 1000 with NoSpace, and written
// becomes 1000 in place of the preset 99. Once the limit is lifted, writing the remaining 1500 -
// 1000 = 500 bytes from offset 1000 succeeds, and Commit yields all 1500 bytes. The repeating
// A-to-Z pattern makes a doubled or missing chunk show in the final comparison.
TEST_F(SafePathTest, AFullDriveReportsTheBytesWrittenSoARetryWritesOnlyTheRest) {
  fs::create_directories(Host("APP"));
  auto target = hako::safepath::Resolve("C:\\APP", "save.dat");
  ASSERT_TRUE(target.ok());
  std::string data(1500, 0);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + i % 26);
  bool ran = hako::testing::RunWithFileSizeLimit(1000, [&] {
    hako::safepath::SafeFile file;
    ASSERT_EQ(file.Create(target), Status::Ok);
    std::size_t written = 99;
    EXPECT_EQ(file.Write(data.data(), data.size(), &written), Status::NoSpace);
    EXPECT_EQ(written, 1000u);
    ASSERT_TRUE(hako::testing::LiftFileSizeLimit());
    EXPECT_EQ(file.Write(data.data() + written, data.size() - written, &written), Status::Ok);
    EXPECT_EQ(written, 500u);
    EXPECT_EQ(file.Commit(), Status::Ok);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(ReadFile(Host("APP/save.dat")), data);
}

// CreateDirectories makes each missing level, and it succeeds again when all of them exist.
// RemoveFile succeeds on a file that is already gone, and it passes on the status of a failed
// Resolve.
TEST_F(SafePathTest, FoldersAreCreatedAndFilesRemovedWithoutFollowingLinks) {
  auto deep = hako::safepath::Resolve("C:\\APP", "a\\b\\c");
  ASSERT_TRUE(deep.ok());
  ASSERT_EQ(hako::safepath::CreateDirectories(deep), Status::Ok);
  EXPECT_TRUE(fs::is_directory(Host("APP/a/b/c")));
  EXPECT_EQ(hako::safepath::CreateDirectories(deep), Status::Ok);  // existing is fine

  auto file = hako::safepath::Resolve("C:\\APP", "a\\f.txt");
  ASSERT_EQ(hako::safepath::WriteFile(file, "x", 1), Status::Ok);
  EXPECT_EQ(hako::safepath::RemoveFile(file), Status::Ok);
  EXPECT_FALSE(fs::exists(Host("APP/a/f.txt")));
  EXPECT_EQ(hako::safepath::RemoveFile(file), Status::Ok);  // already gone
  EXPECT_EQ(hako::safepath::RemoveFile(hako::safepath::Resolve("C:\\APP", "..\\x")), Status::DotComponent);

  std::ofstream(temp_ + "/keep.txt") << "keep";
  // RemoveFile refuses a link to a host file outside the drive, and the link's target is kept.
  fs::create_symlink(temp_ + "/keep.txt", Host("APP/a/l.txt"));
  hako::safepath::Target link = file;
  link.hostComponents.back() = "l.txt";
  EXPECT_EQ(hako::safepath::RemoveFile(link), Status::SymbolicLink);
  EXPECT_TRUE(fs::exists(temp_ + "/keep.txt"));
}

// What stands in a write's way is said as such: the reason each writer's failure gets in its line.
TEST_F(SafePathTest, AFailedWriteSaysWhatStandsInItsWay) {
  // These folders take the names that a saved file and a lock file would use, so both ways of
  // writing find a folder in their place.
  fs::create_directories(Host("APP/folder.sco"));
  fs::create_directories(Host("APP/folder.lck"));
  struct Case {
    const char* what;
    std::string path;
    bool openInPlace;  // as the lock file is opened, not written through a temporary name
    Status status;
    const char* text;
  } cases[] = {
      {"a folder in the saved file's place", "folder.sco", false, Status::IsAFolder, "it is a folder"},
      {"a folder in the opened file's place", "folder.lck", true, Status::IsAFolder, "it is a folder"},
      {"a name too long for the host", std::string(300, 'n') + ".dat", false, Status::NameTooLong,
       "name too long"},
      {"a folder too long for the host", std::string(300, 'd') + "\\x.dat", false, Status::NameTooLong,
       "name too long"},
      {"a folder missing on the way", "gone\\x.dat", false, Status::FolderMissing, "its folder is missing"},
      {"a folder missing on the way, opened", "gone\\x.lck", true, Status::FolderMissing,
       "its folder is missing"},
  };
  // Rows with openInPlace go through OpenFile, which returns -1 and reports its status through the
  // pointer; the other rows go through WriteFile. Resolve succeeds in every row, since an overlong
  // name or a missing folder shows up only when writing. 300 bytes is past the common host limit
  // of 255 for one name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto target = hako::safepath::Resolve("C:\\APP", c.path);
    ASSERT_TRUE(target.ok());
    Status status = Status::Ok;
    if (c.openInPlace) {
      EXPECT_EQ(hako::safepath::OpenFile(target, &status), -1);
    } else {
      status = hako::safepath::WriteFile(target, "x", 1);
    }
    EXPECT_EQ(status, c.status);
    EXPECT_STREQ(hako::safepath::Describe(status), c.text);
  }
  // Nothing was left behind: the folders stand as they were, and no temporary file.
  EXPECT_TRUE(fs::is_empty(Host("APP/folder.sco")));
  // No regular file may remain in APP, so the failed writes left no temporary file.
  int entries = 0;
  for (auto& e : fs::directory_iterator(Host("APP"))) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 0);
}

// A folder the user may not write to refuses the folders to be made in it: the install folder's, or
// the root folder and its drive. Run as a user who may not write there (root gives its rights up
// for the check), so that root's right to write anywhere does not hide the refusal.
TEST_F(SafePathTest, AFolderThatMayNotBeMadeIsNotAllowed) {
  // The parent folders stay 0755 so that a user without root's rights can reach them. APP and
  // locked are 0555: readable, but not writable.
  const std::string locked = temp_ + "/locked";
  fs::create_directories(locked);
  fs::create_directories(Host("APP"));
  ASSERT_EQ(::chmod(temp_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(Host("").c_str(), 0755), 0);
  ASSERT_EQ(::chmod(Host("APP").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  EXPECT_STREQ(hako::safepath::Describe(Status::NotAllowed), "not allowed to make its folder");
  // EXPECT_EXIT runs the block in a child process, so giving up root there cannot affect the rest
  // of the run. Exit code 2 means the switch of user failed, and 1 means a status was not
  // NotAllowed. HAKO_ROOT then moves the root folder inside locked, and env::ResetForTests makes
  // it be read again. From then on, making any folder or writing a file needs a folder that may
  // not be made.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
        const Status below =
            hako::safepath::CreateDirectories(hako::safepath::Resolve("C:\\APP", "sub\\dir"));
        ::setenv("HAKO_ROOT", (locked + "/hako").c_str(), 1);
        hako::env::ResetForTests();
        const Status root = hako::safepath::CreateDirectories(hako::safepath::Resolve("C:\\APP", "sub"));
        const Status file = hako::safepath::WriteFile(hako::safepath::Resolve("C:\\APP", "a\\b.dat"), "x", 1);
        std::_Exit(
            below == Status::NotAllowed && root == Status::NotAllowed && file == Status::NotAllowed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // The refused root folder was not made.
  EXPECT_FALSE(fs::exists(locked + "/hako"));
}

}  // namespace
