// The QDA archive format: layout checks and the byte-pair block decoder.
#include "dddd/qda_format.h"

#include <cstring>

#include "platform/core/sjis.h"

namespace hako::qda {

namespace {

// Reads four bytes little-endian whatever the host: bytes 01 02 00 00 give 0x201, which is 513.
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// This is the most right halves ExpandBlocks may hold waiting at once. A block that needs more is
// refused.
constexpr std::size_t kStackSize = 256;

// Reads one pair table at in[*pos]; every code starts as a literal (left entry = the code).
bool ReadPairTable(const std::uint8_t* in, std::size_t size, std::size_t* pos, std::uint8_t* left,
                   std::uint8_t* right) {
  // Codes the table never names stay literals. right[] is read only for codes whose left entry
  // differs, so no pair left by an earlier block survives.
  for (unsigned c = 0; c < 256; ++c) left[c] = static_cast<std::uint8_t>(c);
  unsigned c = 0;
  std::size_t p = *pos;
  while (c < 256) {
    if (p >= size) return false;
    // A count byte k of 127 or less means k+1 entries follow, for codes c onward. Above 127 it
    // skips k-127 codes, which stay literals, and then one entry follows. Byte 0x82 at c=0 skips
    // codes 0..2 and reads the entry of code 3.
    unsigned k = in[p++];
    if (k > 127) {
      c += k - 127;
      k = 0;
    }
    // A skip that lands exactly on 256 ends the table, and no entry follows it.
    if (c == 256) break;
    if (c > 256 || c + k >= 256) return false;  // runs past code 255
    for (unsigned n = 0; n <= k; ++n, ++c) {
      if (p >= size) return false;
      const std::uint8_t l = in[p++];
      left[c] = l;
      // A left byte equal to the entry's own code marks a literal, and no right byte follows. Any
      // other left byte makes the code a pair, and one right byte follows.
      if (l != c) {
        if (p >= size) return false;
        right[c] = in[p++];
      }
    }
  }
  *pos = p;
  return true;
}

// Reads the next block header at in[*pos]: its pair table and code run.
bool ReadBlock(const std::uint8_t* in, std::size_t size, std::size_t* pos, std::uint8_t* left,
               std::uint8_t* right, const std::uint8_t** code, std::size_t* length) {
  if (!ReadPairTable(in, size, pos, left, right)) return false;
  // *pos never passes size after the table, so this subtraction cannot wrap.
  if (size - *pos < 4) return false;
  const std::uint32_t n = Get32(in + *pos);
  *pos += 4;
  // A length with the top bit set is refused as negative, and the run must lie wholly inside the
  // data. The run is pointed at, not copied, so in must outlive the caller's use of code.
  if (n > 0x7FFFFFFFu || n > size - *pos) return false;
  *code = in + *pos;
  *length = n;
  *pos += n;
  return true;
}

// Sums clamp at kEndless, so an endless length stays endless and a long finite chain cannot wrap
// to a small total.
std::uint64_t AddSaturated(std::uint64_t a, std::uint64_t b) { return a > kEndless - b ? kEndless : a + b; }

// Expanded length of every code of one pair table; a code whose expansion reaches itself is endless.
void CodeLengths(const std::uint8_t* left, const std::uint8_t* right, std::uint64_t* length) {
  // A kNew code is unvisited, a kOpen code sits on the current stack, and a kDone code has its
  // length.
  enum : std::uint8_t { kNew, kOpen, kDone };
  std::uint8_t state[256] = {};
  for (unsigned root = 0; root < 256; ++root) {
    if (state[root] == kDone) continue;
    // Depth-first over the pair graph with an explicit stack (at most 256 open codes).
    std::uint8_t stack[256];
    std::size_t depth = 0;
    stack[depth++] = static_cast<std::uint8_t>(root);
    state[root] = kOpen;
    while (depth > 0) {
      const std::uint8_t c = stack[depth - 1];
      if (left[c] == c) {
        length[c] = 1;
      } else {
        bool pushed = false;
        // The left half is tried before the right, and only one new half is pushed at a time. c is
        // finished once neither of its halves is new.
        for (std::uint8_t half : {left[c], right[c]}) {
          if (state[half] == kNew) {
            state[half] = kOpen;
            stack[depth++] = half;
            pushed = true;
            break;
          }
        }
        if (pushed) continue;
        // Open codes are exactly the ones on the stack, so an open half means c's expansion
        // contains c itself. With left[10]=11 and left[11]=10, code 11 finds 10 open and is
        // endless, and 10 then adds kEndless.
        const bool loops = state[left[c]] == kOpen || state[right[c]] == kOpen;
        // Take code 200 = (5, 6) with both halves literal: it gets length 2, and 201 = (200, 200)
        // gets 4.
        length[c] = loops ? kEndless : AddSaturated(length[left[c]], length[right[c]]);
      }
      state[c] = kDone;
      --depth;
    }
  }
}

}  // namespace

bool HasMagic(const std::uint8_t* header) { return std::memcmp(header + 4, kMagic, 4) == 0; }

Header ReadHeader(const std::uint8_t* header) {
  Header h;
  h.compressed = static_cast<std::int32_t>(Get32(header));
  h.count = static_cast<std::int32_t>(Get32(header + 8));
  return h;
}

// Entry i starts at byte i*268 and holds offset, stored size and expanded size. A 256-byte name
// field at byte 12 must contain a terminator. The name view aliases the directory buffer, which
// must outlive it.
bool ReadEntry(const std::uint8_t* directory, std::size_t i, Entry* entry) {
  const std::uint8_t* e = directory + i * kEntrySize;
  entry->offset = Get32(e);
  entry->stored = Get32(e + 4);
  entry->expanded = Get32(e + 8);
  const char* name = reinterpret_cast<const char*>(e + 12);
  const void* end = std::memchr(name, 0, kNameSize);
  if (!end) return false;
  entry->name = std::string_view(name, static_cast<std::size_t>(static_cast<const char*>(end) - name));
  return true;
}

bool DirectoryFits(const Header& header, std::uint64_t fileSize) {
  if (header.count < 0) return false;
  // This is computed in 64 bits so no count can wrap. Two entries need 256 + 2*268 = 792 bytes.
  return kHeaderSize + static_cast<std::uint64_t>(header.count) * kEntrySize <= fileSize;
}

bool MemberFits(const Entry& entry, bool compressed, std::uint64_t fileSize) {
  if (entry.expanded > kMaxMemberSize) return false;
  // A compressed member takes its stored size in the file, and a plain one its expanded size.
  const std::uint64_t bytes = compressed ? entry.stored : entry.expanded;
  return static_cast<std::uint64_t>(entry.offset) + bytes <= fileSize;
}

bool SameName(std::string_view a, std::string_view b) {
  // Names of different byte lengths never match, and no lower-casing is done for them.
  if (a.size() != b.size()) return false;
  return sjis::CharLower(a) == sjis::CharLower(b);
}

bool ExpandBlocks(const std::uint8_t* in, std::size_t size, std::uint8_t* out, std::size_t expandedSize) {
  std::uint8_t left[256], right[256], stack[kStackSize];
  std::size_t pos = 0, written = 0;
  while (pos < size) {
    const std::uint8_t* code;
    std::size_t length;
    if (!ReadBlock(in, size, &pos, left, right, &code, &length)) return false;
    const std::uint8_t* end = code + length;
    while (code != end) {
      // Each code byte starts with an empty stack.
      std::size_t depth = 0;
      std::uint8_t c = *code++;
      for (;;) {
        if (left[c] == c) {
          // This is checked before every write, so out never receives more than expandedSize
          // bytes. A code that repeats itself through its right half keeps the depth low but
          // writes on, and it ends here.
          if (written == expandedSize) return false;
          out[written++] = c;
          // Depth 0 after a literal means the whole code byte is out. Code 200 = (5, 6) pushes 6,
          // writes 5, then pops and writes 6.
          if (depth == 0) break;
          c = stack[--depth];
        } else {
          // The right half waits on the stack while the left half is expanded first.
          if (depth == kStackSize) return false;
          stack[depth++] = right[c];
          // A chain of left halves that loops back pushes on every step, so such a code stops at
          // the stack limit instead of spinning.
          c = left[c];
        }
      }
    }
  }
  // Empty input writes nothing, so it succeeds only when expandedSize is 0.
  return written == expandedSize;
}

bool ExpandedSize(const std::uint8_t* in, std::size_t size, std::uint64_t* expanded) {
  std::uint8_t left[256], right[256];
  std::uint64_t length[256];
  std::uint64_t total = 0;
  std::size_t pos = 0;
  while (pos < size) {
    const std::uint8_t* code;
    std::size_t n;
    if (!ReadBlock(in, size, &pos, left, right, &code, &n)) return false;
    // Every block brings its own table, so lengths are worked out again for each block.
    CodeLengths(left, right, length);
    // A single endless code in any block makes the whole total kEndless.
    for (std::size_t i = 0; i < n; ++i) total = AddSaturated(total, length[code[i]]);
  }
  *expanded = total;
  return true;
}

}  // namespace hako::qda
