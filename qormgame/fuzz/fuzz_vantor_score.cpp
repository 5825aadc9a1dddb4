// Fuzz target: ranking files of any bytes load into the ten rows, which draw, take a new score and
// a name, and save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "gamelib/simple_input.h"
#include "platform/testing/fuzz_folder.h"
#include "qormgame/ranking_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = hako::testing::Fuzz();
  folder.Write(kScoreFile, data, size);
  CRankingTable table;
  table.DrawAll();
  if (table.Insert(size > 0 ? static_cast<std::int32_t>(data[0]) << 24 : 0, 1)) {
    CSimpleInput press;
    press.button1 = 1;
    for (int i = 0; i < 8 && table.EnterName(); ++i) {
      table.SetInput(press);
      table.DrawAll();
    }
  }
  return 0;
}
