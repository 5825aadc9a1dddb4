// The line a program says on stderr when a failure ends it ("hako: ..."), so that no run ends with a
// failing exit code and no word; the program entry adds a plain one for an end that said nothing.
#pragma once
#include <string_view>

namespace hako::endline {

// Writes "hako: TEXT" and a line break on stderr; TEXT is UTF-8. The run has now said why it ends.
void Say(std::string_view utf8);
// The same for the system's own Shift-JIS text, converted for the terminal.
void SaySjis(std::string_view sjis);
// Says `utf8` and returns `code`, for a program's entry: `return EndWith(-1, "...")`.
int EndWith(int code, std::string_view utf8);
// Whether Say or SaySjis ran since the last Forget.
bool Said();
// A new run starts (the program entry calls it before the program's own entry).
void Forget();

}  // namespace hako::endline
