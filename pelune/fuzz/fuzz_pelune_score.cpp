// Fuzz target: score files of any bytes fill both tables, whose name numbers (6-byte reals of any
// bits) decode to five characters of the name glyphs, and a new score still ranks and saves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pelune/score_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TablesFromBytes(std::vector<std::uint8_t>(data, data + size));
  for (int table = 0; table < 2; ++table) {
    for (int rank = 0; rank < kRanks; ++rank) {
      int codes[5];
      DecodeNameNumber(ScoreTables[table][rank].Name, codes);
      for (int c : codes)
        if (c < 11 || c > kBlankCode) std::abort();
      NameNumberText(ScoreTables[table][rank].Name);
    }
    static constexpr int kNewName[5] = {11, 20, 30, 40, 58};
    const std::int32_t rank = FindRank(table, table == 0 ? 12345 : -5);
    if (rank < 0 || rank > kRanks) std::abort();
    InsertRank(table, rank, 12345, MakeNameNumber(kNewName));
  }
  if (TablesToBytes().size() != static_cast<std::size_t>(kScoreFileSize)) std::abort();
  return 0;
}
