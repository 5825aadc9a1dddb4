// Windows paths over the host tree: drives, relative and rooted names, case-insensitive lookup.
#include "platform/core/paths.h"

#include <algorithm>

#include "platform/core/env.h"
#include "platform/core/files.h"
#include "platform/core/sync.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;
using namespace hako::paths;

class PathsTest : public CoreTest {};

TEST_F(PathsTest, DrivesAndSystemFolders) {
  EXPECT_EQ(Root(), root_);
  EXPECT_EQ(ToHost("C:\\WINDOWS\\kloq.ini"), root_ + "/c/windows/kloq.ini");
  EXPECT_TRUE(std::filesystem::is_directory(root_ + "/c/windows/system"));
  EXPECT_EQ(ToHost(SystemDir()), root_ + "/c/windows/system");
  EXPECT_EQ(ToHost("d:/Data/x.bin"), root_ + "/d/Data/x.bin");
  EXPECT_EQ(ToHost("C:\\a\\..\\..\\b"), root_ + "/c/b");  // ".." never climbs out of a drive
  EXPECT_EQ(ToWindows(root_ + "/c/windows/x.ini"), "C:\\windows\\x.ini");
  EXPECT_EQ(ToWindows(root_ + "/d"), "D:\\");
  EXPECT_EQ(ToWindows("/usr/share/x"), "Z:\\usr\\share\\x");
  EXPECT_EQ(ToHost("Z:\\usr\\share"), "/usr/share");
}

// A link planted in the Windows folder's place (or its Temp folder's, or a marker's) leads outside the
// root: the layer's own folders, the temporary folder and a named mutex's marker are made nowhere
// through it.
TEST_F(PathsTest, APlantedLinkMakesNothingOutsideTheRoot) {
  const std::string outside = temp_ + "/outside";
  for (const std::string planted : {"/c/windows", "/c/windows/temp", "/c/windows/temp/QuibClass.mutex"}) {
    SCOPED_TRACE(planted);
    std::filesystem::remove_all(root_);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(std::filesystem::path(root_ + planted).parent_path());
    if (planted.ends_with(".mutex"))
      std::filesystem::create_symlink(outside + "/marker", root_ + planted);  // not there yet
    else
      std::filesystem::create_directory_symlink(outside, root_ + planted);
    hako::testing::ResetCore();

    EXPECT_EQ(ToHost("C:\\WINDOWS\\kloq.ini"), root_ + "/c/windows/kloq.ini");
    ToHost(SystemDir());
    char temp[win::MAX_PATH];
    EXPECT_GT(win::GetTempPath(sizeof temp, temp), 0u);
    win::SetLastError(0);
    win::HANDLE marker = win::CreateMutex(nullptr, win::FALSE, "QuibClass");
    ASSERT_NE(marker, nullptr);  // still a mutex of this process, without its marker file
    EXPECT_EQ(win::GetLastError(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    win::CloseHandle(marker);
  }
}

TEST_F(PathsTest, RelativeAndRootedNamesFollowTheCurrentFolder) {
  WriteFile(work_ + "/BM/Chr_St1.BMP", "x");
  EXPECT_EQ(ToHost("bm\\chr_st1.bmp"), work_ + "/BM/Chr_St1.BMP");
  EXPECT_EQ(ToHost(".\\BM\\CHR_ST1.bmp"), work_ + "/BM/Chr_St1.BMP");
  // The missing part keeps its spelling so it can be created.
  EXPECT_EQ(ToHost("bm\\New\\File.TXT"), work_ + "/BM/New/File.TXT");
  // Outside the root the current folder is on Z:, so a rooted name is a host path.
  EXPECT_EQ(ToHost("\\tmp"), "/tmp");

  std::filesystem::create_directories(root_ + "/c/Game/Data");
  ASSERT_TRUE(win::SetCurrentDirectory("C:\\GAME"));
  EXPECT_EQ(std::filesystem::current_path(), root_ + "/c/Game");
  char cwd[win::MAX_PATH];
  EXPECT_EQ(win::GetCurrentDirectory(sizeof cwd, cwd), 7u);
  EXPECT_STREQ(cwd, "C:\\Game");
  EXPECT_EQ(ToHost("\\game\\data"), root_ + "/c/Game/Data");
  EXPECT_EQ(ToHost("C:data"), root_ + "/c/Game/Data");
  EXPECT_EQ(ToHost("..\\windows"), root_ + "/c/windows");
}

TEST_F(PathsTest, ShiftJisNamesKeepTheirBytes) {
  // "表示" (95 5C 8E A6): the first trail byte is '\'; "Ａ" (82 60) must not match "ａ" (82 81).
  const std::string hyoji = "\x95\x5C\x8E\xA6";
  std::filesystem::create_directories(work_ + "/" + hyoji);
  WriteFile(work_ + "/" + hyoji + "/Save.dat", "x");
  EXPECT_EQ(ToHost(hyoji + "\\save.DAT"), work_ + "/" + hyoji + "/Save.dat");
  EXPECT_EQ(FileName("dir\\" + hyoji), hyoji);
  EXPECT_EQ(Directory("dir\\" + hyoji + "\\f"), "dir\\" + hyoji);
  EXPECT_EQ(Directory(hyoji), "");
  WriteFile(work_ + "/\x82\x60", "x");
  EXPECT_EQ(ToHost("\x82\x81"), work_ + "/\x82\x81");
}

TEST_F(PathsTest, RelativeRootIsTakenAgainstTheStartFolder) {
  std::filesystem::create_directories(work_ + "/game");
  ::setenv("HAKO_ROOT", "./tree/", 1);
  hako::env::ResetForTests();  // the run starts in work_
  EXPECT_EQ(Root(), work_ + "/tree");
  const std::string ini = ToHost("C:\\WINDOWS\\x.ini");
  ASSERT_TRUE(win::SetCurrentDirectory(("Z:" + work_ + "/game").c_str()));
  EXPECT_EQ(Root(), work_ + "/tree");
  EXPECT_EQ(ToHost("C:\\WINDOWS\\x.ini"), ini);
  EXPECT_EQ(ToWindows(work_ + "/tree/c/windows/x.ini"), "C:\\windows\\x.ini");
}

// A root named through a link: host paths spelled through the link or through the real folder
// are both on the root's drives; a root that does not exist yet is looked at again once made.
TEST_F(PathsTest, RootThroughALinkIsKnownByEitherSpelling) {
  std::filesystem::create_directories(work_ + "/real");
  std::filesystem::create_directory_symlink(work_ + "/real", work_ + "/linked");
  ::setenv("HAKO_ROOT", (work_ + "/later").c_str(), 1);
  hako::env::ResetForTests();
  EXPECT_EQ(ToWindows(work_ + "/later/c/x.ini"), "C:\\x.ini");
  std::filesystem::create_directory_symlink(work_ + "/real", work_ + "/later");
  EXPECT_EQ(ToWindows(work_ + "/real/d/x.ini"), "D:\\x.ini");
  ::setenv("HAKO_ROOT", (work_ + "/linked").c_str(), 1);
  hako::env::ResetForTests();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ToWindows(work_ + "/real/c/x.ini"), "C:\\x.ini");
    EXPECT_EQ(ToWindows(work_ + "/linked/e/y"), "E:\\y");
  }
  ::setenv("HAKO_ROOT", root_.c_str(), 1);
  hako::env::ResetForTests();
  std::string outside = "Z:" + work_ + "/real/c/x.ini";  // no longer below the root
  std::replace(outside.begin(), outside.end(), '/', '\\');
  EXPECT_EQ(ToWindows(work_ + "/real/c/x.ini"), outside);
}

