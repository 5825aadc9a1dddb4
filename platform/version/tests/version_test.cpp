// Version functions: version resources from PE files and other files, and the result bits of
// VerFindFile and VerInstallFile over the mapped Windows and System folders.
#include "platform/version/version.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/env.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/testing/other_user.h"
#include "standin/bytes.h"
#include "standin/version_resource.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives each test the mapped C: folders WINDOWS\SYSTEM, APP and SRC, and empties the in-use list
// before and after, so marks from one test never reach the next.
class VersionTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // If the base setup failed fatally, the folders are not made.
    if (HasFatalFailure()) return;
    fs::create_directories(Host("WINDOWS/SYSTEM"));
    fs::create_directories(Host("APP"));
    fs::create_directories(Host("SRC"));
    hako::version::ClearFilesInUseForTests();
  }
  void TearDown() override {
    hako::version::ClearFilesInUseForTests();
    CoreTest::TearDown();
  }
  // Maps a path below drive C: to the host: "APP/x" becomes root_ + "/c/APP/x".
  std::string Host(const std::string& below) { return root_ + "/c/" + below; }
  // The fixed info of a file, or nothing.
  static std::optional<ver::VS_FIXEDFILEINFO> FixedOf(const char* file) {
    // Starting at 1 lets the check below prove that GetFileVersionInfoSize writes 0 to the handle.
    ver::DWORD handle = 1;
    ver::DWORD size = ver::GetFileVersionInfoSize(file, &handle);
    EXPECT_EQ(handle, 0u);
    if (size == 0) return std::nullopt;
    Bytes block(size);
    EXPECT_TRUE(ver::GetFileVersionInfo(file, handle, size, block.data()));
    void* value = nullptr;
    ver::UINT length = 0;
    EXPECT_TRUE(ver::VerQueryValue(block.data(), "\\", &value, &length));
    // The root query returns exactly one VS_FIXEDFILEINFO, no more.
    EXPECT_EQ(length, sizeof(ver::VS_FIXEDFILEINFO));
    ver::VS_FIXEDFILEINFO info;
    // Copied out because the value points into a byte vector with no alignment guarantee for the
    // struct.
    std::memcpy(&info, value, sizeof info);
    return info;
  }
};

