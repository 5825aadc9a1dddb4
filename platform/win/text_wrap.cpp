// Word wrap of static texts and message boxes, by characters for Japanese and at spaces for other
// text.
#include "platform/win/text_wrap.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace hako::textwrap {
namespace {

// The UTF-8 characters of a line of text, each as its bytes.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    n = std::min(n, text.size() - i);
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool Wide(const std::string& c) { return static_cast<unsigned char>(c[0]) >= 0x80; }

// Characters a Japanese line may not begin with.
bool NoLineStart(const std::string& c) {
  static constexpr std::array<std::string_view, 22> kClosing = {
      "、", "。", "，", "．", "」", "』", "）", "】", "！", "？", "ー",
      "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ッ", "ャ"};
  static constexpr std::array<std::string_view, 8> kMore = {"ュ", "ョ", "ァ", "ィ", "ゥ", "ェ", "ォ", "・"};
  for (std::string_view k : kClosing)
    if (c == k) return true;
  for (std::string_view k : kMore)
    if (c == k) return true;
  return c == "," || c == "." || c == ")" || c == "!" || c == "?";
}

// A line may break between a and b.
bool CanBreak(const std::string& a, const std::string& b) {
  if (a == " ") return b != " ";
  return (Wide(a) || Wide(b)) && b != " " && !NoLineStart(b);
}

std::string Join(const std::vector<std::string>& chars, std::size_t from, std::size_t to) {
  while (to > from && chars[to - 1] == " ") --to;  // the spaces a line breaks at are not shown
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += chars[i];
  return s;
}

using Measure = std::function<int(const std::string&)>;

// Appends the paragraph's lines to `lines`, stopping once it holds more than `limit`.
void WrapParagraph(std::string_view text, int width, const Measure& measure, std::size_t limit,
                   std::vector<std::string>* lines) {
  const std::vector<std::string> chars = Characters(text);
  const std::size_t n = chars.size();
  std::size_t start = 0;
  bool first = true;
  while ((first || start < n) && lines->size() <= limit) {
    std::string line;
    std::size_t end = start, breakAt = 0;
    while (end < n) {
      if (chars[end] == " ") {  // spaces hang past the edge
        line += chars[end++];
        if (end < n && CanBreak(chars[end - 1], chars[end])) breakAt = end;
        continue;
      }
      std::string candidate = line + chars[end];
      if (end > start && measure(candidate) > width) break;
      line = std::move(candidate);
      ++end;
      if (end < n && CanBreak(chars[end - 1], chars[end])) breakAt = end;
    }
    if (end < n && breakAt > start) end = breakAt;
    lines->push_back(Join(chars, start, end));
    first = false;
    start = end;
    while (start < n && chars[start] == " ") ++start;
  }
}

// The text's lines, no more than `limit` + 1 of them (one more tells that the text goes on).
std::vector<std::string> Lines(const std::string& utf8, int width, const Measure& measure,
                               std::size_t limit) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (lines.size() <= limit) {
    std::size_t to = utf8.find('\n', from);
    std::string_view paragraph(utf8.data() + from, (to == std::string::npos ? utf8.size() : to) - from);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, width, measure, limit, &lines);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (lines.size() > limit + 1) lines.resize(limit + 1);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

std::string Wrap(const std::string& utf8, int width, const Measure& measure) {
  return Joined(Lines(utf8, width, measure, static_cast<std::size_t>(-2)));
}

std::string Fit(const std::string& utf8, int width, int maxLines, const Measure& measure) {
  const std::size_t limit = maxLines > 1 ? static_cast<std::size_t>(maxLines) : 1;
  std::vector<std::string> lines = Lines(utf8, width, measure, limit);
  if (lines.size() <= limit) return Joined(lines);
  lines.resize(limit);
  static const std::string kEllipsis = "\u2026";
  std::vector<std::string> chars = Characters(lines.back());
  while (!chars.empty() && measure(Join(chars, 0, chars.size()) + kEllipsis) > width) chars.pop_back();
  lines.back() = Join(chars, 0, chars.size()) + kEllipsis;
  return Joined(lines);
}

}  // namespace hako::textwrap
