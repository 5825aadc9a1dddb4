// Profile file reads and writes: name folding, trimming, defaults, truncation, lists, in-place edits.
#include "platform/core/profile.h"

#include <cstring>
#include <string>

#include "platform/core/files.h"
#include "platform/core/sync.h"
#include "platform/core/tests/core_fixture.h"

namespace {

using hako::testing::CoreTest;

// Fixture whose helpers read .\test.ini, the file the tests write as work_/test.ini.
class ProfileTest : public CoreTest {
 protected:
  // Fills the buffer with 0x7F, never NUL, so the text returned ends at the first NUL the call
  // itself wrote. If the call wrote none, strlen runs on to std::string's own terminator and the
  // whole buffer comes back. lastLength_ keeps the count the call returned, so it can be checked
  // against the text's length.
  std::string Get(const char* section, const char* key, const char* def, unsigned size = 256) {
    std::string buffer(size, '\x7f');
    lastLength_ = win::GetPrivateProfileString(section, key, def, buffer.data(), size, ".\\test.ini");
    return buffer.substr(0, std::strlen(buffer.c_str()));
  }
  // A null key asks for the section's key names, or for the section names when the section is null
  // too. Each name ends with a NUL and one more NUL closes the list. Returning lastLength_ + 1
  // bytes keeps that closing NUL: keys k1 and k2 give count 6 and the 7 bytes k1\0k2\0\0.
  std::string List(const char* section, unsigned size = 256) {
    std::string buffer(size, '\x7f');
    lastLength_ = win::GetPrivateProfileString(section, nullptr, "", buffer.data(), size, ".\\test.ini");
    return buffer.substr(0, lastLength_ + 1);
  }
  // Count returned by the latest Get or List. For a value it is the text's length; for a list it
  // leaves out the closing NUL.
  unsigned lastLength_ = 0;
};

// Section and key names fold ASCII case, and spaces and tabs are trimmed around keys, values and
// defaults. Quotes are stripped only from a value quoted at both ends, and comment lines are not
// keys. Of two sections whose names fold alike, only the first is read.
TEST_F(ProfileTest, ReadsValuesWithWindowsRules) {
  // Shift-JIS section names: "オプション" and "ナプション" differ only in a trail byte 0x49 / 0x69.
  WriteFile(work_ + "/test.ini",
            "; comment=ignored\r\n"
            "[Game]\r\n"
            "  Speed = 12  \r\n"
            "Name=\"  quoted  \"\r\n"
            "Half=\"open\n"
            "Empty=\r\n"
            "Num=-42abc\r\n"
            "Plus=+7\r\n"
            "Text=abc\r\n"
            "Tab=\tx\t\r\n"
            "[\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93]\r\n"
            "Key=sjis-o\r\n"
            "[\x83\x69\x83\x76\x83\x56\x83\x87\x83\x93]\n"
            "Key=sjis-na\n"
            "[game]\r\n"
            "Speed=second section is not read\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
  } cases[] = {
      {"Game", "Speed", "d", "12"},
      {"GAME", "speed", "d", "12"},
      {"Game", "Name", "d", "  quoted  "},
      {"Game", "Half", "d", "\"open"},
      {"Game", "Empty", "d", ""},
      {"Game", "Missing", "def  ", "def"},
      {"Game", "Missing", nullptr, ""},
      {"Nope", "Speed", "d", "d"},
      {"Game", "comment", "d", "d"},
      {"Game", "Tab", "d", "x"},
      {"\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93", "KEY", "d", "sjis-o"},
      {"\x83\x69\x83\x76\x83\x56\x83\x87\x83\x93", "key", "d", "sjis-na"},
  };
  // Each case checks the text and that the returned count equals its length. For Missing with the
  // default def followed by two spaces, those spaces are trimmed, so 3 is expected.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(Get(c.section, c.key, c.def), c.expected);
    EXPECT_EQ(lastLength_, c.expected.size());
  }
  // GetPrivateProfileInt returns unsigned. A leading sign and digits are read and trailing text is
  // ignored, so -42abc gives -42 cast to unsigned. A value with no digits, or an empty one, gives
  // 0; only a missing key gives the default 5.
  struct IntCase {
    const char* key;
    int def;
    unsigned expected;
  } ints[] = {{"Speed", 5, 12}, {"Num", 5, static_cast<unsigned>(-42)},
              {"Plus", 5, 7},   {"Text", 5, 0},
              {"Empty", 5, 0},  {"Missing", 5, 5}};
  for (const IntCase& c : ints) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(win::GetPrivateProfileInt("game", c.key, c.def, ".\\test.ini"), c.expected);
  }
}

