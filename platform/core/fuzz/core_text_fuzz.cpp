// Fuzzer for the core family's readers of outside text: profile files, input scripts, Shift-JIS.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/input.h"
#include "platform/core/profile.h"
#include "platform/core/sjis.h"
#include "platform/testing/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The input becomes the file f.ini in the fuzz folder, and the profile calls get its path behind
  // a Z: prefix, so they parse the same bytes the script and Shift-JIS readers get as text.
  const std::string name = "Z:" + hako::testing::Fuzz().Write("f.ini", data, size);
  char buffer[64];
  // A null section, then a null key, take the listing readings (section names, then the keys of
  // section a); the 64-byte buffer is small enough that long names and values reach its end.
  win::GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileString("a", "b", "d", buffer, sizeof buffer, name.c_str());
  win::GetPrivateProfileInt("a", "b", 5, name.c_str());
  win::WritePrivateProfileString("a", "b", "c", name.c_str());
  std::string error;
  hako::input::LoadScript(text, &error);
  // Frame 1000 makes every loaded script event with a frame up to 1000 due, so each one is fed.
  hako::input::ApplyDue(1000);
  hako::sjis::FromUtf8(hako::sjis::ToUtf8(text));
  hako::sjis::CharLower(text);
  hako::sjis::FindLast(text, '\\');
  return 0;
}
