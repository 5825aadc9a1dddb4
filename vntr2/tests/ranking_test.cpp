// vntr2's ranking: the default tables and file image, the combined table, ranks and insertion,
// the save/load round trip, longer files whose tail is kept, and short or unreadable files that are
// read as far as they go, moved aside and replaced by a whole file.
#include "vntr2/ranking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "vntr2/tests/shell_fixture.h"

namespace vntr2_test {
namespace {

std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The file a first run writes, built from the published defaults.
std::string DefaultImage() {
  std::string image(912, '\0');
  const char* names[4] = {"SAGE@@@@", "PAPRIKA@", "ALTHE@@@", "STRAP@@@"};
  for (int t = 0; t < 4; ++t) {
    const std::size_t base = 220u * static_cast<std::size_t>(t);
    for (int i = 0; i < 10; ++i) {
      const auto k = static_cast<std::size_t>(i);
      PutInt32(image, base + 4 * k, 500000 - 10000 * t - 40000 * i);
      std::memcpy(&image[base + 40 + 10 * k], names[t], 8);
      image[base + 40 + 10 * k + 9] = 1;
      PutInt32(image, base + 140 + 4 * k, t);
      const bool evenOnes = t == 0 || t == 2;
      PutInt32(image, base + 180 + 4 * k, (i % 2 == 0) == evenOnes ? 1 : 0);
    }
  }
  PutInt32(image, 884, 3);
  return image;
}

class RankingTest : public ShellTest {};

TEST_F(RankingTest, FirstConstructionWritesTheDefaultsAndBuildsTheCombinedTable) {
  CRanking r;
  const std::string file = Work("vntr2.sco");
  ASSERT_EQ(file.size(), 912u);
  EXPECT_EQ(file, DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.new"));
  const int sources[10] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(r.Tables[4].Score[i], 500000 - 10000 * i) << i;
    EXPECT_EQ(r.TotalSource[i], sources[i]) << i;
    EXPECT_EQ(r.Tables[4].Character[i], 3) << i;  // the combined table's own column stays 3
    EXPECT_EQ(std::memcmp(r.Tables[4].Name[i], r.Tables[sources[i]].Name[i / 4], 10), 0) << i;
  }
  EXPECT_EQ(r.Hidden.ExtraUnlock, 0);
  EXPECT_EQ(r.Hidden.CreditStock, 3);
}

TEST_F(RankingTest, FindRankAndInsertScore) {
  CRanking r;
  struct Case {
    int table, score, rank;
  };
  for (const Case& c : {Case{0, 500000, 1}, Case{0, 500001, 0}, Case{0, 140000, -1}, Case{0, 140001, 9},
                        Case{4, 0, -1}, Case{5, 999999, -1}, Case{-1, 999999, -1}})
    EXPECT_EQ(r.FindRank(c.table, c.score), c.rank) << c.table << " " << c.score;

  char name[10] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0, 2};
  // Place 3 of ALTHE's table: the lower places move down, the character column stays.
  ASSERT_EQ(r.InsertScore(3, 2, 370000, 1, name), 1);
  EXPECT_EQ(r.Tables[2].Score[3], 370000);
  EXPECT_EQ(r.Tables[2].Score[4], 360000);
  EXPECT_EQ(r.Tables[2].Score[9], 160000);  // 120000 dropped out
  EXPECT_EQ(r.Tables[2].Type[3], 1);
  EXPECT_EQ(r.Tables[2].Type[4], 0);  // the old entry 3 (odd, type 0)
  EXPECT_EQ(std::memcmp(r.Tables[2].Name[3], name, 10), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Tables[2].Character[i], 2);
  // Place 9 replaces only the last entry; places outside 0..9 change nothing.
  ASSERT_EQ(r.InsertScore(9, 0, 150000, 0, name), 1);
  EXPECT_EQ(r.Tables[0].Score[8], 180000);
  EXPECT_EQ(r.Tables[0].Score[9], 150000);
  const std::string before = Work("vntr2.sco");
  EXPECT_EQ(r.InsertScore(10, 0, 999999, 0, name), 0);
  EXPECT_EQ(r.InsertScore(-1, 0, 999999, 0, name), 0);
  EXPECT_EQ(r.InsertScore(0, 5, 999999, 0, name), 0);
  EXPECT_EQ(Work("vntr2.sco"), before);

  // Each insertion was saved: the file holds the new entries at their offsets.
  EXPECT_EQ(Int32At(before, 440 + 12), 370000);
  EXPECT_EQ(before.substr(440 + 40 + 30, 10), std::string(name, 10));
  EXPECT_EQ(Int32At(before, 440 + 180 + 12), 1);
  EXPECT_EQ(Int32At(before, 36), 150000);

