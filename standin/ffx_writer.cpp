// Writer of force-feedback effect files.
#include "standin/ffx_writer.h"

namespace hako::standin {

std::string MakeEffectFile(const std::vector<FfxEntry>& entries) {
  std::vector<std::string> sections;
  for (const FfxEntry& e : entries) {
    bool seen = false;
    // A linear scan keeps the sections in first-appearance order, with no repeats.
    for (const std::string& s : sections) seen = seen || s == e.section;
    if (!seen) sections.push_back(e.section);
  }
  std::string out;
  for (const std::string& s : sections) {
    // A blank line separates sections; none comes before the first.
    if (!out.empty()) out += "\r\n";
    out += "[" + s + "]\r\n";
    // Every entry is scanned again for each section, so keys keep entry order and repeated keys
    // are all written.
    for (const FfxEntry& e : entries) {
      if (e.section == s) out += e.key + "=" + e.value + "\r\n";
    }
  }
  return out;
}

std::vector<FfxEntry> MachineGunEffect() {
  // Values are written as given. The period 0x11170 is 70,000, in the same unit as dwDuration's
  // 400,000 for 0.4 s.
  return {
      {"general", "style", "2"},  // square wave
      {"general", "directionX", "0"},
      {"general", "directionY", "-1"},
      {"fx", "dwDuration", "400000"},  // 0.4 s
      {"fx", "dwSamplePeriod", "0"},
      {"fx", "dwGain", "10000"},
      {"fx", "dwTriggerButton", "-1"},
      {"fx", "dwTriggerRepeatInterval", "0"},
      {"envelope", "dwAttackLevel", "10000"},
      {"envelope", "dwAttackTime", "0"},
      {"envelope", "dwFadeLevel", "0"},
      {"envelope", "dwFadeTime", "250000"},
      {"periodic", "dwMagnitude", "9000"},
      {"periodic", "lOffset", "0"},
      {"periodic", "dwPhase", "0"},
      {"periodic", "dwPeriod", "0x11170"},  // 70 ms between shots
  };
}

}  // namespace hako::standin
