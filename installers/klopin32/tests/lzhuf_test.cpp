// LZHUF decoder: round trips through the stand-in encoder, hand-made streams for the ring and
// size rules, and streams that end early or fail.
#include "installers/klopin32/lzhuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "standin/lzhuf_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds `size` bytes by repeating one fixed sentence from its start, so the data has long exact
// repeats; Text(4095) and Text(4097) end on either side of the 4096-byte ring.
Bytes Text(std::size_t size) {
  static const std::string kText =
      "In the beginning the installer read its package, asked for the second disk and wrote every "
      "file into the folder the user chose.\r\n";
  Bytes out;
  while (out.size() < size) out.push_back(static_cast<std::uint8_t>(kText[out.size() % kText.size()]));
  return out;
}

// Fills `size` bytes from a linear congruential generator (multiply by 214013, add 2531011) and
// keeps bits 16..23 of each new state, so one seed always gives the same bytes.
Bytes Random(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  for (auto& b : out) {
    seed = seed * 214013u + 2531011u;
    b = static_cast<std::uint8_t>(seed >> 16);
  }
  return out;
}

// Runs a fresh decoder over an in-memory stream and copies the output even when decoding fails, so
// callers can check partial output; the result code is 0 on success and 2 on the failures these
// tests make.
int Decode(const Bytes& stream, Bytes& out, bool* truncated = nullptr) {
  klopin32::MemoryLzhufIo io(stream.data(), stream.size());
  klopin32::LzhufDecoder decoder;
  int result = decoder.LzhufDecode(io);
  out = io.Output;
  if (truncated) *truncated = io.Truncated;
  return result;
}

TEST(Lzhuf, RoundTripsDataOfManyKindsAndSizes) {
  Bytes allValues;
  // Seven is odd, so any 256 consecutive values of i*7 taken mod 256 hit every byte value once;
  // 3000 entries go through them about 11.7 times.
  for (int i = 0; i < 3000; ++i) allValues.push_back(static_cast<std::uint8_t>(i * 7));
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"all equal", Bytes(70000, 0x00)},
      {"spaces like the ring's start", Bytes(5000, ' ')},
      {"text 4095", Text(4095)},
      {"text 4097", Text(4097)},
      {"text 300k (tree rebuilt many times)", Text(300000)},
      {"random 1", Random(1, 7)},
      {"random 100k", Random(100000, 3)},
      {"every byte value", allValues},
  };
  for (const Case& c : cases) {
    Bytes stream = hako::standin::LzhufEncode(c.data);
    Bytes out;
    EXPECT_EQ(Decode(stream, out), 0) << c.name;
    EXPECT_EQ(out, c.data) << c.name;
  }
}

TEST(Lzhuf, DecoderStateIsClearedBetweenStreams) {
  klopin32::LzhufDecoder decoder;
  // One decoder decodes three streams in turn; any ring, tree or size state kept from the previous
  // stream would show up as wrong output here.
  for (const Bytes& data : {Text(50000), Random(20000, 9), Text(10)}) {
    Bytes stream = hako::standin::LzhufEncode(data);
    klopin32::MemoryLzhufIo io(stream.data(), stream.size());
    ASSERT_EQ(decoder.LzhufDecode(io), 0);
    EXPECT_EQ(io.Output, data);
  }
}

TEST(Lzhuf, StreamThatEndsEarlyIsAnErrorAndNeverOverrunsTheSize) {
  Bytes data = Text(20000);
  Bytes stream = hako::standin::LzhufEncode(data);
  // `cut` counts the bytes removed from the end: 1, 3, half the stream, or all but 5.
  for (std::size_t cut : {std::size_t{1}, std::size_t{3}, stream.size() / 2, stream.size() - 5}) {
    Bytes shortStream(stream.begin(), stream.end() - static_cast<std::ptrdiff_t>(cut));
    Bytes out;
    bool truncated = false;
    EXPECT_EQ(Decode(shortStream, out, &truncated), 2) << cut;
    EXPECT_TRUE(truncated) << cut;
    EXPECT_LT(out.size(), data.size()) << cut;
    // `out` is shorter than `data`, so this proves the output is an exact prefix of the original
    // and not other bytes.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin())) << cut;
  }
}

TEST(Lzhuf, SizeRules) {
  // Fewer than four size bytes: the size cannot be read.
  Bytes out;
  // Starts true, so the later check proves the decoder reported no truncation for an unreadable
  // size.
  bool truncated = true;
  EXPECT_EQ(Decode(Bytes{1, 0, 0}, out, &truncated), 2);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(truncated);
  // Size 0: nothing written, whatever follows.
  EXPECT_EQ(Decode(Bytes{0, 0, 0, 0, 0xFF, 0xFF}, out), 0);
  EXPECT_TRUE(out.empty());
  // A last match that runs past the size is cut at the size.
  hako::standin::LzhufStreamWriter w(5);
  w.PutLiteral('a');
  w.PutMatch(0, 10);
  ASSERT_EQ(Decode(w.Finish(), out), 0);
  EXPECT_EQ(out, Bytes(5, 'a'));
}

