// The line a program says on stderr when a failure ends it ("hako: ..."), so that no run ends with a
// failing exit code and no word; the program entry adds a plain one for an end that said nothing.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hako::endline {

// Writes "hako: TEXT" and a line break on stderr; TEXT is UTF-8, written on one line with its
// control characters escaped (see Escaped). The run has now said why it ends.
void Say(std::string_view utf8);
// The same for the system's own Shift-JIS text, converted for the terminal.
void SaySjis(std::string_view sjis);
// Says `utf8` and returns `code`, for a program's entry: `return EndWith(-1, "...")`.
int EndWith(int code, std::string_view utf8);
// Whether Say or SaySjis ran since the last Forget.
bool Said();
// A new run starts (the program entry calls it before the program's own entry).
void Forget();

// Writes "hako: TEXT" on one line as Say does, for a report the run goes on after.
void Report(std::string_view utf8);
// UTF-8 text with its control characters written out, so that it stays one line and sends the
// terminal no commands: "\n", "\r", "\t", "\xNN" for the other bytes below 0x20 and 0x7F, "\u0080"
// to "\u009F" for the C1 controls. Other bytes are kept as they are.
std::string Escaped(std::string_view utf8);

// Names (of files, package entries, folders; Shift-JIS) go into a line through NameSjis: a name of up to
// kNameLength characters (a whole Windows path) stays as it is; a longer one keeps its first
// kNameHead and last kNameTail characters with "…" between, never cut inside a character, so the
// line still shows where a path starts and which file it names.
inline constexpr std::size_t kNameLength = 260;
inline constexpr std::size_t kNameHead = 160;
inline constexpr std::size_t kNameTail = kNameLength - kNameHead - 1;
std::string NameSjis(std::string_view sjis);

}  // namespace hako::endline