TEST_F(VersionTest, ReadsTheVersionResourceOfPeFilesAndOtherFiles) {
  hako::standin::VersionResourceSpec spec;
  spec.FileVersionMS = 0x00020003;
  spec.FileVersionLS = 0x00040005;
  spec.Strings = {{"ProductName", "ゲーム"}, {"FileVersion", "2.3"}};
  ASSERT_TRUE(hako::standin::WriteBytes(Host("APP/game.exe"), hako::standin::BuildPeWithVersion(spec, true)));
  // The file was written in lower case and is asked for in upper case; the name still resolves.
  auto info = FixedOf("C:\\APP\\GAME.EXE");
  ASSERT_TRUE(info);
  // The resource directory's block wins over the decoy a blind search would meet first.
  EXPECT_EQ(info->dwSignature, ver::VS_FFI_SIGNATURE);
  EXPECT_EQ(info->dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(info->dwFileVersionLS, 0x00040005u);

  // A null handle pointer is accepted.
  ver::DWORD size = ver::GetFileVersionInfoSize("C:\\APP\\GAME.EXE", nullptr);
  Bytes block(size);
  ASSERT_TRUE(ver::GetFileVersionInfo("C:\\APP\\GAME.EXE", 0, size, block.data()));
  // A buffer one byte shorter than the block makes the copy fail.
  EXPECT_FALSE(ver::GetFileVersionInfo("C:\\APP\\GAME.EXE", 0, size - 1, block.data()));
  void* value = nullptr;
  ver::UINT length = 0;
  ASSERT_TRUE(ver::VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  // The translation's first little-endian word is the language; 0x411 matches the "041103A4" table
  // queried next.
  EXPECT_EQ(static_cast<std::uint8_t*>(value)[0] | (static_cast<std::uint8_t*>(value)[1] << 8), 0x411);
  ASSERT_TRUE(ver::VerQueryValue(block.data(), "\\StringFileInfo\\041103A4\\ProductName", &value, &length));
  // Strings come back converted to Shift-JIS; the three double-byte characters take 6 bytes, plus
  // the terminator gives a length of 7.
  EXPECT_EQ(std::string(static_cast<char*>(value)), hako::sjis::FromUtf8("ゲーム"));
  EXPECT_EQ(length, 7u);
  // Both an unknown string key and an unknown top-level key make the query fail.
  EXPECT_FALSE(ver::VerQueryValue(block.data(), "\\StringFileInfo\\041103A4\\Missing", &value, &length));
  EXPECT_FALSE(ver::VerQueryValue(block.data(), "\\Nothing", &value, &length));

  // A block at an odd offset of a data file.
  spec.FileVersionMS = 0x00070000;
  // The block starts at byte 1001, an odd offset, so the search must not assume alignment.
  ASSERT_TRUE(
      hako::standin::WriteBytes(Host("APP/font.dat"), hako::standin::BuildFileWithVersion(spec, 1001)));
  info = FixedOf("C:\\APP\\FONT.DAT");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dwFileVersionMS, 0x00070000u);
}

TEST_F(VersionTest, FilesWithoutAValidBlockHaveNoVersion) {
  // A data file whose block starts at byte 8; the broken cases below are made from it.
  Bytes good = hako::standin::BuildFileWithVersion({}, 8);
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"plain text", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"empty", {}},
      {"bad signature",
       [&] {
         Bytes b = good;
         // The root's value starts after the 6-byte header and the 32-byte key with its
         // terminator, at Align4(38) = 40 in the block, so file byte 48 is the first byte of the
         // signature.
         b[8 + 40] ^= 0xFF;
         return b;
       }()},
      {"length past the end",
       [&] {
         Bytes b = good;
         // Keeps only 60 bytes of the block, fewer than its header claims, so the root node no
         // longer fits.
         b.resize(8 + 60);
         return b;
       }()},
      {"truncated PE",
       [] {
         Bytes b = hako::standin::BuildPeWithVersion({});
         // Cut short, the file no longer holds a complete block, either by the resource walk or by
         // the search.
         b.resize(0x210);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(hako::standin::WriteBytes(Host("APP/x.bin"), c.bytes));
    // Each broken file reports size 0, the same as a file with no version at all.
    EXPECT_EQ(ver::GetFileVersionInfoSize("C:\\APP\\x.bin", nullptr), 0u) << c.name;
  }
  EXPECT_EQ(ver::GetFileVersionInfoSize("C:\\APP\\missing.bin", nullptr), 0u);
}

TEST_F(VersionTest, VerFindFileReportsWhereAFileIsAndBelongs) {
  char cur[1024], dest[1024];
  ver::UINT curLength = sizeof cur, destLength = sizeof dest;
  // Found nowhere: cur is empty, dest is the application folder, and destLength is 7, the six
  // characters of "C:\\APP" plus the terminator.
  EXPECT_EQ(ver::VerFindFile(0, "A.DLL", "C:\\WINDOWS", "C:\\APP", cur, &curLength, dest, &destLength), 0u);
  EXPECT_STREQ(cur, "");
  EXPECT_STREQ(dest, "C:\\APP");
  EXPECT_EQ(destLength, 7u);

  // A copy in the Windows folder is found with the name in lower case and a trailing separator on
  // appDir; it differs from the destination, so VFF_CURNEDEST is set.
  std::ofstream(Host("WINDOWS/A.DLL")) << "old";
  curLength = destLength = sizeof cur;
  EXPECT_EQ(ver::VerFindFile(0, "a.dll", "C:\\WINDOWS", "C:\\APP\\", cur, &curLength, dest, &destLength),
            ver::VFF_CURNEDEST);
  EXPECT_STREQ(cur, "C:\\WINDOWS");

  std::ofstream(Host("WINDOWS/SYSTEM/S.DLL")) << "old";
  curLength = destLength = sizeof cur;
  // VFFF_ISSHAREDFILE makes the System folder the destination; the copy found there equals it, so
  // no bit is set.
  EXPECT_EQ(ver::VerFindFile(ver::VFFF_ISSHAREDFILE, "S.DLL", "C:\\WINDOWS", "C:\\APP", cur, &curLength, dest,
                             &destLength),
            0u);
  EXPECT_STREQ(dest, "C:\\WINDOWS\\SYSTEM");
  EXPECT_STREQ(cur, "C:\\WINDOWS\\SYSTEM");

  // Marking the found copy in use adds VFF_FILEINUSE; cur still equals dest, so that is the only
  // bit.
  hako::version::SetFileInUseForTests("C:\\WINDOWS\\SYSTEM\\S.DLL");
  curLength = destLength = sizeof cur;
  EXPECT_EQ(ver::VerFindFile(ver::VFFF_ISSHAREDFILE, "S.DLL", "C:\\WINDOWS", "C:\\APP", cur, &curLength, dest,
                             &destLength),
            ver::VFF_FILEINUSE);

  // "C:\\WINDOWS" needs 11 bytes with its terminator; the 4-byte buffer reports that need and adds
  // VFF_BUFFTOOSMALL to VFF_CURNEDEST.
  char tiny[4];
  ver::UINT tinyLength = sizeof tiny;
  destLength = sizeof dest;
  EXPECT_EQ(ver::VerFindFile(0, "A.DLL", "C:\\WINDOWS", "C:\\APP", tiny, &tinyLength, dest, &destLength),
            ver::VFF_CURNEDEST | ver::VFF_BUFFTOOSMALL);
  EXPECT_EQ(tinyLength, 11u);
}

TEST_F(VersionTest, VerInstallFileResultBits) {
  // Builds a PE whose version block differs from the source only in the given version, language,
  // code page and file type.
  auto make = [](std::uint32_t ms, std::uint16_t lang, std::uint16_t cp, std::uint32_t type) {
    hako::standin::VersionResourceSpec s;
    s.FileVersionMS = ms;
    s.Language = lang;
    s.CodePage = cp;
    s.FileType = type;
    return hako::standin::BuildPeWithVersion(s);
  };
  const Bytes mine = make(0x00020000, 0x411, 932, 2);
  ASSERT_TRUE(hako::standin::WriteBytes(Host("SRC/NEW.DLL"), mine));
  const std::string installed = Host("APP/LIB.DLL");
  // A copy without a version block gives nothing to compare, so it is replaced; VIFF_FORCEINSTALL
  // skips every comparison even when all fields differ.
  struct Case {
    const char* name;
    std::optional<Bytes> existing;
    ver::DWORD flags;
    ver::DWORD result;
  } cases[] = {
      {"nothing installed", std::nullopt, 0, 0},
      {"older installed", make(0x00010000, 0x411, 932, 2), 0, 0},
      {"same installed", mine, 0, 0},
      {"newer installed", make(0x00030000, 0x411, 932, 2), 0, ver::VIF_SRCOLD | ver::VIF_MISMATCH},
      {"other language", make(0x00020000, 0x409, 932, 2), 0, ver::VIF_DIFFLANG | ver::VIF_MISMATCH},
      {"other code page", make(0x00020000, 0x411, 1252, 2), 0, ver::VIF_DIFFCODEPG | ver::VIF_MISMATCH},
      {"other type", make(0x00020000, 0x411, 932, 1), 0, ver::VIF_DIFFTYPE | ver::VIF_MISMATCH},
      {"newer, forced", make(0x00030000, 0x409, 1252, 1), ver::VIFF_FORCEINSTALL, 0},
      {"installed copy without version", Bytes{'o', 'l', 'd'}, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case starts with no installed copy and writes the existing one fresh; curDir is empty,
    // so only APP\LIB.DLL is compared.
    fs::remove(installed);
    if (c.existing) {
      ASSERT_TRUE(hako::standin::WriteBytes(installed, *c.existing));
    }
    // Prefilled so the test can see that VerInstallFile empties the temporary-name buffer.
    char temp[1024] = "junk";
    ver::UINT tempLength = sizeof temp;
    ver::DWORD r = ver::VerInstallFile(c.flags | ver::VIFF_DONTDELETEOLD, "NEW.DLL", "LIB.DLL", "C:\\SRC",
                                       "C:\\APP", "", temp, &tempLength);
    EXPECT_EQ(r, c.result) << c.name;
    std::string now = ReadFile(installed);
    // On success the installed bytes are the source's; on any conflict the existing copy is left
    // as it was.
    if (c.result == 0) {
      EXPECT_EQ(now, std::string(mine.begin(), mine.end())) << c.name;
    } else {
      EXPECT_EQ(now, std::string(c.existing->begin(), c.existing->end())) << c.name;
    }
    EXPECT_STREQ(temp, "") << c.name;
    int files = 0;
    for (auto& e : fs::directory_iterator(Host("APP"))) files += e.is_regular_file() ? 1 : 0;
    // At most the installed copy may be in APP; any second file would be a leftover temporary.
    EXPECT_LE(files, 1) << c.name << ": no temporary file is left";
  }
}

TEST_F(VersionTest, VerInstallFileFailuresAndTheOldCopy) {
  std::ofstream(Host("SRC/F.TXT")) << "new";
  // A missing source is reported before anything is compared or written.
  EXPECT_EQ(ver::VerInstallFile(0, "MISSING.TXT", "F.TXT", "C:\\SRC", "C:\\APP", "", nullptr, nullptr),
            ver::VIF_CANNOTREADSRC);

  // A mark on the destination path gives VIF_FILEINUSE without writing.
  hako::version::SetFileInUseForTests("C:\\APP\\F.TXT");
  EXPECT_EQ(ver::VerInstallFile(0, "F.TXT", "F.TXT", "C:\\SRC", "C:\\APP", "", nullptr, nullptr),
            ver::VIF_FILEINUSE);
  hako::version::ClearFilesInUseForTests();

  std::ofstream(Host("APP/F.TXT")) << "locked";
  ::chmod(Host("APP/F.TXT").c_str(), 0444);
  // The 0444 copy gives VIF_WRITEPROT, and the check below shows its contents unchanged.
  EXPECT_EQ(ver::VerInstallFile(0, "F.TXT", "F.TXT", "C:\\SRC", "C:\\APP", "", nullptr, nullptr),
            ver::VIF_WRITEPROT);
  EXPECT_EQ(ReadFile(Host("APP/F.TXT")), "locked");
  ::chmod(Host("APP/F.TXT").c_str(), 0644);

  // ".." does not resolve to a file inside the destination folder, so nothing can be created.
  EXPECT_EQ(ver::VerInstallFile(0, "F.TXT", "..", "C:\\SRC", "C:\\APP", "", nullptr, nullptr),
            ver::VIF_CANNOTCREATE);

  // An old copy in another folder stays with VIFF_DONTDELETEOLD and goes without it.
  std::ofstream(Host("WINDOWS/F.TXT")) << "old";
  // curDir names the Windows folder, which differs from APP, so only the flag keeps the old copy
  // there.
  EXPECT_EQ(ver::VerInstallFile(ver::VIFF_DONTDELETEOLD, "F.TXT", "F.TXT", "C:\\SRC", "C:\\APP",
                                "C:\\WINDOWS", nullptr, nullptr),
            0u);
  EXPECT_TRUE(fs::exists(Host("WINDOWS/F.TXT")));
  // Without the flag the old copy in curDir is removed after the new one is committed to APP.
  EXPECT_EQ(ver::VerInstallFile(0, "F.TXT", "F.TXT", "C:\\SRC", "C:\\APP", "C:\\WINDOWS", nullptr, nullptr),
            0u);
  EXPECT_FALSE(fs::exists(Host("WINDOWS/F.TXT")));
  EXPECT_EQ(ReadFile(Host("APP/F.TXT")), "new");
}

// Another user installing into folders and over files of the superuser's: a 0644 file of theirs is
// write protected, a writable file or a new one in a folder of theirs is an access violation, and
// nothing is written; the user's own folder takes a new file.
TEST_F(VersionTest, VerInstallFileAsksTheSystemWhetherThisUserMayWrite) {
  // Runs only where the test can act as another user; otherwise it is skipped.
  if (!hako::testing::CanRunAsOtherUser()) GTEST_SKIP() << "needs the superuser to act as another user";
  // The folders above the tree become 0755 so the other user can pass through but not write; APP
  // is made writable for everyone, while THEIRS is left as created by the superuser.
  for (const std::string& folder : {temp_, root_, root_ + "/c", Host("SRC")}) ::chmod(folder.c_str(), 0755);
  fs::create_directories(Host("THEIRS"));
  ::chmod(Host("APP").c_str(), 0777);
  std::ofstream(Host("SRC/F.TXT")) << "new";
  std::ofstream(Host("APP/ROOT.TXT")) << "old";
  std::ofstream(Host("THEIRS/OPEN.TXT")) << "old";
  ::chmod(Host("APP/ROOT.TXT").c_str(), 0644);
  ::chmod(Host("THEIRS/OPEN.TXT").c_str(), 0666);
  struct Case {
    const char* folder;
    const char* name;
    ver::DWORD answer;
  } cases[] = {{"C:\\APP", "ROOT.TXT", ver::VIF_WRITEPROT},
               {"C:\\THEIRS", "OPEN.TXT", ver::VIF_ACCESSVIOLATION},
               {"C:\\THEIRS", "NEW.TXT", ver::VIF_ACCESSVIOLATION},
               {"C:\\APP", "NEW.TXT", 0}};
  for (const Case& c : cases) {
    // The answer bits from VIF_WRITEPROT up come back as the child's exit code.
    const int answer = hako::testing::RunAsOtherUser([&] {
      const ver::DWORD got =
          ver::VerInstallFile(0, "F.TXT", c.name, "C:\\SRC", c.folder, "", nullptr, nullptr);
      return static_cast<int>(got >> 6);
    });
    // The expected bits are shifted the same way as the child's exit code before the comparison.
    EXPECT_EQ(answer, static_cast<int>(c.answer >> 6)) << c.folder << "\\" << c.name;
  }
  // The failed cases left both files as they were and created nothing in THEIRS; only the user's
  // own folder got the new file.
  EXPECT_EQ(ReadFile(Host("APP/ROOT.TXT")), "old");
  EXPECT_EQ(ReadFile(Host("THEIRS/OPEN.TXT")), "old");
  EXPECT_FALSE(fs::exists(Host("THEIRS/NEW.TXT")));
  EXPECT_EQ(ReadFile(Host("APP/NEW.TXT")), "new");
}

}  // namespace
