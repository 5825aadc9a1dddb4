// The component library's exit path: display restorer, program end, test interception.
#include "dddd/fatal.h"

#include <cstdlib>

#include "platform/core/end_line.h"

namespace hako::dddd {

namespace {
std::function<void()>& Restorer() {
  static std::function<void()> restorer;
  return restorer;
}
int g_Interceptors = 0;
int g_Halts = 0;
}  // namespace

void SetDisplayRestorer(std::function<void()> restorer) { Restorer() = std::move(restorer); }

void Halt(std::string_view reason) {
  ++g_Halts;
  hako::endline::SaySjis(reason);
  // Taken out first, so a restorer that ends up here again cannot loop.
  std::function<void()> restorer = std::move(Restorer());
  Restorer() = nullptr;
  if (restorer) restorer();
  if (g_Interceptors > 0) throw Halted{};
  std::exit(1);
}

HaltInterceptor::HaltInterceptor() {
  if (g_Interceptors++ == 0) g_Halts = 0;
}
HaltInterceptor::~HaltInterceptor() { --g_Interceptors; }
int HaltInterceptor::Count() const { return g_Halts; }

}  // namespace hako::dddd
