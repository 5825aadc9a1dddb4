// The 6-byte real, name numbers and the score file's bytes: known encodings, rounding, decoding
// of damaged numbers, the default tables, short files and rank insertion.
#include "pelune/score_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

// The conversion through the extended type's rounding, which the bit-level conversion replaces:
// every result must stay the same, bit for bit.
TReal48 ReferenceToReal48(long double value) {
  TReal48 out{};
  if (value == 0 || std::isnan(value)) return out;
  bool negative = std::signbit(value);
  long double a = std::fabs(value);
  int k = 0;
  long double m = std::frexp(a, &k);
  int e = k + 128;
  std::uint64_t f = 0;
  if (std::isinf(a)) {
    e = 256;
  } else {
    f = static_cast<std::uint64_t>(std::nearbyint((2 * m - 1) * 549755813888.0L));
    if (f == (std::uint64_t{1} << 39)) {
      f = 0;
      ++e;
    }
  }
  if (e < 1) return out;
  if (e > 255) {
    e = 255;
    f = (std::uint64_t{1} << 39) - 1;
  }
  out[0] = static_cast<std::uint8_t>(e);
  for (int i = 1; i <= 5; ++i) out[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
  out[5] = static_cast<std::uint8_t>((out[5] & 0x7F) | (negative ? 0x80 : 0));
  return out;
}

long double ReferenceFromReal48(const TReal48& bits) {
  if (bits[0] == 0) return 0;
  std::uint64_t f = 0;
  for (int i = 1; i <= 5; ++i) f |= std::uint64_t{bits[i]} << (8 * (i - 1));
  f &= (std::uint64_t{1} << 39) - 1;
  long double v = std::ldexp(1 + static_cast<long double>(f) / 549755813888.0L, bits[0] - 129);
  return (bits[5] & 0x80) ? -v : v;
}

// An extended value from its 64-bit significand and its sign-and-exponent word.
long double Extended(std::uint64_t significand, std::uint16_t signExponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signExponent, 2);
  long double v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

struct XorShift {
  std::uint64_t s = 88172645463325252ull;
  std::uint64_t operator()() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
};

bool SameValue(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;  // the 80 bits that hold the value
}

TEST(Real48, ConversionsMatchTheExtendedRounding) {
  XorShift next;
  std::vector<long double> values = {0.0L, -0.0L, INFINITY, -INFINITY, NAN, 32152221.56L, 1.0L / 3};
  // Around every exponent the format holds and past both ends: random significands, and the
  // ones whose cut-off bits are just below, at and just above one half with the kept fraction
  // even and odd, and the largest, which rounds up to the next power of two.
  const std::uint64_t lead = std::uint64_t{1} << 63;
  for (int e = -140; e <= 140; ++e) {
    for (std::uint16_t sign : {0, 0x8000}) {
      const auto word = static_cast<std::uint16_t>(sign | (16383 + e));
      for (int i = 0; i < 40; ++i) values.push_back(Extended(lead | next(), word));
      for (std::uint64_t kept : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{0x7FFFFFFFFE},
                                 std::uint64_t{0x7FFFFFFFFF}, next() & 0x7FFFFFFFFF})
        for (std::uint64_t cut : {0x7FFFFFull, 0x800000ull, 0x800001ull, 0ull, 1ull, 0xFFFFFFull})
          values.push_back(Extended(lead | kept << 24 | cut, word));
    }
  }
  values.push_back(Extended(1, 0));                 // an extended denormal
  values.push_back(Extended(lead | 5, 0x7FFF));     // NaN
  values.push_back(Extended(lead, 16383 + 16000));  // far out of range
  for (long double v : values) {
    const TReal48 bits = ToReal48(v);
    ASSERT_EQ(bits, ReferenceToReal48(v)) << static_cast<double>(v);
    ASSERT_TRUE(SameValue(FromReal48(bits), ReferenceFromReal48(bits))) << static_cast<double>(v);
  }
  // Any six bytes read back as before, an exponent byte of 0 with a fraction too.
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t r = next();
    TReal48 bits;
    for (int b = 0; b < 6; ++b) bits[b] = static_cast<std::uint8_t>(r >> (8 * b));
    if (i % 100 == 0) bits[0] = 0;
    ASSERT_TRUE(SameValue(FromReal48(bits), ReferenceFromReal48(bits))) << i;
  }
}

