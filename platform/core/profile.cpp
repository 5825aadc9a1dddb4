// Profile (INI) files read and written with the Windows profile functions' semantics.
// Files are read whole on every call; writes go to a temporary file in the same folder that then
// replaces the original, so the user's file is never left half written.
#include "platform/core/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/kernel.h"
#include "platform/core/paths.h"
#include "platform/core/sjis.h"

namespace {

using win::BOOL;
using win::DWORD;

std::mutex g_mutex;

// Profile files larger than this are taken as damaged and read no further.
constexpr std::size_t kMaxFileBytes = 16u << 20;

std::string HostPathOf(const char* file) {
  std::string_view name(file);
  bool bare = hako::sjis::Find(name, '\\') == std::string_view::npos &&
              hako::sjis::Find(name, '/') == std::string_view::npos &&
              hako::sjis::Find(name, ':') == std::string_view::npos;
  if (bare) return hako::paths::ToHost(hako::paths::Join(hako::paths::WindowsDir(), name));
  return hako::paths::ToHost(name);
}

bool ReadAll(const std::string& host, std::string* text) {
  FILE* f = std::fopen(host.c_str(), "rb");
  if (f == nullptr) return false;
  text->clear();
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text->size() < kMaxFileBytes)
    text->append(buffer, n);
  std::fclose(f);
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// A parsed line: a section header, a key line, or anything else (kept, never matched).
struct Line {
  enum class Type { Section, Key, Other } type = Type::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed and unquoted
};

Line Parse(const std::string& raw) {
  Line line;
  std::string t = Trim(raw);
  if (t.empty() || t[0] == ';') return line;
  if (t[0] == '[') {
    std::size_t close = hako::sjis::Find(t, ']');
    line.type = Line::Type::Section;
    line.name =
        Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  std::size_t eq = hako::sjis::Find(t, '=');
  if (eq == std::string::npos) return line;
  line.type = Line::Type::Key;
  line.name = Trim(std::string_view(t).substr(0, eq));
  line.value = Trim(std::string_view(t).substr(eq + 1));
  if (line.value.size() >= 2 && line.value.front() == '"' && line.value.back() == '"')
    line.value = line.value.substr(1, line.value.size() - 2);
  return line;
}

// Copies a string with truncation to size-1; returns the length copied.
DWORD CopyValue(const std::string& value, char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// Copies a list of names, each NUL-terminated, the list ending with a second NUL; when it does not
// fit it is cut at size-2 and the result is size-2, as Windows does.
DWORD CopyList(const std::vector<std::string>& names, char* buffer, DWORD size) {
  if (buffer == nullptr || size == 0) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::string all;
  for (const std::string& n : names) {
    all += n;
    all += '\0';
  }
  if (all.size() + 1 <= size) {
    std::memcpy(buffer, all.data(), all.size());
    buffer[all.size()] = '\0';
    if (all.empty()) buffer[1 < size ? 1 : 0] = '\0';
    return static_cast<DWORD>(all.size());
  }
  std::memcpy(buffer, all.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

bool WriteAtomically(const std::string& host, const std::string& text) {
  // A read-only file stays as it is. The bits are checked here because the replacing rename
  // ignores them (and root may write anything).
  struct stat st;
  const bool existed = ::stat(host.c_str(), &st) == 0;
  if (existed && (S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
    hako::files::SetFailure(win::ERROR_ACCESS_DENIED, S_ISDIR(st.st_mode));
    return false;
  }
  std::string dir = host.substr(0, host.rfind('/') == std::string::npos ? 0 : host.rfind('/'));
  std::string tmp = (dir.empty() ? std::string(".") : dir) + "/.~" +
                    host.substr(dir.size() + (dir.empty() ? 0 : 1)) + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    hako::files::SetFailure(errno == ENOENT ? win::ERROR_PATH_NOT_FOUND : win::ERROR_ACCESS_DENIED);
    return false;
  }
  if (existed) ::fchmod(fd, st.st_mode & 07777);
  std::size_t done = 0;
  bool ok = true;
  int error = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok || ::rename(tmp.c_str(), host.c_str()) != 0) {
    ::unlink(tmp.c_str());
    const bool full = error == ENOSPC || error == EFBIG || error == EDQUOT;
    hako::files::SetFailure(full ? win::ERROR_DISK_FULL : win::ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

}  // namespace

namespace win {

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* file) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  std::string text;
  bool haveFile = file != nullptr && ReadAll(HostPathOf(file), &text);
  std::vector<std::string> lines = haveFile ? Lines(text) : std::vector<std::string>();

  if (section == nullptr) {
    std::vector<std::string> names;
    for (const std::string& raw : lines) {
      Line l = Parse(raw);
      if (l.type == Line::Type::Section) names.push_back(l.name);
    }
    return CopyList(names, buffer, size);
  }
  bool inSection = false;
  bool sectionSeen = false;
  std::vector<std::string> keys;
  for (const std::string& raw : lines) {
    Line l = Parse(raw);
    if (l.type == Line::Type::Section) {
      if (sectionSeen && inSection) break;  // only the first section of that name counts
      inSection = hako::sjis::EqualNoCase(l.name, section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection || l.type != Line::Type::Key) continue;
    if (key == nullptr) {
      keys.push_back(l.name);
    } else if (hako::sjis::EqualNoCase(l.name, key)) {
      return CopyValue(l.value, buffer, size);
    }
  }
  if (key == nullptr) return CopyList(keys, buffer, size);
  std::string def = defaultValue != nullptr ? defaultValue : "";
  while (!def.empty() && def.back() == ' ') def.pop_back();
  return CopyValue(def, buffer, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue, const char* file) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  // A value no profile could hold tells a missing key from an empty one.
  static const char kMissing[] = "\x01\x02missing\x03";
  char value[256];
  GetPrivateProfileString(section, key, kMissing, value, sizeof value, file);
  if (std::strcmp(value, kMissing) == 0) return static_cast<UINT>(defaultValue);
  const char* p = value;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  std::uint32_t n = 0;
  while (*p >= '0' && *p <= '9') n = n * 10u + static_cast<std::uint32_t>(*p++ - '0');
  return negative ? 0u - n : n;
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (file == nullptr) {
    SetLastError(hako::kernel::kErrorInvalidParameter);
    return FALSE;
  }
  if (section == nullptr) return key == nullptr && value == nullptr;  // a flush request: nothing is cached
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string host = HostPathOf(file);
  std::string text;
  bool existed = ReadAll(host, &text);
  std::vector<std::string> lines = Lines(text);

  // Find the section's header and the end of its lines.
  std::size_t header = std::string::npos, end = lines.size(), keyLine = std::string::npos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line l = Parse(lines[i]);
    if (l.type == Line::Type::Section) {
      if (header != std::string::npos) {
        end = i;
        break;
      }
      if (hako::sjis::EqualNoCase(l.name, section)) header = i;
    } else if (header != std::string::npos && keyLine == std::string::npos && key != nullptr &&
               l.type == Line::Type::Key && hako::sjis::EqualNoCase(l.name, key)) {
      keyLine = i;
    }
  }

  if (key == nullptr) {
    if (header == std::string::npos) return TRUE;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
  } else if (value == nullptr) {
    if (keyLine == std::string::npos) return TRUE;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(keyLine));
  } else if (keyLine != std::string::npos) {
    lines[keyLine] = Parse(lines[keyLine]).name + "=" + value;
  } else if (header != std::string::npos) {
    // After the section's last non-blank line, before the blank lines that separate sections.
    std::size_t at = end;
    while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(key) + "=" + value);
  } else {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();  // a blank line between sections
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(std::string(key) + "=" + value);
  }
  if (!existed && lines.empty()) return TRUE;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  if (WriteAtomically(host, out)) return TRUE;
  hako::files::ReportUnsaved(file, hako::files::SaveFailure());
  return FALSE;
}

}  // namespace win
