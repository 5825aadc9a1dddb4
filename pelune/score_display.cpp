// The score, high-score and play-time digits shared by play and name entry.
#include "pelune/form_main.h"

namespace {

constexpr int kDigitShape = 10;                            // shape 10 + d draws the digit d
constexpr std::int32_t kMaxPlayTime = 99 * 60000 + 59999;  // shown as 99.59.99

void ShowNumber(TFormMain& f, int firstRegister, std::int32_t value) {
  std::int64_t place = 1;
  for (int k = 0; k < 9; ++k, place *= 10) {
    TDDDDSprReg* r = f.Reg(firstRegister + k);
    r->IShape = kDigitShape + static_cast<int>((value / place) % 10);
    r->Visible = k == 0 ? value >= 0 : value >= place;
  }
}

}  // namespace

void TFormMain::ShowScores() {
  ShowNumber(*this, 20, Work[65]);
  ShowNumber(*this, 30, Work[66]);
}

void TFormMain::ShowPlayTime(std::int32_t ms) {
  std::int32_t e = ms < 0 ? 0 : ms > kMaxPlayTime ? kMaxPlayTime : ms;
  const int digits[6] = {e / 600000,         (e / 60000) % 10, (e % 60000) / 10000,
                         (e % 10000) / 1000, (e % 1000) / 100, (e % 100) / 10};
  static constexpr int kRegisters[6] = {80, 81, 83, 84, 86, 87};
  for (int i = 0; i < 6; ++i) Reg(kRegisters[i])->IShape = kDigitShape + digits[i];
}