TEST(Lzhuf, MatchesCopyRingBytesNothingHasWritten) {
  // The ring starts with spaces in 0..4035; the writing position is 4036; 4036..4095 hold zeros.
  hako::standin::LzhufStreamWriter w(13);
  w.PutMatch(4036 - 100 - 1, 3);             // ring 100..102: spaces
  w.PutMatch((4039 - 4090 - 1) & 4095, 10);  // ring 4090..4095 then 0..3: 6 zeros, 4 spaces
  Bytes out;
  ASSERT_EQ(Decode(w.Finish(), out), 0);
  // The six zeros come from ring slots 4090..4095, which no output has reached at this point.
  Bytes expected = {' ', ' ', ' ', 0, 0, 0, 0, 0, 0, ' ', ' ', ' ', ' '};
  EXPECT_EQ(out, expected);
}

TEST(Lzhuf, MatchesOfEveryShortDistanceAndLengthCopyLikeTheRing) {
  // Overlapping and far matches of each length, also across the points where decoded output is
  // handed on in blocks, against a byte-by-byte ring.
  struct Put {
    unsigned distance;  // 0 for a literal
    unsigned value;     // literal byte or match length
  };
  std::vector<Put> puts;
  std::uint32_t seed = 11;
  // Appends `n` random literals from the same generator as Random, sharing `seed` across calls.
  auto literals = [&](int n) {
    for (int i = 0; i < n; ++i) {
      seed = seed * 214013u + 2531011u;
      puts.push_back({0, (seed >> 16) & 0xFF});
    }
  };
  // Opens with 64 literals so the short distances copy random bytes and not only the spaces the
  // ring starts with.
  literals(64);
  for (int round = 0; round < 40; ++round) {
    // Distance 4096 reads the slot about to be overwritten, so it copies the byte written a full
    // ring earlier.
    for (unsigned distance : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 15u, 16u, 17u, 31u, 64u, 1000u, 4096u}) {
      // Even rounds try every length from 3 to 60; odd rounds step by 19 and try only 3, 22, 41
      // and 60.
      for (unsigned length = 3; length <= 60; length += round % 2 == 0 ? 1 : 19)
        puts.push_back({distance, length});
      literals(3);
    }
  }
  // A model ring with the same start as the decoder's, as in the previous test: spaces up to 4036,
  // then zeros.
  std::uint8_t ring[4096];
  std::fill(ring, ring + 4036, ' ');
  std::fill(ring + 4036, ring + 4096, 0);
  unsigned r = 4036;
  Bytes expected;
  for (const Put& put : puts) {
    // Copies one byte at a time and writes each into the ring at once, so a match longer than its
    // distance repeats its own new bytes, as an overlapping copy must.
    for (unsigned k = 0; k < (put.distance == 0 ? 1 : put.value); ++k) {
      std::uint8_t byte =
          put.distance == 0 ? static_cast<std::uint8_t>(put.value) : ring[(r - put.distance) & 4095];
      expected.push_back(byte);
      ring[r] = byte;
      r = (r + 1) & 4095;
    }
  }
  // Guards that the generated output is above 131072 bytes, so the comparison covers a long run.
  ASSERT_GT(expected.size(), 4u * 32768u);
  hako::standin::LzhufStreamWriter w(static_cast<std::uint32_t>(expected.size()));
  for (const Put& put : puts) {
    if (put.distance == 0) {
      w.PutLiteral(static_cast<std::uint8_t>(put.value));
    } else {
      // The writer takes the distance minus one, matching the arguments used in the previous test.
      w.PutMatch(put.distance - 1, put.value);
    }
  }
  Bytes out;
  ASSERT_EQ(Decode(w.Finish(), out), 0);
  EXPECT_EQ(out, expected);
}

// A source that fails at a chosen byte, and an output that fails at a chosen byte.
class FailingIo : public klopin32::LzhufIo {
 public:
  FailingIo(Bytes stream, std::size_t failReadAt, std::size_t failWriteAt)
      : stream_(std::move(stream)), failReadAt_(failReadAt), failWriteAt_(failWriteAt) {}
  // Fails with -2 exactly at byte `failReadAt_`, without moving past it; past the end it returns
  // -1.
  int ReadPackedByte() override {
    if (pos_ == failReadAt_) return -2;
    return pos_ < stream_.size() ? stream_[pos_++] : -1;
  }
  // Fails once more than `failWriteAt_` bytes have gone out: with 100, bytes 1..100 succeed and
  // the 101st returns 2.
  int PutOutputByte(std::uint8_t) override { return ++written_ > failWriteAt_ ? 2 : 0; }
  int FlushOutput() override { return 0; }
  void ReportTruncatedStream() override { truncated_ = true; }
  bool truncated_ = false;

