// Score tables, name numbers and the score file's byte layout.
#include "pelune/score_table.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/sysutils.h"

TScoreRecord ScoreTables[2][kRanks];
std::int32_t FoundRank = 0;
std::int32_t NameLength = 0;

namespace {

// The codes 32, 15, 22, 21 and the blank, typed with two decimals.
constexpr long double kDefaultName = 32152221.56L;

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void WriteLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TReal48 MakeNameNumber(const int codes[5]) {
  // The decimal text grows by the digits of each following code; every step is held as a
  // 6-byte real, as the file keeps it.
  long double n = codes[0];
  for (int k = 1; k <= 3; ++k) {
    vcl::AnsiString text = vcl::FloatToStr(n) + vcl::IntToStr(codes[k]);
    n = RoundReal48(vcl::StrToFloat(text));
  }
  n = n + static_cast<long double>(codes[4]) / 99.0L;
  return ToReal48(n);
}

std::string NameNumberText(const TReal48& name) { return vcl::FloatToStr(FromReal48(name)); }

std::string ShortestNameText(const TReal48& name) {
  const long double value = FromReal48(name);
  // Fifteen digits always read back; fewer do for a number that was typed with few decimals.
  for (int digits = 1; digits < 15; ++digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*Lg", digits, value);
    if (ToReal48(std::strtold(text, nullptr)) == name) return text;
  }
  return NameNumberText(name);
}

void DecodeNameText(std::string_view text, int codes[5]) {
  for (int k = 0; k < 5; ++k) codes[k] = kBlankCode;
  // Eight digits, the decimal point, at least two decimals.
  if (text.size() < 11 || text[8] != '.') return;
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return;
  static constexpr int kPlaces[5] = {0, 2, 4, 6, 9};
  for (int k = 0; k < 5; ++k) {
    int c = (text[kPlaces[k]] - '0') * 10 + (text[kPlaces[k] + 1] - '0');
    codes[k] = (c >= 11 && c <= kBlankCode) ? c : kBlankCode;
  }
}

void DecodeNameNumber(const TReal48& name, int codes[5]) { DecodeNameText(ShortestNameText(name), codes); }

void FillDefaultTables() {
  const TReal48 name = ToReal48(kDefaultName);
  for (int r = 0; r < kRanks; ++r) {
    ScoreTables[0][r] = {50000 - 5000 * r, name};
    ScoreTables[1][r] = {1000000 - 100000 * r, name};
  }
}

void TablesFromBytes(const std::vector<std::uint8_t>& bytes) {
  std::uint8_t image[kScoreFileSize] = {};
  for (std::size_t i = 0; i < bytes.size() && i < kScoreFileSize; ++i) image[i] = bytes[i];
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRanks; ++r) {
      const std::uint8_t* p = image + 100 * t + 10 * r;
      ScoreTables[t][r].Score = static_cast<std::int32_t>(ReadLe32(p));
      for (int i = 0; i < 6; ++i) ScoreTables[t][r].Name[i] = p[4 + i];
    }
  }
}

std::vector<std::uint8_t> TablesToBytes() {
  std::vector<std::uint8_t> bytes(kScoreFileSize);
  for (int t = 0; t < 2; ++t) {
    for (int r = 0; r < kRanks; ++r) {
      std::uint8_t* p = bytes.data() + 100 * t + 10 * r;
      WriteLe32(p, static_cast<std::uint32_t>(ScoreTables[t][r].Score));
      for (int i = 0; i < 6; ++i) p[4 + i] = ScoreTables[t][r].Name[i];
    }
  }
  return bytes;
}

std::int32_t FindRank(int table, std::int32_t score) {
  for (int r = 1; r <= kRanks; ++r)
    if (ScoreTables[table][r - 1].Score < score) return r;
  return 0;
}

void InsertRank(int table, int rank, std::int32_t score, const TReal48& name) {
  if (rank < 1 || rank > kRanks) return;
  for (int r = kRanks; r > rank; --r) ScoreTables[table][r - 1] = ScoreTables[table][r - 2];
  ScoreTables[table][rank - 1] = {score, name};
}
