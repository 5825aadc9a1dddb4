// Tests of the QDA archive reader and the byte-pair coder: block examples, malformed blocks,
// round trips through the writer, name lookup, and damaged archives.
#include "dddd/qdarc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dddd/qda_format.h"
#include "platform/core/sjis.h"
#include "platform/core/tests/core_fixture.h"
#include "standin/bytes.h"
#include "standin/qda_writer.h"

namespace {

using hako::standin::Bytes;
using hako::standin::QdaMember;

// Wraps test bytes in a memory stream rewound to position 0, so the reader under test starts at
// the first byte; empty input makes no write and leaves the stream empty.
std::unique_ptr<vcl::TMemoryStream> StreamOf(const Bytes& bytes) {
  auto s = std::make_unique<vcl::TMemoryStream>();
  if (!bytes.empty()) s->WriteBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  s->SetPosition(0);
  return s;
}

// Copies the stream's whole contents, Size bytes from Memory, whatever the current position is.
std::string Text(vcl::TMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Each int is narrowed to one byte, so tables and blocks can be written as plain hex literals.
Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
  return out;
}

// Runs the block expander with the size the member is said to expand to, and also checks that the
// result comes back rewound to 0 before it is read out as text.
std::string Expand(const Bytes& blocks, int expanded) {
  auto in = StreamOf(blocks);
  auto out = QDAExpand(*in, expanded);
  EXPECT_EQ(out->Position(), 0);
  return Text(*out);
}

// Joins byte runs in order, typically a pair table followed by its block: a 4-byte little-endian
// code count, then the codes.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Every code stands for itself: 0xFE skips codes 0..126, 0x7F lists code 127 as itself, the second
// 0xFE skips 128..254 and 0xFF lists code 255 as itself, which reaches 256 and ends the table.
const Bytes kAllLiteral = B({0xFE, 0x7F, 0xFE, 0xFF});
// 0xFF skips codes 0..127, so the next bytes describe code 0x80; its left byte differs from 0x80,
// so a right byte follows, and 0xFE then skips to the end.
const Bytes kPairAB = B({0xFF, 0x61, 0x62, 0xFE});  // code 0x80 = 'a','b'

TEST(QdaExpand, DecodesBlockExamples) {
  struct Case {
    const char* what;
    Bytes blocks;
    std::string expected;
  } cases[] = {
      {"all literal", Cat({kAllLiteral, B({3, 0, 0, 0, 0x61, 0x62, 0x63})}), "abc"},
      {"one pair", Cat({kPairAB, B({2, 0, 0, 0, 0x80, 0x63})}), "abc"},
      {"two blocks with their own tables",
       Cat({kPairAB, B({1, 0, 0, 0, 0x80}), kAllLiteral, B({2, 0, 0, 0, 0x80, 0x78})}), "ab\x80x"},
      {"empty block", Cat({kAllLiteral, B({0, 0, 0, 0})}), ""},
      // 0x81 = (0x80, 0x80): nested pairs expand left half first.
      {"nested pairs", Cat({B({0xFF, 0x61, 0x62, 0x00, 0x80, 0x80, 0xFD}), B({2, 0, 0, 0, 0x81, 0x63})}),
       "ababc"},
  };
  // The expected text's length doubles as the expanded size, so extra or missing output is refused
  // by the expander itself, not only by the comparison.
  for (const Case& c : cases)
    EXPECT_EQ(Expand(c.blocks, static_cast<int>(c.expected.size())), c.expected) << c.what;
}

TEST(QdaExpand, DeepestPairChainFitsTheStack) {
  // Code c = (c - 1, 0) for c = 1..255: code 255 nests 255 pairs and expands to 256 zero bytes.
  Bytes table = B({0x80, 0x00, 0x00, 127});  // code 0 literal, code 1 = (0, 0), then 128 entries
  // Each code c from 2 is the pair (c-1, 0), so code c expands to c+1 zero bytes: code 2 gives 3
  // and code 255 gives 256.
  for (int c = 2; c < 256; ++c) {
    // Count 127 listed 128 entries, codes 2..129; 125 lists one more than its value, 126 entries
    // for codes 130..255, so the table ends exactly at 256.
    if (c == 130) table.push_back(125);  // the last 126 entries
    table.push_back(static_cast<std::uint8_t>(c - 1));
    table.push_back(0);
  }
  // One block holding the single code 0xFF, whose expansion goes down through all 255 pair levels.
  EXPECT_EQ(Expand(Cat({table, B({1, 0, 0, 0, 0xFF})}), 256), std::string(256, '\0'));
}

TEST(QdaExpand, RefusesMalformedBlocks) {
  struct Case {
    const char* what;
    Bytes blocks;
    int expanded;
  } cases[] = {
      {"table passes code 255", B({0xFF, 0x80, 0xFF, 0, 0, 0, 0}), 0},
      {"group runs past 255", B({0xFE, 0x7F, 0xFD, 0x05, 1, 2, 3, 4, 5, 6}), 0},
      {"table cut short", B({0xFE, 0x7F}), 0},
      {"pair without right byte", B({0xFF, 0x61}), 0},
      {"length cut short", Cat({kAllLiteral, B({3, 0})}), 0},
      {"codes cut short", Cat({kAllLiteral, B({5, 0, 0, 0, 0x61})}), 5},
      {"negative length", Cat({kAllLiteral, B({0xFF, 0xFF, 0xFF, 0xFF})}), 0},
      {"more output than expanded", Cat({kAllLiteral, B({3, 0, 0, 0, 0x61, 0x62, 0x63})}), 2},
      {"less output than expanded", Cat({kAllLiteral, B({3, 0, 0, 0, 0x61, 0x62, 0x63})}), 4},
      {"nothing for a non-empty member", Bytes{}, 3},
      // 0x80 = (0x81, 'b') and 0x81 = (0x80, 'b'): the expansion never ends and fills the stack.
      {"pairs expanding to themselves",
       Cat({B({0xFF, 0x81, 0x62, 0x00, 0x80, 0x62, 0xFD}), B({1, 0, 0, 0, 0x80})}), 100000},
      {"expanded size beyond the limit", Cat({kAllLiteral, B({0, 0, 0, 0})}), 0x7FFFFFFF},
      {"negative expanded size", Cat({kAllLiteral, B({0, 0, 0, 0})}), -1},
  };
  // Each case must raise EQDAError with the damaged-archive message; a normal return is reported
  // by the case's name, and any other exception type escapes and fails the test.
  for (const Case& c : cases) {
    auto in = StreamOf(c.blocks);
    try {
      QDAExpand(*in, c.expanded);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const EQDAError& e) {
      EXPECT_EQ(e.Message, kQDADamaged) << c.what;
    }
  }
}

// ExpandedSize works from the tables and codes without writing output; a loop gives kEndless only
// when a block actually uses a looping code, and an unused loop still sizes normally.
TEST(QdaExpand, SizeComesFromThePairTablesBeforeAnyOutput) {
  const Bytes loop = B({0xFF, 0x81, 0x62, 0x00, 0x80, 0x62, 0xFD});  // 0x80 and 0x81 contain each other
  // 0x80 = 'a','b'; 0x81 = 0x80,0x80; 0x82 = 0x81,0x81: each doubles the one before.
  const Bytes doubling = B({0xFF, 0x61, 0x62, 0x01, 0x80, 0x80, 0x81, 0x81, 0xFC});
  struct Case {
    const char* what;
    Bytes blocks;
    bool ok;
    std::uint64_t size;
  } cases[] = {
      {"no blocks", Bytes{}, true, 0},
      {"literals", Cat({kAllLiteral, B({3, 0, 0, 0, 0x61, 0x62, 0x63})}), true, 3},
      {"a pair", Cat({kPairAB, B({2, 0, 0, 0, 0x80, 0x63})}), true, 3},
      {"nested pairs", Cat({doubling, B({2, 0, 0, 0, 0x82, 0x80})}), true, 10},
      {"two blocks", Cat({kPairAB, B({1, 0, 0, 0, 0x80}), kAllLiteral, B({1, 0, 0, 0, 0x80})}), true, 3},
      {"a loop in use", Cat({loop, B({2, 0, 0, 0, 0x61, 0x80})}), true, hako::qda::kEndless},
      {"a loop unused", Cat({loop, B({1, 0, 0, 0, 0x61})}), true, 1},
      {"codes cut short", Cat({kAllLiteral, B({3, 0, 0, 0, 0x61})}), false, 0},
      {"table cut short", B({0x05, 0x61}), false, 0},
  };
  for (const Case& c : cases) {
    // Starts from a value no case expects, so a success that leaves the size unwritten shows up as
    // a mismatch; after a failure the value is not checked.
    std::uint64_t size = 12345;
    EXPECT_EQ(hako::qda::ExpandedSize(c.blocks.data(), c.blocks.size(), &size), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(size, c.size) << c.what;
    }
  }
  // The doubling table through the real expander: 0x82 gives 8 bytes and 0x80 gives 2, matching
  // the size of 10 computed above.
  EXPECT_EQ(Expand(Cat({doubling, B({2, 0, 0, 0, 0x82, 0x80})}), 10), "ababababab");
}

// Deterministic bytes for a given seed: one linear congruential step per byte, keeping the top 16
// bits of the state.
Bytes Pattern(std::size_t size, unsigned seed, int alphabet) {
  Bytes out(size);
  std::uint32_t s = seed;
  for (std::size_t i = 0; i < size; ++i) {
    s = s * 214013u + 2531011u;
    // Runs of words from a small alphabet, so pairs repeat.
    const unsigned r = s >> 16;
    // Below 256 each byte is one of alphabet letters starting at 'a', so byte pairs recur and can
    // be replaced by codes; at 256 or more the low byte of r is kept as it is.
    out[i] = static_cast<std::uint8_t>(alphabet >= 256 ? r : 'a' + r % static_cast<unsigned>(alphabet));
  }
  return out;
}

// Each input must come back byte for byte after compression and expansion, and ExpandedSize must
// report its length; the inputs cover empty, one byte, a long zero run, a small alphabet,
// full-range bytes and every byte value once.
TEST(QdaWriter, CompressorRoundTrips) {
  std::vector<Bytes> inputs = {Bytes{}, B({7}), Bytes(20000, 0), Pattern(30000, 1, 8), Pattern(9000, 2, 256)};
  Bytes every;
  for (int i = 0; i < 256; ++i) every.push_back(static_cast<std::uint8_t>(i));
  inputs.push_back(every);
  for (const Bytes& in : inputs) {
    const Bytes packed = hako::standin::BytePairCompress(in);
    // Only the zero run is 20000 bytes long; it must pack to under 1000 bytes, a twentieth of its
    // size.
    if (in.size() == 20000) {
      EXPECT_LT(packed.size(), in.size() / 20);
    }
    std::vector<std::uint8_t> out(in.size());
    // The output buffer has exactly the input's length, so the expander gets no spare room.
    EXPECT_TRUE(hako::qda::ExpandBlocks(packed.data(), packed.size(), out.data(), out.size())) << in.size();
    EXPECT_EQ(out, in);
    std::uint64_t size = 0;
    EXPECT_TRUE(hako::qda::ExpandedSize(packed.data(), packed.size(), &size));
    EXPECT_EQ(size, in.size());
  }
}

// Extract reads a member from archive bytes held in memory; Error returns the EQDAError message,
// or "no error" when extraction succeeds.
class QdaArchiveTest : public hako::testing::CoreTest {
 protected:
  static std::unique_ptr<vcl::TMemoryStream> Extract(const Bytes& archive, const char* member) {
    auto s = StreamOf(archive);
    return QDAExtractStream(*s, member);
  }
  static std::string Error(const Bytes& archive, const char* member) {
    try {
      Extract(archive, member);
    } catch (const EQDAError& e) {
      return e.Message;
    }
    return "no error";
  }
};

// Every member, the empty one included, must come back identical and rewound to 0 from both the
// plain and the compressed encoding.
TEST_F(QdaArchiveTest, ExtractsPlainAndCompressedMembers) {
  const std::vector<QdaMember> members = {
      {"title.bmp", Pattern(5000, 3, 16)}, {"coin.wav", B({1, 2, 3})}, {"empty", {}}};
  for (bool compressed : {false, true}) {
    const Bytes archive = hako::standin::EncodeQda(members, compressed);
    for (const QdaMember& m : members) {
      auto out = Extract(archive, m.name.c_str());
      EXPECT_EQ(out->Position(), 0);
      EXPECT_EQ(Bytes(out->Memory(), out->Memory() + out->Size()), m.data) << m.name << compressed;
    }
  }
}

TEST_F(QdaArchiveTest, LooksNamesUpWithoutCaseByteAware) {
  // "Ａ" (82 60) and "ａ" (82 81) are one letter in two cases; "オ" (83 49) and "ナ" (83 69)
  // differ, though folding their trail bytes as ASCII would make them equal.
  const std::vector<QdaMember> members = {
      {"title.bmp", B({1})}, {"\x82\x60.bmp", B({2})}, {"\x83\x49.wav", B({3})}};
  const Bytes archive = hako::standin::EncodeQda(members, false);
  // An upper-case ASCII query finds the name stored in lower case.
  EXPECT_EQ(Extract(archive, "TITLE.BMP")->Memory()[0], 1);
  // The full-width upper-case letter finds the member stored under its full-width lower-case form.
  EXPECT_EQ(Extract(archive, "\x82\x81.BMP")->Memory()[0], 2);
  EXPECT_EQ(Extract(archive, "\x83\x49.WAV")->Memory()[0], 3);
  // Same lead byte, and trail bytes that differ only as ASCII case would: no match.
  EXPECT_EQ(Error(archive, "\x83\x69.wav"), kQDANotFound);
  // A prefix of a stored name does not match; the whole name must.
  EXPECT_EQ(Error(archive, "title.bm"), kQDANotFound);
}

TEST_F(QdaArchiveTest, FirstOfDuplicateNamesWins) {
  Bytes archive = hako::standin::EncodeQda({{"a.bmp", B({1})}, {"A.BMP", B({2})}}, false);
  EXPECT_EQ(Extract(archive, "a.bmp")->Memory()[0], 1);
  // The first entry with a data offset of 0 hides the second one.
  hako::standin::Set32(archive, 256, 0);
  EXPECT_EQ(Error(archive, "a.bmp"), kQDANotFound);
}

TEST_F(QdaArchiveTest, PlainMemberReadsItsExpandedSizeWhateverItsStoredSize) {
  Bytes archive = hako::standin::EncodeQda({{"m", B({1, 2, 3, 4})}}, false);
  // Entry fields start at 256: data offset at +0, stored size at +4, expanded size at +8; the
  // plain member's stored size is set far past the file and is not used.
  hako::standin::Set32(archive, 256 + 4, 999999);
  // The expanded size alone decides how many bytes are read, so only the first two come back.
  hako::standin::Set32(archive, 256 + 8, 2);
  auto out = Extract(archive, "m");
  EXPECT_EQ(Bytes(out->Memory(), out->Memory() + out->Size()), B({1, 2}));
}

TEST_F(QdaArchiveTest, DamagedArchivesRaiseTheArchiveError) {
  const Bytes plain = hako::standin::EncodeQda({{"m", B({1, 2, 3, 4})}}, false);
  const Bytes packed = hako::standin::EncodeQda({{"m", Pattern(3000, 4, 8)}}, true);
  // Takes the archive by value, so every case patches its own copy of plain or packed.
  auto with = [](Bytes b, std::size_t at, std::uint32_t v) {
    hako::standin::Set32(b, at, v);
    return b;
  };
  Bytes unterminated = plain;
  // Fills the entry's name field, from +12 up to +268, with 'm' so no zero byte ends the name.
  std::fill(unterminated.begin() + 256 + 12, unterminated.begin() + 256 + 268, 'm');
  Bytes badBlock = packed;
  badBlock[badBlock.size() - 1] ^= 0xFF;  // a code that breaks the expanded size
  badBlock[badBlock.size() - 2] = 0xFF;
  struct Case {
    const char* what;
    Bytes archive;
    const char* message;
  } cases[] = {
      {"no magic", with(plain, 4, 0x31414451), kQDANotArchive.c_str()},
      {"shorter than its header", Bytes(plain.begin(), plain.begin() + 100), kQDANotArchive.c_str()},
      {"no entries", with(plain, 8, 0), kQDANotFound.c_str()},
      {"negative count", with(plain, 8, 0xFFFFFFFF), kQDADamaged.c_str()},
      {"count past the file", with(plain, 8, 2), kQDADamaged.c_str()},
      {"huge count", with(plain, 8, 0x7FFFFFFF), kQDADamaged.c_str()},
      {"unterminated name", unterminated, kQDADamaged.c_str()},
      {"offset past the file", with(plain, 256, 0xFFFFFFF0), kQDADamaged.c_str()},
      {"plain size past the file", with(plain, 256 + 8, 5), kQDADamaged.c_str()},
      {"stored size past the file", with(packed, 256 + 4, 0x10000000), kQDADamaged.c_str()},
      {"expanded size past the limit", with(packed, 256 + 8, 0x7FFFFFFF), kQDADamaged.c_str()},
      {"expanded size too small", with(packed, 256 + 8, 100), kQDADamaged.c_str()},
      {"corrupted codes", badBlock, kQDADamaged.c_str()},
  };
  // Every case looks up "m", the only member; any other message, "no error" included, fails with
  // the case's name.
  for (const Case& c : cases) EXPECT_EQ(Error(c.archive, "m"), c.message) << c.what;
}

TEST_F(QdaArchiveTest, ExtractOpensTheArchiveRelativeToTheCurrentFolder) {
  ASSERT_TRUE(hako::standin::WriteQda(work_ + "/data/Graphic.qda", {{"bg001.bmp", B({9, 8})}}, true));
  // A relative path with backslashes and a different letter case from the file written under work_
  // still opens, and the member name's case differs too.
  auto out = QDAExtract("data\\graphic.qda", "BG001.bmp");
  EXPECT_EQ(Bytes(out->Memory(), out->Memory() + out->Size()), B({9, 8}));
  // A missing archive raises the file-open error, not EQDAError.
  EXPECT_THROW(QDAExtract("missing.qda", "bg001.bmp"), vcl::EFOpenError);
}

// An archive that is missing or damaged is named on stderr with the reason, once.
TEST_F(QdaArchiveTest, UnloadableArchivesAreNamedOnStderr) {
  {
    // Writes 300 bytes of 'x' with no archive magic, so the load fails with the not-an-archive
    // message rather than a missing-file error.
    std::FILE* f = std::fopen((work_ + "/broken.qda").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(300, 'x').c_str(), f);
    std::fclose(f);
  }
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(QDAExtract("absent.qda", "a.bmp"), vcl::EFOpenError);
  // The second failed load of the same absent archive adds no further line to stderr.
  EXPECT_THROW(QDAExtract("absent.qda", "a.bmp"), vcl::EFOpenError);
  EXPECT_THROW(QDAExtract("broken.qda", "a.bmp"), EQDAError);
  // The archive message, kept in Shift-JIS, is converted to UTF-8 for the terminal line.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "hako: cannot load absent.qda: no such file\n"
            "hako: cannot load broken.qda: " +
                hako::sjis::ToUtf8(kQDANotArchive) + "\n");
}

}  // namespace
