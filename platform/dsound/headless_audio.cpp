// The headless output of the device mixer (also the silent one when no sound card opens): a clock
// task pulls 10 ms of mixed frames at a time and sends them nowhere.
#include "platform/core/clock.h"
#include "platform/dsound/mixer.h"
#include "platform/dsound/output.h"

namespace hako::audio {
namespace {

clock::TaskId g_task = 0;
Pull g_pull = nullptr;

bool Open(Pull pull, std::string*) {
  g_pull = pull;
  g_task = clock::AddPeriodic(kHeadlessPeriodMs, [] { g_pull(nullptr, kHeadlessChunk); });
  return true;
}

void Close() {
  if (g_task) clock::Remove(g_task);
  g_task = 0;
}

}  // namespace

const Output& HeadlessOutput() {
  static const Output output{"clock", &Open, &Close};
  return output;
}

}  // namespace hako::audio