// A value or default longer than the buffer keeps size - 1 bytes plus a NUL. Size 4 gives abc and
// count 3; size 5 gives long and count 4.
TEST_F(ProfileTest, TruncatesValuesAndLists) {
  WriteFile(work_ + "/test.ini", "[A]\r\nk1=abcdef\r\nk2=x\r\n[B]\r\n");
  EXPECT_EQ(Get("A", "k1", "", 4), "abc");
  EXPECT_EQ(lastLength_, 3u);
  EXPECT_EQ(Get("A", "nokey", "longdefault", 5), "long");
  EXPECT_EQ(lastLength_, 4u);

  EXPECT_EQ(List("A"), std::string("k1\0k2\0\0", 7));
  EXPECT_EQ(lastLength_, 6u);
  // A null section lists the section names; B is listed though it holds no keys.
  EXPECT_EQ(List(nullptr), std::string("A\0B\0\0", 5));
  EXPECT_EQ(lastLength_, 4u);
  // A list that does not fit ends with two NULs and reports size - 2.
  EXPECT_EQ(List("A", 5), std::string("k1\0", 4));
  EXPECT_EQ(lastLength_, 3u);
  // A missing section gives a lone NUL and count 0, not the two NULs of the list form.
  EXPECT_EQ(List("Missing"), std::string("\0", 1));
  EXPECT_EQ(lastLength_, 0u);
}