 private:
  Bytes stream_;
  std::size_t pos_ = 0;
  std::size_t failReadAt_;
  std::size_t failWriteAt_;
  std::size_t written_ = 0;
};

TEST(Lzhuf, CancelledReadsAndWritesEndTheStreamWithTwo) {
  Bytes stream = hako::standin::LzhufEncode(Text(5000));
  // Position 2 fails inside the four size bytes, 4 and 5 fail on the first packed bytes, and half
  // fails mid-stream; a failed read must not be reported as a truncated stream.
  for (std::size_t at : {std::size_t{2}, std::size_t{4}, std::size_t{5}, stream.size() / 2}) {
    FailingIo io(stream, at, SIZE_MAX);
    klopin32::LzhufDecoder decoder;
    EXPECT_EQ(decoder.LzhufDecode(io), 2) << at;
    EXPECT_FALSE(io.truncated_) << at;
  }
  // Reads never fail here; only the 101st output byte does.
  FailingIo io(stream, SIZE_MAX, 100);
  klopin32::LzhufDecoder decoder;
  EXPECT_EQ(decoder.LzhufDecode(io), 2);
}

// A source and sink that move one byte per call, through the base class's defaults.
class ByteAtATimeIo : public klopin32::LzhufIo {
 public:
  // Overrides only the one-byte read, so any bulk read goes through the base class's default. It
  // keeps a reference, so the stream must outlive it.
  explicit ByteAtATimeIo(const Bytes& stream) : stream_(stream) {}
  int ReadPackedByte() override { return pos_ < stream_.size() ? stream_[pos_++] : -1; }
  int PutOutputByte(std::uint8_t byte) override {
    Output.push_back(byte);
    return 0;
  }
  int FlushOutput() override { return 0; }
  void ReportTruncatedStream() override { Truncated = true; }
  Bytes Output;
  bool Truncated = false;

 private:
  const Bytes& stream_;
  std::size_t pos_ = 0;
};

// A source handing out a few bytes a call, 1 to 11 in turn.
class ChunkedIo : public klopin32::MemoryLzhufIo {
 public:
  using MemoryLzhufIo::MemoryLzhufIo;
  int ReadPackedBytes(std::uint8_t* buffer, int capacity) override {
    // Cycles 1, 2, …, 11, then back to 1, and never asks for more than the caller's capacity.
    next_ = next_ % 11 + 1;
    return MemoryLzhufIo::ReadPackedBytes(buffer, next_ < capacity ? next_ : capacity);
  }

 private:
  int next_ = 0;
};

TEST(Lzhuf, ByteAtATimeSourcesDecodeLikeBulkOnes) {
  // Whole, cut and damaged streams: same result, output and truncation either way, and from a
  // source giving a few bytes at a time.
  Bytes data = Text(200000);
  Bytes whole = hako::standin::LzhufEncode(data);
  Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
  Bytes damaged = whole;
  // XORs one byte every 997 from offset 40; all three sources must still agree on the result, the
  // output and the truncation flag, whatever that damaged output is.
  for (std::size_t at = 40; at < damaged.size(); at += 997) damaged[at] ^= 0x5A;
  for (const Bytes* stream : {&whole, &cut, &damaged}) {
    klopin32::MemoryLzhufIo bulk(stream->data(), stream->size());
    ByteAtATimeIo single(*stream);
    ChunkedIo chunked(stream->data(), stream->size());
    // One decoder serves all three sources, so this also relies on its state being reset between
    // streams.
    klopin32::LzhufDecoder decoder;
    int bulkResult = decoder.LzhufDecode(bulk);
    int singleResult = decoder.LzhufDecode(single);
    int chunkedResult = decoder.LzhufDecode(chunked);
    EXPECT_EQ(bulkResult, singleResult);
    EXPECT_EQ(bulk.Output, single.Output);
    EXPECT_EQ(bulk.Truncated, single.Truncated);
    EXPECT_EQ(bulkResult, chunkedResult);
    EXPECT_EQ(bulk.Output, chunked.Output);
    EXPECT_EQ(bulk.Truncated, chunked.Truncated);
  }
}

TEST(Lzhuf, OutputLimitFillsToTheLimitThenFails) {
  Bytes data = Text(50000);
  Bytes stream = hako::standin::LzhufEncode(data);
  // Every limit is below the 50000 output bytes, so each run fails with 2 after filling exactly
  // `limit` bytes; 0 fails on the first byte.
  for (std::size_t limit :
       {std::size_t{0}, std::size_t{1}, std::size_t{8191}, std::size_t{8192}, std::size_t{49999}}) {
    klopin32::MemoryLzhufIo io(stream.data(), stream.size(), limit);
    klopin32::LzhufDecoder decoder;
    EXPECT_EQ(decoder.LzhufDecode(io), 2) << limit;
    ASSERT_EQ(io.Output.size(), limit);
    EXPECT_TRUE(std::equal(io.Output.begin(), io.Output.end(), data.begin())) << limit;
  }
}

}  // namespace
