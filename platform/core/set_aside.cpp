// Setting a damaged user file aside under a free ".bad" name, said on stderr.
#include "platform/core/set_aside.h"

#include <cstdio>

#include "platform/core/files.h"
#include "platform/core/sjis.h"

namespace hako::files {
namespace {
constexpr int kSetAsideNames = 1000;  // .bad, then .bad1 to .bad999
}  // namespace

std::string SetAsideDamaged(const char* windowsPath, const std::string& reason, const std::string& after) {
  const std::string path = windowsPath ? windowsPath : "";
  const std::string first = path + ".bad";
  // Tries the names in order and skips any that exists, so no earlier .bad file is overwritten:
  // with PATH.bad and PATH.bad1 present, n reaches 2 and the file becomes PATH.bad2.
  for (int n = 0; n < kSetAsideNames; ++n) {
    const std::string name = n == 0 ? first : first + std::to_string(n);
    if (win::GetFileAttributes(name.c_str()) != win::INVALID_FILE_ATTRIBUTES) continue;
    if (win::MoveFile(path.c_str(), name.c_str())) {
      const std::string line = "hako: " + sjis::ToUtf8(path) + " is damaged: " + sjis::ToUtf8(reason) +
                               "; kept it as " + sjis::ToUtf8(name) + " and " + sjis::ToUtf8(after) + "\n";
      std::fputs(line.c_str(), stderr);
      std::fflush(stderr);
      return name;
    }
    // Only a name taken since the check lets the loop try the next one; any other rename failure
    // ends the search.
    if (win::GetLastError() != win::ERROR_ALREADY_EXISTS) break;
  }
  // Reached when all 1000 names are taken or a rename failed; the caller gets an empty name.
  ReportUnsaved(path.c_str(), ("it is damaged: " + reason + ", and it cannot be set aside").c_str());
  return {};
}

}  // namespace hako::files