TEST_F(PathsTest, ProgramFileLivesInTheStartFolderOrHakoProgramDir) {
  std::filesystem::create_directories(root_ + "/c/Kloq");
  std::filesystem::create_directories(work_ + "/elsewhere");
  char name[win::MAX_PATH];
  // Started in a folder of drive C:; changing folders later does not move the program.
  std::filesystem::current_path(root_ + "/c/Kloq");
  hako::env::ResetForTests();
  ASSERT_TRUE(win::SetCurrentDirectory(("Z:" + work_ + "/elsewhere").c_str()));
  ASSERT_GT(win::GetModuleFileName(nullptr, name, sizeof name), 0u);
  EXPECT_STREQ(name, "C:\\Kloq\\core_tests.exe");
  // HAKO_PROGRAM_DIR names another folder; a relative one is below the start folder.
  ::setenv("HAKO_PROGRAM_DIR", "bin/", 1);
  hako::env::ResetForTests();
  ASSERT_GT(win::GetModuleFileName(nullptr, name, sizeof name), 0u);
  EXPECT_EQ(ToHost(name), work_ + "/elsewhere/bin/core_tests.exe");
  ::setenv("HAKO_PROGRAM_DIR", (root_ + "/d/").c_str(), 1);
  hako::env::ResetForTests();
  ASSERT_GT(win::GetModuleFileName(nullptr, name, sizeof name), 0u);
  EXPECT_STREQ(name, "D:\\core_tests.exe");
  ::unsetenv("HAKO_PROGRAM_DIR");
  hako::env::ResetForTests();
}

TEST_F(PathsTest, NameHelpers) {
  EXPECT_EQ(FileName("C:\\dir\\x.ini"), "x.ini");
  EXPECT_EQ(FileName("C:x.ini"), "x.ini");
  EXPECT_EQ(FileName("x.ini"), "x.ini");
  EXPECT_EQ(Directory("C:\\dir\\x.ini"), "C:\\dir");
  EXPECT_EQ(Directory("C:x.ini"), "C:");
  EXPECT_EQ(Join("C:\\dir", "x"), "C:\\dir\\x");
  EXPECT_EQ(Join("C:\\dir\\", "\\x"), "C:\\dir\\x");
  EXPECT_EQ(Join("", "x"), "x");
  // A directory whose last character ends in a '\' trail byte still gets its separator.
  EXPECT_EQ(Join("\x95\x5C", "x"), "\x95\x5C\\x");
}

}  // namespace
