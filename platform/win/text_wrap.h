// Word wrap of static texts and message boxes: the lines a text shows in, inside the width of its
// rectangle.
#pragma once
#include <functional>
#include <string>

namespace hako::textwrap {

// UTF-8 text broken into lines no wider than `width` (as `measure` gives a run of text's width),
// joined by '\n'. Japanese (any character outside ASCII) may break between any two characters,
// except before closing punctuation and the small kana that may not begin a line; other text
// breaks at spaces, which end the line they break; a word wider than the line breaks between the
// characters where it overflows. Breaks already in the text ('\n', "\r\n") stay.
std::string Wrap(const std::string& utf8, int width, const std::function<int(const std::string&)>& measure);

// The text wrapped as Wrap does, in at most `maxLines` lines (at least one): a text that needs more
// is cut, its last shown line ending in "…" (characters taken off its end until the mark fits).
std::string Fit(const std::string& utf8, int width, int maxLines,
                const std::function<int(const std::string&)>& measure);

}  // namespace hako::textwrap
