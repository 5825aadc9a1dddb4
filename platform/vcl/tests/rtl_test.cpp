// Run-time library pieces: number conversions, file-name helpers, streams and the profile-file class.
#include <cstring>

#include "platform/vcl/tests/vcl_fixture.h"
#include "platform/vcl/vcl.h"

namespace {

using vcltest::VclTest;

// Each case goes through both TryStrToInt and StrToIntDef; a failing text must make StrToIntDef
// return the default 99.
TEST(VclConvert, IntegersAsTheProfileReaderTakesThem) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"10", true, 10},
      {"-5", true, -5},
      {"+7", true, 7},
      {"0x10", true, 16},
      {"0XfF", true, 255},
      {"$1F", true, 31},
      {"0xFFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"0x100000000", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"0x", false, 0},
      {" 3 ", true, 3},
  };
  // "2147483648" is one past INT32_MAX and fails as decimal, while "0xFFFFFFFF" wraps to -1
  // because hexadecimal fills 32 bits; "0x100000000" needs 33 bits, "0x" has no digits, and " 3 "
  // shows that surrounding blanks are accepted.
  for (const Case& c : cases) {
    std::int32_t v = 0;
    EXPECT_EQ(vcl::TryStrToInt(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      // The value is checked only on success, where v must have been written.
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(vcl::StrToIntDef(c.text, 99), c.ok ? c.value : 99) << c.text;
  }
  // Where TryStrToInt returns false, StrToInt raises instead.
  EXPECT_THROW(vcl::StrToInt("x"), vcl::EConvertError);
}

TEST(VclConvert, FloatsAndFormat) {
  // 56/99 is 0.565656…; 15 significant digits leave 8 for the integer part and 7 decimals, and
  // rounding the last one gives "…5656566".
  EXPECT_EQ(vcl::FloatToStr(32152221.0L + 56.0L / 99.0L), "32152221.5656566");
  EXPECT_EQ(vcl::FloatToStr(0.5L), "0.5");
  // Large values switch to exponent form with no plus sign and no leading zeros.
  EXPECT_EQ(vcl::FloatToStr(1e20L), "1E20");
  EXPECT_NEAR(static_cast<double>(vcl::StrToFloat("32152221.5656566")), 32152221.5656566, 1e-7);
  EXPECT_THROW(vcl::StrToFloat("1.2.3"), vcl::EConvertError);
  // %.5d pads 1 to "00001", and the AnsiString argument is passed through FormatArg as its
  // c_str().
  EXPECT_EQ(vcl::Format("debug#%.5d ... %s", 1, vcl::AnsiString("x")), "debug#00001 ... x");
  // %x gives lower-case hexadecimal with no padding, unlike the upper-case IntToHex.
  EXPECT_EQ(vcl::Format("(Error Code(%x))", 0x8876017c), "(Error Code(8876017c))");
  // The index is 1-based, so 3 starts at 'c'; a count past the end is clamped to "c", and an index
  // one past the end gives "".
  EXPECT_EQ(vcl::Copy("abcdef", 3, 2), "cd");
  EXPECT_EQ(vcl::Copy("abc", 3, 10), "c");
  EXPECT_EQ(vcl::Copy("abc", 4, 1), "");
}

TEST(VclConvert, FileNamesAreShiftJisAware) {
  // 0x95 0x5C is one double-byte character whose trail byte is '\'.
  const std::string dir = "C:\\\x95\x5C\\";
  // A search that ignored lead bytes would stop at the trail byte 0x5C and cut the path inside the
  // character; the whole folder must come back.
  EXPECT_EQ(vcl::ExtractFilePath(dir + "a.ffx"), dir);
  EXPECT_EQ(vcl::ExtractFileName("C:\\x\\\x95\x5C.ini"), "\x95\x5C.ini");
  EXPECT_EQ(vcl::ExtractFileName("machineGun.ffx"), "machineGun.ffx");
  // A name with no separator has an empty path.
  EXPECT_EQ(vcl::ExtractFilePath("machineGun.ffx"), "");
  EXPECT_EQ(vcl::ExtractFileDir("C:\\game\\pelune.exe"), "C:\\game");
  // A drive root keeps its separator ("C:\\"), while a deeper folder loses it ("C:\\game").
  EXPECT_EQ(vcl::ExtractFileDir("C:\\pelune.exe"), "C:\\");
  // The dot in the folder "a.b" is not an extension: only the name's own extension is replaced, or
  // appended when the name has none.
  EXPECT_EQ(vcl::ChangeFileExt("C:\\a.b\\pelune.exe", ".ini"), "C:\\a.b\\pelune.ini");
  EXPECT_EQ(vcl::ChangeFileExt("C:\\a.b\\pelune", ".sco"), "C:\\a.b\\pelune.sco");
}

TEST_F(VclTest, FileStreamWritesSeeksAndReads) {
  {
    // The scope closes the 20-byte file before it is reopened for writing.
    vcl::TFileStream f("score.sco", vcl::fmCreate);
    std::uint8_t zeros[20] = {};
    f.WriteBuffer(zeros, sizeof zeros);
  }
  {
    // The upper-case name opens the same file. fmOpenWrite keeps the length, so the 4 bytes at 10
    // overwrite zeros and Size stays 20.
    vcl::TFileStream f("SCORE.SCO", vcl::fmOpenWrite);
    f.Seek(10, vcl::soFromBeginning);
    std::uint32_t v = 0x04030201;
    f.WriteBuffer(&v, 4);
  }
  vcl::TFileStream f("score.sco", vcl::fmOpenRead | vcl::fmShareDenyWrite);
  EXPECT_EQ(f.Size(), 20);
  f.SetPosition(10);
  std::uint8_t got[4];
  // The value was written in host byte order; the test expects the low byte 0x01 first and 0x04
  // last.
  f.ReadBuffer(got, 4);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[3], 4);
  f.SetPosition(18);
  // Only 2 bytes remain after position 18, so ReadBuffer raises EReadError rather than returning a
  // short read.
  EXPECT_THROW(f.ReadBuffer(got, 4), vcl::EReadError);
  EXPECT_THROW(vcl::TFileStream("missing.sco", vcl::fmOpenRead), vcl::EFOpenError);
  try {
    vcl::TFileStream("missing.sco", vcl::fmOpenRead);
  } catch (const vcl::EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file missing.sco");
  }
  // The folder nodir does not exist, so creation fails with EFCreateError.
  EXPECT_THROW(vcl::TFileStream("nodir\\x.sco", vcl::fmCreate), vcl::EFCreateError);
}