  // A score of 0 never enters the combined table.
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 10; ++i) r.Tables[t].Score[i] = i < 2 ? 1000 * (t + 1) : 0;
  r.RebuildTotal();
  const int expected[10] = {4000, 4000, 3000, 3000, 2000, 2000, 1000, 1000, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Tables[4].Score[i], expected[i]) << i;
  EXPECT_EQ(r.TotalSource[0], 3);
  EXPECT_EQ(r.TotalSource[8], 0);
  EXPECT_EQ(std::memcmp(r.Tables[4].Name[8], "STRAP@@@", 8), 0);
}

TEST_F(RankingTest, SaveAndLoadRoundTrip) {
  std::string image = DefaultImage();
  {
    CRanking r;
    char name[10] = {'Z', 'Y', 'X', '@', '@', '@', '@', '@', 0, 3};
    r.InsertScore(0, 1, 654321, 1, name);
    r.Hidden.ExtraUnlock = 1;
    r.Hidden.CreditStock = 9;
    ASSERT_EQ(r.SaveScore(), 1);
  }
  const std::string file = Work("vntr2.sco");
  ASSERT_EQ(file.size(), 912u);
  EXPECT_EQ(Int32At(file, 880), 1);
  EXPECT_EQ(Int32At(file, 884), 9);
  CRanking again;
  EXPECT_EQ(again.Tables[1].Score[0], 654321);
  EXPECT_EQ(again.Tables[1].Score[1], 490000);
  EXPECT_EQ(std::memcmp(again.Tables[1].Name[0], "ZYX@@@@@\0\3", 10), 0);
  EXPECT_EQ(again.Tables[4].Score[0], 654321);
  EXPECT_EQ(again.TotalSource[0], 1);
  EXPECT_EQ(again.Hidden.ExtraUnlock, 1);
  EXPECT_EQ(again.Hidden.CreditStock, 9);
  EXPECT_EQ(Work("vntr2.sco"), file);  // the rebuild wrote the same bytes again
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.new"));
}

// The file's identity: a save that replaces it makes a new file under the name.
std::uintmax_t FileId(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_ino) : 0;
}

TEST_F(RankingTest, SavesOfBytesTheFileHoldsLeaveItAlone) {
  // A start that rebuilds the combined table from a saved file finds nothing new to write.
  std::string saved = DefaultImage() + "tail";
  WriteFile(work_ + "/vntr2.sco", saved);
  const std::uintmax_t first = FileId(work_ + "/vntr2.sco");
  CRanking r;
  EXPECT_EQ(r.Tables[4].Score[0], 500000);
  EXPECT_EQ(r.SaveScore(), 1);
  EXPECT_EQ(FileId(work_ + "/vntr2.sco"), first);
  EXPECT_EQ(Work("vntr2.sco"), saved);

  // A changed table is saved whole, the tail kept; a rebuild gives the file the finished table.
  r.Tables[3].Score[0] = 900000;
  r.RebuildTotal();
  EXPECT_NE(FileId(work_ + "/vntr2.sco"), first);
  const std::string file = Work("vntr2.sco");
  ASSERT_EQ(file.size(), 916u);
  EXPECT_EQ(Int32At(file, 660), 900000);
  EXPECT_EQ(file.substr(912), "tail");
  EXPECT_EQ(r.Tables[4].Score[0], 900000);
  EXPECT_EQ(r.TotalSource[0], 3);
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.new"));
}

