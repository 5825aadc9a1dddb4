// The 6-byte real, name numbers and the score file's bytes: known encodings, rounding, decoding
// of damaged numbers, the default tables, short files and rank insertion.
#include "pelune/score_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Real48, KnownEncodings) {
  struct Case {
    long double value;
    TReal48 bytes;
  };
  const Case cases[] = {
      {0.0L, {0, 0, 0, 0, 0, 0}},
      {1.0L, {0x81, 0, 0, 0, 0, 0}},
      {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5L, {0x80, 0, 0, 0, 0, 0}},
      {3.0L, {0x82, 0, 0, 0, 0, 0x40}},
      {-10.0L, {0x84, 0, 0, 0, 0, 0xA0}},
      {1.0L + 1.0L / 549755813888.0L, {0x81, 1, 0, 0, 0, 0}},  // the last fraction bit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToReal48(c.value), c.bytes) << static_cast<double>(c.value);
    EXPECT_EQ(FromReal48(c.bytes), c.value) << static_cast<double>(c.value);
  }
}

TEST(Real48, RoundsToNearestEvenAndSaturates) {
  const long double ulp = 1.0L / 549755813888.0L;                     // at 1.0
  EXPECT_EQ(ToReal48(1.0L + ulp / 2), ToReal48(1.0L));                // tie: to even (0)
  EXPECT_EQ(ToReal48(1.0L + 3 * ulp / 2), ToReal48(1.0L + 2 * ulp));  // tie: to even (2)
  EXPECT_EQ(ToReal48(1.0L + 0.6L * ulp), ToReal48(1.0L + ulp));
  // A fraction that rounds up to the next power of two.
  EXPECT_EQ(ToReal48(2.0L - ulp / 4), ToReal48(2.0L));
  // Out of range: saturated, or zero when too small.
  TReal48 big = ToReal48(std::ldexp(1.0L, 200));
  EXPECT_EQ(big[0], 255);
  EXPECT_EQ(ToReal48(std::ldexp(1.0L, -200)), TReal48{});
  EXPECT_EQ(ToReal48(NAN), TReal48{});
}

TEST(NameNumber, DefaultNameDecodesToItsCodes) {
  const int codes[5] = {32, 15, 22, 21, 56};
  TReal48 name = MakeNameNumber(codes);
  // 32152221.5656566 held at 6-byte precision.
  EXPECT_EQ(NameNumberText(name), "32152221.5656433");
  int out[5];
  DecodeNameNumber(name, out);
  EXPECT_EQ(std::vector<int>(out, out + 5), std::vector<int>(codes, codes + 5));
}

TEST(NameNumber, EveryCodeRoundTrips) {
  // Each place takes every character code; the others vary with it.
  for (int c = 11; c <= 56; ++c) {
    const int codes[5] = {c, 67 - c, c, 67 - c, c};
    int out[5];
    DecodeNameNumber(MakeNameNumber(codes), out);
    EXPECT_EQ(std::vector<int>(out, out + 5), std::vector<int>(codes, codes + 5)) << c;
  }
}

TEST(NameNumber, UndecodableNumbersGiveBlanks) {
  struct Case {
    long double value;
    int codes[5];
  };
  const Case cases[] = {
      {0.0L, {56, 56, 56, 56, 56}},               // a short file's zero
      {-32152221.5L, {56, 56, 56, 56, 56}},       // negative
      {1.0e20L, {56, 56, 56, 56, 56}},            // exponent form
      {1234.5L, {56, 56, 56, 56, 56}},            // too few digits
      {32152221.0L, {56, 56, 56, 56, 56}},        // no decimals
      {99152221.995L, {56, 15, 22, 21, 56}},      // codes outside the glyphs read as blanks
      {32152221.5599823L, {32, 15, 22, 21, 55}},  // an older default name decodes as it is
  };
  for (const Case& c : cases) {
    int out[5];
    DecodeNameNumber(ToReal48(c.value), out);
    EXPECT_EQ(std::vector<int>(out, out + 5), std::vector<int>(c.codes, c.codes + 5))
        << NameNumberText(ToReal48(c.value));
  }
}

