// The two score tables of ten ranks (table 0 "オリジナル", table 1 "アレンジ"), the name numbers
// stored in them, the 200-byte score file, and the rank a new score reaches.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pelune/real48.h"

struct TScoreRecord {
  std::int32_t Score = 0;
  TReal48 Name{};
};

constexpr int kRanks = 10;
constexpr int kScoreFileSize = 200;
constexpr int kBlankCode = 56;  // the blank character

// Table 0 and 1, rank 1 first; they live for the whole run.
extern TScoreRecord ScoreTables[2][kRanks];
// The rank a new score reached (0..10) and the characters entered before the current slot.
extern std::int32_t FoundRank;
extern std::int32_t NameLength;

// The name number of five character codes: the digits of c1..c4 followed by c5 / 99.
TReal48 MakeNameNumber(const int codes[5]);
// The five codes of a name number, read from its shortest text; one that does not decode gives
// five blanks, and every code outside the characters 11..56 reads as a blank.
void DecodeNameNumber(const TReal48& name, int codes[5]);
// The five codes at text positions 1-2, 3-4, 5-6, 7-8 and 10-11 of a name number's text.
void DecodeNameText(std::string_view text, int codes[5]);
// The decimal text of a name number (15 significant digits), as the settings file keeps it.
std::string NameNumberText(const TReal48& name);
// The shortest general decimal text that reads back to the same 6-byte value: the digits the
// number was typed with (32152221.56 rather than 32152221.5599976).
std::string ShortestNameText(const TReal48& name);

// Both default tables.
void FillDefaultTables();
// The tables from the score file's bytes: what a short file holds, the rest 0.
void TablesFromBytes(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> TablesToBytes();
// The first rank whose score is below the new score, 0 when none.
std::int32_t FindRank(int table, std::int32_t score);
// Moves ranks down from `rank` and puts the entry there (rank 1..10).
void InsertRank(int table, int rank, std::int32_t score, const TReal48& name);