TEST_F(RankingTest, FilesOfOtherSizesKeepEveryNewScore) {
  // A file of the right layout with recognisable values; cut or lengthened below.
  std::string whole = DefaultImage();
  PutInt32(whole, 0, 999999);
  PutInt32(whole, 884, 7);
  const char name[10] = {'A', '@', '@', '@', '@', '@', '@', '@', 0, 1};
  for (std::size_t size : {0u, 879u, 880u, 911u, 1000u}) {
    std::filesystem::remove(work_ + "/vntr2.sco.bad");
    std::string bytes = whole.substr(0, std::min<std::size_t>(size, 912));
    bytes.resize(size, '\xEE');
    WriteFile(work_ + "/vntr2.sco", bytes);
    ::testing::internal::CaptureStderr();
    {
      CRanking r;
      EXPECT_EQ(r.Tables[0].Score[0], size >= 880 ? 999999 : 500000) << size;
      EXPECT_EQ(r.Hidden.CreditStock, size >= 912 ? 7 : 3) << size;
      EXPECT_EQ(r.Tables[4].Score[0], size >= 880 ? 999999 : 500000) << size;
      r.Hidden.CreditStock = 5;
      r.InsertScore(0, 0, 2000000, 0, name);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string file = Work("vntr2.sco");
    ASSERT_EQ(file.size(), std::max<std::size_t>(size, 912)) << size;
    EXPECT_EQ(Int32At(file, 0), 2000000) << size;
    EXPECT_EQ(Int32At(file, 884), 5) << size;
    EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.new")) << size;
    const std::string debug = hako::debug::Captured();
    if (size < 912) {
      // Moved aside whole before the first save; the ranking file is complete again.
      EXPECT_EQ(Work("vntr2.sco.bad"), bytes) << size;
      EXPECT_NE(debug.find("Damaged file moved to vntr2.sco.bad"), std::string::npos) << size;
      // Said once, with where the old file was kept and whether its scores could be read.
      EXPECT_EQ(said, "hako: vntr2.sco is damaged: cut short (" + std::to_string(size) +
                          " of 912 bytes); kept it as vntr2.sco.bad and " +
                          (size >= 880 ? "saved its scores in a new one\n" : "started new scores\n"))
          << size;
      EXPECT_EQ(CRanking().Tables[0].Score[0], 2000000) << size;
    } else {
      EXPECT_EQ(file.substr(912), bytes.substr(912)) << size;  // the tail stays
      EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.bad")) << size;
      EXPECT_EQ(debug.find("Damaged"), std::string::npos) << size;
      EXPECT_EQ(said, "") << size;
    }
    if (size >= 880 && size < 912) {
      EXPECT_NE(debug.find("CRanking::LoadScore() Invalid Hidden"), std::string::npos) << size;
    }
    hako::debug::Clear();
  }
}

TEST_F(RankingTest, DamagedFilesNeverReplaceOneSetAsideBefore) {
  WriteFile(work_ + "/vntr2.sco.bad", "first");
  WriteFile(work_ + "/vntr2.sco.bad1", "second");
  WriteFile(work_ + "/vntr2.sco", std::string(100, '\x01'));
  ::testing::internal::CaptureStderr();
  { CRanking r; }
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "hako: vntr2.sco is damaged: cut short (100 of 912 bytes); kept it as vntr2.sco.bad2 and started new "
      "scores\n");
  EXPECT_EQ(Work("vntr2.sco.bad"), "first");
  EXPECT_EQ(Work("vntr2.sco.bad1"), "second");
  EXPECT_EQ(Work("vntr2.sco.bad2"), std::string(100, '\x01'));
  EXPECT_EQ(Work("vntr2.sco"), DefaultImage());

  // Something that cannot be read as a file at all is moved aside the same way.
  std::filesystem::remove(work_ + "/vntr2.sco");
  std::filesystem::create_directory(work_ + "/vntr2.sco");
  ::testing::internal::CaptureStderr();
  { CRanking r; }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("hako: vntr2.sco is damaged: ")) << said;
  EXPECT_TRUE(said.ends_with("; kept it as vntr2.sco.bad3 and started new scores\n")) << said;
  EXPECT_TRUE(std::filesystem::is_directory(work_ + "/vntr2.sco.bad3"));
  EXPECT_EQ(Work("vntr2.sco"), DefaultImage());

  // With every set-aside name taken the damaged file stays, unwritten, and that is said instead.
  for (int n = 4; n < 1000; ++n) WriteFile(work_ + "/vntr2.sco.bad" + std::to_string(n), "taken");
  WriteFile(work_ + "/vntr2.sco", "short");
  ::testing::internal::CaptureStderr();
  { CRanking r; }
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "hako: cannot save vntr2.sco: it is damaged: cut short (5 of 912 bytes), and it cannot be set aside\n");
  EXPECT_EQ(Work("vntr2.sco"), "short");
}

TEST_F(RankingTest, AWholeRunReplacesACutFileOnce) {
  WriteFile(work_ + "/vntr2.sco", std::string(879, '\x01'));
  EXPECT_EQ(Run("", 60), 0);
  EXPECT_EQ(Work("vntr2.sco"), DefaultImage());
  EXPECT_EQ(Work("vntr2.sco.bad"), std::string(879, '\x01'));
  // The next run finds a whole file and sets nothing more aside.
  EXPECT_EQ(Run("", 60), 0);
  EXPECT_EQ(Work("vntr2.sco"), DefaultImage());
  EXPECT_FALSE(std::filesystem::exists(work_ + "/vntr2.sco.bad1"));
}

}  // namespace
}  // namespace vntr2_test