TEST(Real48, RoundedProductMatchesTheExtendedRounding) {
  // Every amount a palette fade steps by, at every step; then random values and factors, ties
  // included (halves times odd and even factors).
  for (int d = -255; d <= 255; ++d) {
    const TReal48 q = ToReal48(d / 255.0L);
    for (int k = 0; k <= 255; ++k)
      ASSERT_EQ(RoundedProduct(q, k), static_cast<std::int64_t>(std::nearbyint(FromReal48(q) * k)))
          << d << " " << k;
  }
  XorShift next;
  for (int i = 0; i < 100000; ++i) {
    const long double v = std::ldexp(static_cast<long double>(next() % 2000001) - 1000000, -10);
    const int k = static_cast<int>(next() % 2001) - 1000;
    const TReal48 q = ToReal48(i % 3 == 0 ? std::nearbyint(v) + 0.5L : v);
    ASSERT_EQ(RoundedProduct(q, k), static_cast<std::int64_t>(std::nearbyint(FromReal48(q) * k)))
        << static_cast<double>(FromReal48(q)) << " " << k;
  }
}

std::vector<int> Decoded(const TReal48& name) {
  int out[5];
  DecodeNameNumber(name, out);
  return std::vector<int>(out, out + 5);
}

TEST(NameNumber, DefaultNameDecodesToItsCodes) {
  const std::vector<int> codes = {32, 15, 22, 21, 56};
  // The default tables hold 32152221.56, whose 15-digit text ends in ...5599976: read from the
  // digits it was typed with, the fifth code is the blank.
  FillDefaultTables();
  const TReal48 stored = ScoreTables[0][0].Name;
  EXPECT_EQ(stored, ToReal48(32152221.56L));
  EXPECT_EQ(NameNumberText(stored), "32152221.5599976");
  EXPECT_EQ(ShortestNameText(stored), "32152221.56");
  EXPECT_EQ(Decoded(stored), codes);
  // The same name entered by name entry: 32152221 + 56 / 99.
  const TReal48 entered = MakeNameNumber(codes.data());
  EXPECT_EQ(NameNumberText(entered), "32152221.5656433");
  EXPECT_EQ(Decoded(entered), codes);
}

TEST(NameNumber, EveryNameEntryBuildsDecodesToItself) {
  // Every first code with every last code (the integer part's size sets the precision the last
  // code is held at), and each middle place through every code.
  for (int first = 11; first <= 56; ++first) {
    for (int last = 11; last <= 56; ++last) {
      const int codes[5] = {first, 11 + (first + last) % 46, 11 + (first * 7 + last) % 46,
                            11 + (first + last * 3) % 46, last};
      ASSERT_EQ(Decoded(MakeNameNumber(codes)), std::vector<int>(codes, codes + 5))
          << NameNumberText(MakeNameNumber(codes));
    }
  }
  for (int place = 1; place <= 3; ++place) {
    for (int c = 11; c <= 56; ++c) {
      int codes[5] = {56, 56, 56, 56, 56};
      codes[place] = c;
      ASSERT_EQ(Decoded(MakeNameNumber(codes)), std::vector<int>(codes, codes + 5)) << place;
    }
  }
}

TEST(NameNumber, NumbersNotTypedWithTwoDecimalsReadAsTheirFifteenDigits) {
  // Sweep the stored values around names of each precision; only a value that is the nearest one to
  // a number of at most two decimals may read otherwise than its 15-digit text.
  int differing = 0;
  for (long double base : {11111111.0L, 16777215.0L, 32152221.0L, 33554431.0L, 56565656.0L}) {
    for (int hundredths = 0; hundredths < 100; ++hundredths) {
      const TReal48 near = ToReal48(base + hundredths / 100.0L);
      std::uint64_t f = 0;
      for (int i = 1; i <= 5; ++i) f |= std::uint64_t{near[i]} << (8 * (i - 1));
      for (int step = -3; step <= 3; ++step) {
        TReal48 name = near;
        const std::uint64_t g = f + static_cast<std::uint64_t>(step);
        for (int i = 1; i <= 5; ++i) name[i] = static_cast<std::uint8_t>(g >> (8 * (i - 1)));
        int old[5];
        DecodeNameText(NameNumberText(name), old);
        const std::string shortest = ShortestNameText(name);
        if (shortest.size() > 11) {
          EXPECT_EQ(Decoded(name), std::vector<int>(old, old + 5)) << shortest;
        } else if (Decoded(name) != std::vector<int>(old, old + 5)) {
          ++differing;
        }
      }
    }
  }
  EXPECT_GT(differing, 0);  // the sweep meets the case it is about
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
      {32152221.56L, {32, 15, 22, 21, 56}},       // the default name as score files store it
      {32152221.5599823L, {32, 15, 22, 21, 56}},  // the same stored value
      {32152221.5599670L, {32, 15, 22, 21, 55}},  // one step below it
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
  // Every name is the six bytes of 32152221.56.
  const TReal48 name = ToReal48(32152221.56L);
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
