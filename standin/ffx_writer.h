// Writer of force-feedback effect files (profile format: sections "general", "fx", "envelope",
// "constantForce", "rampForce", "periodic", "condition0", "condition1"), for fixtures and the
// stand-in "machineGun.ffx".
#pragma once
#include <string>
#include <vector>

namespace hako::standin {

struct FfxEntry {
  std::string section;
  std::string key;
  std::string value;  // as written: decimal or "0x" hexadecimal, or anything a fixture needs
};

// The file's text, CRLF line ends; sections in the order they first appear, keys in entry order.
std::string MakeEffectFile(const std::vector<FfxEntry>& entries);
// The stand-in machine-gun rattle: a short square wave pulling down, fading out.
std::vector<FfxEntry> MachineGunEffect();

}  // namespace hako::standin
