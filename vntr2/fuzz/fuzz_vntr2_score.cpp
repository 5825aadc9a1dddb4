// Fuzz target: ranking files of any bytes load into the tables, the combined table is rebuilt from
// them and a new score is inserted and saved; a longer file keeps its tail and a short one is
// moved aside before a whole file is written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/testing/fuzz_folder.h"
#include "vntr2/ranking.h"

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
      bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  std::remove((folder.Game() + "/vntr2.sco.bad").c_str());  // left by an earlier input
  folder.Write("vntr2.sco", data, size);
  {
    CRanking ranking;
    for (int i = 0; i < RANKING_ENTRIES; ++i)
      if (ranking.TotalSource[i] < 0 || ranking.TotalSource[i] > 3) std::abort();
    for (int table = 0; table < RANKING_TABLES; ++table) {
      const int rank = ranking.FindRank(table, 300000);
      if (rank >= 0)
        ranking.InsertScore(rank, table, 300000, 1, ranking.Tables[table].Name[RANKING_ENTRIES - 1]);
    }
    ranking.RebuildTotal();
  }
  // What the user had is never lost: a longer file keeps its tail; a short one stays as it was or
  // was moved aside whole before a whole file took its place.
  const std::vector<std::uint8_t> input(data, data + size);
  const std::vector<std::uint8_t> now = ReadAll(folder.Game() + "/vntr2.sco");
  const std::size_t whole = static_cast<std::size_t>(RANKING_FILE_BYTES);
  if (size >= whole) {
    if (now.size() != size || !std::equal(input.begin() + whole, input.end(), now.begin() + whole))
      std::abort();
  } else if (now != input) {
    if (now.size() != whole || ReadAll(folder.Game() + "/vntr2.sco.bad") != input) std::abort();
  }
  return 0;
}
