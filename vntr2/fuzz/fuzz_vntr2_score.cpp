// Fuzz target: ranking files of any bytes load into the tables, the combined table is rebuilt from
// them and a new score is inserted and saved, or the damaged file is kept as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/testing/fuzz_folder.h"
#include "vntr2/ranking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  folder.Write("vntr2.sco", data, size);
  CRanking ranking;
  const bool whole = size == static_cast<std::size_t>(RANKING_FILE_BYTES);
  if (ranking.Writable() != (whole ? 1 : 0)) std::abort();
  for (int i = 0; i < RANKING_ENTRIES; ++i)
    if (ranking.TotalSource[i] < 0 || ranking.TotalSource[i] > 3) std::abort();
  for (int table = 0; table < RANKING_TABLES; ++table) {
    const int rank = ranking.FindRank(table, 300000);
    if (rank >= 0)
      ranking.InsertScore(rank, table, 300000, 1, ranking.Tables[table].Name[RANKING_ENTRIES - 1]);
  }
  ranking.RebuildTotal();
  // A damaged file stays as it was.
  if (!whole) {
    const std::vector<std::uint8_t> kept = [&] {
      std::FILE* f = std::fopen((folder.Game() + "/vntr2.sco").c_str(), "rb");
      std::vector<std::uint8_t> bytes(size + 1);
      const std::size_t got = f ? std::fread(bytes.data(), 1, bytes.size(), f) : 0;
      if (f) std::fclose(f);
      bytes.resize(got);
      return bytes;
    }();
    if (kept.size() != size || (size && std::memcmp(kept.data(), data, size) != 0)) std::abort();
  }
  return 0;
}
