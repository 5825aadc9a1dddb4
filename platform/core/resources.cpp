// The program's embedded resources, registered at start-up and found by type and name.
#include "platform/core/resources.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/core/kernel.h"
#include "platform/core/sjis.h"
#include "platform/core/sync.h"

namespace win {
struct Module {};
// A resource's bytes: those the program added, held here, or a built-in one where it lies.
struct ResourceInfo {
  std::vector<unsigned char> owned;
  unsigned char* data = nullptr;
  std::size_t size = 0;
};
}  // namespace win

namespace {

win::Module g_program;

// A type or name: an integer id, or a string compared without regard to ASCII case.
struct Id {
  bool isInt = false;
  std::uintptr_t number = 0;
  std::string text;  // upper case
  bool operator<(const Id& o) const {
    if (isInt != o.isInt) return isInt;
    return isInt ? number < o.number : text < o.text;
  }
};

bool MakeId(const char* p, Id* id) {
  if (p == nullptr) return false;
  if (win::IS_INTRESOURCE(p)) {
    id->isInt = true;
    id->number = reinterpret_cast<std::uintptr_t>(p);
    return true;
  }
  if (p[0] == '#') {  // "#101" names the integer id 101
    char* end = nullptr;
    unsigned long n = std::strtoul(p + 1, &end, 10);
    if (end != p + 1 && *end == '\0' && n <= 0xFFFF) {
      id->isInt = true;
      id->number = n;
      return true;
    }
  }
  id->text = hako::sjis::ToUpperAscii(p);
  return true;
}

std::mutex g_mutex;
std::map<std::pair<Id, Id>, std::unique_ptr<win::ResourceInfo>> g_resources;
std::vector<std::unique_ptr<win::ResourceInfo>> g_replaced;  // kept so old pointers stay valid
std::map<unsigned, std::string> g_strings;

// Resources built into the program. They register before main, possibly before the tables above
// are constructed, so they wait in a list of their own until the first lookup.
struct Embedded {
  Id type, name;
  unsigned char* begin;
  unsigned char* end;
};
std::vector<Embedded>& EmbeddedList() {
  static std::vector<Embedded> list;
  return list;
}
bool g_embeddedAdded = false;  // guarded by g_mutex

void AddLocked(const Id& t, const Id& n, std::unique_ptr<win::ResourceInfo> info) {
  auto& slot = g_resources[{t, n}];
  if (slot) g_replaced.push_back(std::move(slot));
  slot = std::move(info);
}

// Called with g_mutex held before every lookup. Built-in resources are served where they lie, in the
// program's writable data, without a copy.
void AddEmbeddedLocked() {
  if (g_embeddedAdded) return;
  g_embeddedAdded = true;
  for (const Embedded& e : EmbeddedList()) {
    auto info = std::make_unique<win::ResourceInfo>();
    info->data = e.begin;
    info->size = static_cast<std::size_t>(e.end - e.begin);
    AddLocked(e.type, e.name, std::move(info));
  }
}

}  // namespace

namespace hako::resources {

void Add(const char* type, const char* name, std::vector<unsigned char> bytes) {
  Id t, n;
  if (!MakeId(type, &t) || !MakeId(name, &n)) return;
  auto info = std::make_unique<win::ResourceInfo>();
  info->owned = std::move(bytes);
  if (info->owned.empty()) info->owned.reserve(1);  // the data pointer of an empty resource is not null
  info->data = info->owned.data();
  info->size = info->owned.size();
  std::lock_guard<std::mutex> lock(g_mutex);
  AddEmbeddedLocked();
  AddLocked(t, n, std::move(info));
}

void Embed(const char* type, const char* name, unsigned char* begin, unsigned char* end,
           bool dropBitmapFileHeader) {
  Embedded e{{}, {}, begin, end};
  if (!MakeId(type, &e.type) || !MakeId(name, &e.name) || begin == nullptr || end < begin) return;
  if (dropBitmapFileHeader && end - begin >= 14 && begin[0] == 'B' && begin[1] == 'M') e.begin += 14;
  EmbeddedList().push_back(e);
}

void AddString(unsigned id, std::string text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_strings[id] = std::move(text);
}

void ResetForTests() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resources.clear();
  g_replaced.clear();
  g_strings.clear();
  g_embeddedAdded = false;  // the built-in ones come back at the next lookup
}

}  // namespace hako::resources

namespace win {

HMODULE GetModuleHandle(const char* name) {
  if (name == nullptr) return &g_program;
  SetLastError(126);  // ERROR_MOD_NOT_FOUND: the program is the only module
  return nullptr;
}

HRSRC FindResource(HMODULE, const char* name, const char* type) {
  Id t, n;
  if (!MakeId(type, &t) || !MakeId(name, &n)) {
    SetLastError(hako::kernel::kErrorResourceNameNotFound);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  AddEmbeddedLocked();
  auto it = g_resources.find({t, n});
  if (it == g_resources.end()) {
    SetLastError(hako::kernel::kErrorResourceNameNotFound);
    return nullptr;
  }
  return it->second.get();
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) return nullptr;
  return resource->data;
}

void* LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource == nullptr ? 0 : static_cast<DWORD>(resource->size);
}

BOOL FreeResource(HGLOBAL) { return FALSE; }  // resources live as long as the program

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_strings.find(id);
  if (it == g_strings.end()) {
    buffer[0] = '\0';
    SetLastError(hako::kernel::kErrorResourceNameNotFound);
    return 0;
  }
  std::size_t n = it->second.size() < static_cast<std::size_t>(size - 1) ? it->second.size()
                                                                         : static_cast<std::size_t>(size - 1);
  // Never cut a double-byte character in half.
  if (n < it->second.size()) {
    std::size_t i = 0;
    while (i < n) i += (hako::sjis::IsLead(static_cast<unsigned char>(it->second[i])) ? 2 : 1);
    if (i > n) --n;
  }
  std::memcpy(buffer, it->second.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace win