// An existing key keeps its line's place and spelling, so writing b replaces the value of B. A new
// key goes after the section's last key line, before its blank line. A new section is appended
// after a blank line, with CRLF endings.
TEST_F(ProfileTest, WritesInPlaceKeepingEveryOtherLine) {
  const std::string original =
      "; settings\r\n"
      "[Main]\r\n"
      "A=1\r\n"
      "; keep me\r\n"
      "B=2\r\n"
      "\r\n"
      "[Other]\r\n"
      "C=3\r\n";
  WriteFile(work_ + "/test.ini", original);
  ASSERT_TRUE(win::WritePrivateProfileString("main", "b", "20", ".\\test.ini"));
  ASSERT_TRUE(win::WritePrivateProfileString("Main", "New", "x y", ".\\test.ini"));
  ASSERT_TRUE(win::WritePrivateProfileString("Third", "D", "4", ".\\test.ini"));
  EXPECT_EQ(ReadFile(work_ + "/test.ini"),
            "; settings\r\n[Main]\r\nA=1\r\n; keep me\r\nB=20\r\nNew=x "
            "y\r\n\r\n[Other]\r\nC=3\r\n\r\n[Third]\r\nD=4\r\n");

  // A null value deletes the key's line. A null key deletes the section's header, its keys and the
  // blank line after them. Deleting an absent key still succeeds and leaves the file unchanged.
  ASSERT_TRUE(win::WritePrivateProfileString("Main", "A", nullptr, ".\\test.ini"));
  ASSERT_TRUE(win::WritePrivateProfileString("other", nullptr, nullptr, ".\\test.ini"));
  ASSERT_TRUE(win::WritePrivateProfileString("Main", "Absent", nullptr, ".\\test.ini"));
  EXPECT_EQ(ReadFile(work_ + "/test.ini"),
            "; settings\r\n[Main]\r\n; keep me\r\nB=20\r\nNew=x y\r\n\r\n[Third]\r\nD=4\r\n");
  // No temporary file is left behind.
  int files = 0;
  // Only test.ini may remain in work_, so a leftover temporary file would raise the count above 1.
  for (auto& e : std::filesystem::directory_iterator(work_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A bare file name with no folder goes to the emulated C:\windows folder under root_. Later
// lookups by that name match without regard to case.
TEST_F(ProfileTest, CreatesFileAndBareNamesLiveInTheWindowsFolder) {
  ASSERT_TRUE(win::WritePrivateProfileString("S", "K", "V", "kloq.ini"));
  EXPECT_EQ(ReadFile(root_ + "/c/windows/kloq.ini"), "[S]\r\nK=V\r\n");
  EXPECT_EQ(win::GetPrivateProfileInt("s", "missing", 100, "KLOQ.INI"), 100u);
  // Deleting from a missing file creates nothing.
  ASSERT_TRUE(win::WritePrivateProfileString("S", "K", nullptr, ".\\none.ini"));
  EXPECT_FALSE(std::filesystem::exists(work_ + "/none.ini"));
  // A folder that does not exist is an error, not a crash.
  EXPECT_FALSE(win::WritePrivateProfileString("S", "K", "V", ".\\nodir\\x.ini"));
}

// Four kinds of write are tried: set, add, delete key and delete section. Each must fail with
// ERROR_ACCESS_DENIED and leave the file's bytes as they were.
TEST_F(ProfileTest, ReadOnlyFileIsRefusedAndKept) {
  const std::string original = "[Main]\r\nA=1\r\n";
  WriteFile(work_ + "/test.ini", original);
  ASSERT_TRUE(win::SetFileAttributes(".\\test.ini", win::FILE_ATTRIBUTE_READONLY));
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"Main", "A", "2"}, {"Main", "B", "3"}, {"Main", "A", nullptr}, {"Main", nullptr, nullptr}};
  ::testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + (c.key ? c.key : "-") + " " + (c.value ? c.value : "-"));
    // Cleared before each write so that an error left by an earlier call cannot satisfy the check.
    win::SetLastError(0);
    EXPECT_FALSE(win::WritePrivateProfileString(c.section, c.key, c.value, ".\\test.ini"));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadFile(work_ + "/test.ini"), original);
  }
  // Said once for the file, however many writes it refused.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "hako: cannot save .\\test.ini: write protected\n");
  // The refused writes leave the read-only attribute set.
  EXPECT_EQ(win::GetFileAttributes(".\\test.ini") & win::FILE_ATTRIBUTE_READONLY,
            win::FILE_ATTRIBUTE_READONLY);
  // Writable again, the same write goes through.
  ASSERT_TRUE(win::SetFileAttributes(".\\test.ini", win::FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(win::WritePrivateProfileString("Main", "A", "2", ".\\test.ini"));
  EXPECT_EQ(ReadFile(work_ + "/test.ini"), "[Main]\r\nA=2\r\n");
}

// The damaged file holds 200000 bytes made from the loop index, then a readable section. After
// that comes a section header cut after a lead byte, and a 100000-byte line with no line end.
TEST_F(ProfileTest, DamagedFilesReadWithoutCrashing) {
  std::string junk;
  for (int i = 0; i < 200000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  junk += "\n[Ok]\nKey=value\n[\x83";  // ends inside a double-byte character
  junk += std::string(100000, 'x');    // an overlong line
  WriteFile(work_ + "/test.ini", junk);
  EXPECT_EQ(Get("Ok", "Key", "d"), "value");
  List(nullptr, 64);
  // Only the count is checked. With a 64-byte buffer it may be at most 62, size - 2, as for any
  // list that is cut short.
  EXPECT_LE(lastLength_, 62u);
  // A write into the damaged file succeeds, and the new value reads back.
  ASSERT_TRUE(win::WritePrivateProfileString("Ok", "Key", "new", ".\\test.ini"));
  EXPECT_EQ(Get("Ok", "Key", "d"), "new");
}

}  // namespace