TEST(ScoreFile, DefaultTablesBytes) {
  FillDefaultTables();
  std::vector<std::uint8_t> bytes = TablesToBytes();
  ASSERT_EQ(bytes.size(), 200u);
  // Rank 1 of table 0: 50000 = 0x0000C350; rank 10 of table 1: 100000 = 0x000186A0.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<std::uint8_t>{0x50, 0xC3, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 190, bytes.begin() + 194),
            (std::vector<std::uint8_t>{0xA0, 0x86, 0x01, 0}));
  // Every name is the default name's six bytes.
  const int codes[5] = {32, 15, 22, 21, 56};
  TReal48 name = MakeNameNumber(codes);
  for (int t = 0; t < 2; ++t)
    for (int r = 0; r < 10; ++r)
      EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 100 * t + 10 * r + 4,
                                          bytes.begin() + 100 * t + 10 * r + 10),
                std::vector<std::uint8_t>(name.begin(), name.end()));
  EXPECT_EQ(ScoreTables[0][9].Score, 5000);
  EXPECT_EQ(ScoreTables[1][0].Score, 1000000);
  TablesFromBytes(bytes);
  EXPECT_EQ(TablesToBytes(), bytes);
}

TEST(ScoreFile, ShortAndLongFiles) {
  FillDefaultTables();
  std::vector<std::uint8_t> full = TablesToBytes();
  // 11 bytes: rank 1 whole, rank 2's score cut after one byte; the rest 0.
  TablesFromBytes(std::vector<std::uint8_t>(full.begin(), full.begin() + 11));
  EXPECT_EQ(ScoreTables[0][0].Score, 50000);
  EXPECT_EQ(ScoreTables[0][1].Score, 45000 & 0xFF);
  EXPECT_EQ(ScoreTables[0][2].Score, 0);
  EXPECT_EQ(ScoreTables[1][0].Score, 0);
  EXPECT_EQ(ScoreTables[1][0].Name, TReal48{});
  TablesFromBytes({});
  EXPECT_EQ(ScoreTables[0][0].Score, 0);
  // Bytes past 200 are not read.
  std::vector<std::uint8_t> longer = full;
  longer.resize(300, 0xEE);
  TablesFromBytes(longer);
  EXPECT_EQ(TablesToBytes(), full);
}

TEST(ScoreFile, RankSearchAndInsertion) {
  FillDefaultTables();
  EXPECT_EQ(FindRank(0, 5000), 0);  // equal to rank 10: not entered
  EXPECT_EQ(FindRank(0, 0), 0);
  EXPECT_EQ(FindRank(0, 5001), 10);
  EXPECT_EQ(FindRank(0, 45000), 3);  // equal ranks after
  EXPECT_EQ(FindRank(1, 2000000), 1);
  const int codes[5] = {11, 12, 13, 56, 56};
  InsertRank(0, 3, 47000, MakeNameNumber(codes));
  EXPECT_EQ(ScoreTables[0][1].Score, 45000);
  EXPECT_EQ(ScoreTables[0][2].Score, 47000);  // as given
  EXPECT_EQ(ScoreTables[0][3].Score, 40000);
  EXPECT_EQ(ScoreTables[0][9].Score, 10000);  // 5000 dropped out
  int out[5];
  DecodeNameNumber(ScoreTables[0][2].Name, out);
  EXPECT_EQ(std::vector<int>(out, out + 5), std::vector<int>(codes, codes + 5));
  InsertRank(0, 0, 1, ScoreTables[0][0].Name);  // refused
  InsertRank(0, 11, 1, ScoreTables[0][0].Name);
  EXPECT_EQ(ScoreTables[0][9].Score, 10000);
}

}  // namespace