TEST_F(VclTest, MemoryStreamGrowsAndCopies) {
  vcl::TMemoryStream m;
  m.WriteBuffer("hello", 5);
  EXPECT_EQ(m.Size(), 5);
  // Growing fills the new bytes with zeros; shrinking to 3 then pulls the position back from 5 to
  // 3.
  m.SetSize(8);
  EXPECT_EQ(m.Memory()[7], 0);
  m.SetSize(3);
  EXPECT_EQ(m.Position(), 3);
  m.SaveToFile("m.bin");
  vcl::TMemoryStream n;
  n.LoadFromFile("m.bin");
  ASSERT_EQ(n.Size(), 3);
  EXPECT_EQ(std::memcmp(n.Memory(), "hel", 3), 0);
  vcl::TMemoryStream c;
  // A count of 0 copies the whole source from its start, giving all 3 bytes.
  c.CopyFrom(&n, 0);
  EXPECT_EQ(c.Size(), 3);
  char buf[4];
  n.SetPosition(1);
  // From position 1 of 3 only 2 bytes remain; Read returns that count instead of raising.
  EXPECT_EQ(n.Read(buf, 4), 2);
  // Seeking before the start clamps the position to 0.
  EXPECT_EQ(n.Seek(-100, vcl::soFromCurrent), 0);
}

TEST_F(VclTest, IniFileReadsAndWrites) {
  vcl::TIniFile ini(".\\test.ffx");
  EXPECT_FALSE(ini.SectionExists("general"));
  ini.WriteInteger("general", "style", 7);
  ini.WriteString("fx", "dwGain", "0x2710");
  ini.WriteString("fx", "dwDuration", "abc");
  ini.WriteBool("opt", "on", true);
  // A second object on the name in other case sees what the first wrote, and section and key names
  // match in any case.
  vcl::TIniFile again(".\\TEST.ffx");
  EXPECT_TRUE(again.SectionExists("GENERAL"));
  EXPECT_EQ(again.ReadInteger("General", "Style", 3), 7);
  // "0x2710" is read as hexadecimal by the same integer rules as TryStrToInt, giving 10000.
  EXPECT_EQ(again.ReadInteger("fx", "dwGain", 0), 10000);
  EXPECT_EQ(again.ReadInteger("fx", "dwDuration", -1), -1);  // not a number: the default
  EXPECT_EQ(again.ReadInteger("fx", "missing", 42), 42);
  EXPECT_TRUE(again.ReadBool("opt", "on", false));
  EXPECT_EQ(again.ReadString("none", "x", "def"), "def");
  // After the key is deleted, reads fall back to the default again.
  again.DeleteKey("general", "style");
  EXPECT_EQ(again.ReadInteger("general", "style", 3), 3);
}

}  // namespace
