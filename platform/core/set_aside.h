// A user's file (scores, settings) too damaged to use: renamed whole to a free ".bad" name before a
// fresh one takes its place, and said once on stderr, so nothing the user saved is lost unseen.
#pragma once
#include <string>

namespace hako::files {

// Renames the damaged file `windowsPath` to the first free one of PATH.bad, PATH.bad1 ... PATH.bad999
// and says on stderr "hako: PATH is damaged: REASON; kept it as PATH.bad and AFTER" (`after`, e.g.
// "started new scores", tells what the program does instead). Returns the name it was kept under;
// empty when it could not be renamed, which is said as a file that cannot be saved (ReportUnsaved).
// Texts are Shift-JIS.
std::string SetAsideDamaged(const char* windowsPath, const std::string& reason, const std::string& after);

}  // namespace hako::files
