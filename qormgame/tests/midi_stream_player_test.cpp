// The MIDI stream player: .mds files widened or copied into stream buffers, damaged files refused
// as a whole, and a looping tune that is played again from its first buffer on virtual time.
#include "qormgame/midi_stream_player.h"

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/core/clock.h"
#include "platform/mm/sequencer.h"
#include "platform/testing/read_file.h"
#include "qormgame/tests/qormgame_fixture.h"
#include "standin/bytes.h"
#include "standin/mds_writer.h"
#include "standin/qormgame_tree.h"

namespace qormgame_test {
namespace {

using hako::standin::MdsEvent;
using hako::standin::MdsOptions;
using hako::standin::MdsShort;

class MidiStreamPlayerTest : public QormTest {
 protected:
  void TearDown() override {
    hako::midi::UnloadSynthForTests();
    QormTest::TearDown();
  }
  static void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(hako::standin::WriteBytes(name, bytes));
  }
};

// Four notes of 48 ticks, two a buffer: 96 ticks (500 ms at the default tempo) a buffer.
std::vector<MdsEvent> FourNotes() {
  std::vector<MdsEvent> e;
  for (std::uint32_t i = 0; i < 4; ++i) {
    e.push_back({48 * i, MdsShort(0x90, 60 + int(i), 100)});
    e.push_back({48 * i + 40, MdsShort(0x80, 60 + int(i), 0)});
  }
  return e;
}

std::vector<std::uint8_t> FourNotesFile(bool streamIds) {
  MdsOptions o;
  o.eventsPerBuffer = 4;
  o.withStreamIds = streamIds;
  o.endTick = 192;
  return hako::standin::MakeMds(FourNotes(), o);
}

TEST_F(MidiStreamPlayerTest, TwoWordEventsAreWidenedAndThreeWordEventsCopied) {
  for (bool streamIds : {false, true}) {
    Write("tune.mds", FourNotesFile(streamIds));
    CMidiStreamPlayer player("tune.mds");
    ASSERT_EQ(player.IsLoaded(), 1) << streamIds;
    ASSERT_EQ(player.BufferCount(), 3u);  // 4 + 4 events and the closing no-op
    const mm::MIDIHDR* h = player.Header(0);
    EXPECT_EQ(h->dwBytesRecorded, 4u * 12);
    EXPECT_EQ(h->dwBufferLength, 4u * 12);
    EXPECT_EQ(h->dwFlags, 0u);
    mm::DWORD words[12];
    std::memcpy(words, h->lpData, sizeof(words));
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);  // stream id
    EXPECT_EQ(words[2], MdsShort(0x90, 60, 100));
    EXPECT_EQ(words[3], 40u);
    EXPECT_EQ(words[5], MdsShort(0x80, 60, 0));
    EXPECT_EQ(player.Header(2)->dwBytesRecorded, 12u);
  }
  // A long event keeps its parameters, padded to whole words.
  std::vector<std::uint8_t> image = hako::standin::MakeMds({{0, 0x80000005u}}, {});
  // Insert 8 parameter bytes after the event word and fix the sizes.
  const std::size_t eventEnd = image.size();
  image.insert(image.end(), {1, 2, 3, 4, 5, 0, 0, 0});
  hako::standin::Set32(image, eventEnd - 8 - 4, 16);  // buffer byte count
  hako::standin::Set32(image, 24, 12 + 8);            // largest buffer
  hako::standin::Set32(image, 36, 4 + 8 + 16);        // data chunk size
  hako::standin::Set32(image, 4, static_cast<std::uint32_t>(image.size() - 8));
  Write("long.mds", image);
  CMidiStreamPlayer player("long.mds");
  ASSERT_EQ(player.IsLoaded(), 1);
  EXPECT_EQ(player.Header(0)->dwBytesRecorded, 20u);
  EXPECT_EQ(std::memcmp(player.Header(0)->lpData + 12, "\x01\x02\x03\x04\x05\0\0\0", 8), 0);
}

TEST_F(MidiStreamPlayerTest, DamagedFilesAreRefusedWhole) {
  const std::vector<std::uint8_t> good = FourNotesFile(false);
  // Offsets in the good file: fmt data at 20, data chunk size at 36, buffer count at 40, the first
  // buffer's header at 44 (byte count at 48), its events from 52.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  auto set = [](std::size_t at, std::uint32_t v) {
    return [at, v](std::vector<std::uint8_t>& b) { hako::standin::Set32(b, at, v); };
  };
  const Case cases[] = {
      {"not a MIDS form", [](auto& b) { std::memcpy(b.data() + 8, "WAVE", 4); }},
      {"no fmt chunk", [](auto& b) { std::memcpy(b.data() + 12, "fmX ", 4); }},
      {"short fmt chunk", set(16, 8)},
      {"no data chunk", [](auto& b) { std::memcpy(b.data() + 32, "dat_", 4); }},
      {"time format 0", set(20, 0)},
      {"time format of frames (SMPTE)", set(20, 0xE728)},
      {"time format all ones", set(20, 0xFFFFFFFF)},
      {"largest buffer 0", set(24, 0)},
      {"largest buffer not whole words", set(24, 46)},
      {"largest buffer absurd", set(24, 0x40000000)},
      {"no buffers", set(40, 0)},
      {"no buffer with events",
       [](auto& b) {
         hako::standin::Set32(b, 40, 1);
         hako::standin::Set32(b, 48, 0);
       }},
      {"more buffers than the chunk holds", set(40, 1000)},
      {"buffer count beyond memory", set(40, 0xFFFFFFFF)},
      {"events past the chunk", set(48, 4000)},
      {"events not whole words", set(48, 30)},
      {"events wider than the largest buffer", set(24, 36)},
      {"a long event past its buffer", set(56, 0x80000100)},
      {"truncated file", [](auto& b) { b.resize(b.size() - 20); }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = good;
    c.damage(bad);
    Write("bad.mds", bad);
    CMidiStreamPlayer player("bad.mds");
    EXPECT_EQ(player.IsLoaded(), 0) << c.what;
    EXPECT_EQ(player.Play(1), 0) << c.what;
  }
  CMidiStreamPlayer missing("missing.mds");
  EXPECT_EQ(missing.IsLoaded(), 0);
  EXPECT_EQ(missing.Stop(), 0);
  // A good file after a bad one loads.
  Write("good.mds", good);
  CMidiStreamPlayer player;
  EXPECT_EQ(player.LoadFile("bad.mds"), 0);
  EXPECT_EQ(player.LoadFile("good.mds"), 1);
}

// A file of `count` buffers of `eventsEach` two-word note-offs each (only every `nth` of them, the
// others empty), its "fmt " naming `largestBuffer`.
std::vector<std::uint8_t> ManyBuffers(std::uint32_t count, std::uint32_t eventsEach,
                                      std::uint32_t largestBuffer, std::uint32_t nth = 1) {
  using namespace hako::standin;
  Bytes data;
  Put32(data, count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t events = k % nth == 0 ? eventsEach : 0;
    Put32(data, k);
    Put32(data, 8 * events);
    for (std::uint32_t e = 0; e < events; ++e) {
      Put32(data, 1);
      Put32(data, MdsShort(0x80, 60, 0));
    }
  }
  Bytes file;
  PutId(file, "RIFF");
  Put32(file, 0);
  PutId(file, "MIDS");
  PutId(file, "fmt ");
  Put32(file, 12);
  Put32(file, 96);
  Put32(file, largestBuffer);
  Put32(file, MDS_NOSTREAMID);
  PutId(file, "data");
  Put32(file, static_cast<std::uint32_t>(data.size()));
  file.insert(file.end(), data.begin(), data.end());
  Set32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
  return file;
}

TEST_F(MidiStreamPlayerTest, ATuneCostsWhatItsEventsTakeAndDamagedSizesAreNotBelieved) {
  // A small tune whose "data" chunk claims almost 4 GB is refused before anything is allocated.
  MdsOptions o;
  o.eventsPerBuffer = 16;
  std::vector<MdsEvent> notes;
  for (std::uint32_t i = 0; i < 256; ++i) notes.push_back({12 * i, MdsShort(0x90, 40 + int(i % 40), 90)});
  std::vector<std::uint8_t> claims = hako::standin::MakeMds(notes, o);
  ASSERT_GT(claims.size(), 2000u);
  hako::standin::Set32(claims, 36, 0xFFFFFFF0u);
  Write("claims.mds", claims);
  CMidiStreamPlayer refused("claims.mds");
  EXPECT_EQ(refused.IsLoaded(), 0);
  EXPECT_EQ(refused.LoadBytes(), 0u);
  EXPECT_EQ(refused.Play(1), 0);

  // 2,000 empty buffers (16 KB) under a 1 MB largest buffer: nothing to play, refused.
  Write("empty.mds", ManyBuffers(2000, 0, 1u << 20));
  CMidiStreamPlayer empty("empty.mds");
  EXPECT_EQ(empty.IsLoaded(), 0);
  EXPECT_LT(empty.LoadBytes(), 2000u * 200);

  // 34,000 empty buffers (280 KB) around three with events: only those three are kept and queued.
  Write("sparse.mds", ManyBuffers(34003, 2, 1u << 20, 17001));
  CMidiStreamPlayer sparse("sparse.mds");
  ASSERT_EQ(sparse.IsLoaded(), 1);
  EXPECT_EQ(sparse.BufferCount(), 3u);
  EXPECT_LT(sparse.LoadBytes(), 300000u + 3 * 200);  // the chunk's copy and three buffers
  EXPECT_EQ(sparse.Header(2)->dwBytesRecorded, 2u * 12);
  EXPECT_EQ(sparse.Play(1), 1);
  EXPECT_EQ(sparse.Stop(), 1);

  // Buffers of three events are widened into rooms of 36 bytes, whatever the largest buffer says.
  Write("small.mds", ManyBuffers(500, 3, 1u << 20));
  CMidiStreamPlayer small("small.mds");
  ASSERT_EQ(small.IsLoaded(), 1);
  EXPECT_LT(small.LoadBytes(), 500u * 300);
  for (std::uint32_t k : {0u, 499u}) {
    EXPECT_EQ(small.Header(k)->dwBufferLength, 36u);
    EXPECT_EQ(small.Header(k)->dwBytesRecorded, 36u);
    mm::DWORD words[9];
    std::memcpy(words, small.Header(k)->lpData, sizeof(words));
    EXPECT_EQ(words[8], MdsShort(0x80, 60, 0));
  }

  // A file of 1 MB of empty buffers would ask for megabytes of headers: refused.
  Write("headers.mds", ManyBuffers(130000, 0, 12));
  CMidiStreamPlayer headers("headers.mds");
  EXPECT_EQ(headers.IsLoaded(), 0);
  EXPECT_LT(headers.LoadBytes(), 2u << 20);
}

// A refused tune is named on stderr once, with why where the reason is known; so is every tune of
// the game's stand-in tree when deleted, cut to a few bytes or cut in half.
TEST_F(MidiStreamPlayerTest, RefusedTunesAreNamedWithTheReason) {
  const std::vector<std::uint8_t> good = FourNotesFile(false);
  auto with = [&good](std::size_t at, std::uint32_t v) {
    std::vector<std::uint8_t> b = good;
    hako::standin::Set32(b, at, v);
    return b;
  };
  const struct {
    const char* file;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"smpte.mds", with(20, 0xE728), "a time format other than ticks per quarter note"},
      {"ones.mds", with(20, 0xFFFFFFFF), "a time format other than ticks per quarter note"},
      {"silent.mds", ManyBuffers(40, 0, 4096), "no buffer holds an event"},
      {"cut.mds", std::vector<std::uint8_t>(good.begin(), good.begin() + 50), "a damaged MIDI stream file"},
  };
  for (const auto& c : cases) {
    Write(c.file, c.bytes);
    ::testing::internal::CaptureStderr();
    CMidiStreamPlayer first(c.file), second(c.file);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "hako: cannot load " + std::string(c.file) + ": " + c.reason + "\n");
  }

  ASSERT_TRUE(hako::standin::WriteQormgameTree("tree"));
  int tunes = 0;
  for (const auto& entry : std::filesystem::directory_iterator("tree")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".mds") continue;
    ++tunes;
    const std::string bytes = hako::testing::ReadFile(entry.path().string());
    CMidiStreamPlayer whole(("tree\\" + name).c_str());
    EXPECT_EQ(whole.IsLoaded(), 1) << name;
    for (std::size_t keep : {std::size_t{9}, bytes.size() / 2}) {
      const std::string cut = "cut" + std::to_string(keep) + "_" + name;
      Write(cut.c_str(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
      ::testing::internal::CaptureStderr();
      CMidiStreamPlayer player(cut.c_str());
      EXPECT_EQ(player.IsLoaded(), 0) << cut;
      EXPECT_NE(::testing::internal::GetCapturedStderr().find("hako: cannot load " + cut + ": "),
                std::string::npos)
          << cut;
    }
    ::testing::internal::CaptureStderr();
    CMidiStreamPlayer gone(("gone\\" + name).c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "hako: cannot load gone\\" + name + ": no such file\n");
  }
  EXPECT_EQ(tunes, 10);
}

TEST_F(MidiStreamPlayerTest, ALoopingTuneStartsAgainFromItsFirstBufferOnTheMainThread) {
  Write("tune.mds", FourNotesFile(false));
  auto* player = new CMidiStreamPlayer("tune.mds");
  EXPECT_EQ(player->Stop(), 0);  // not playing: nothing changes
  const std::uint32_t start = hako::clock::Peek();
  ASSERT_EQ(player->Play(1), 1);
  EXPECT_EQ(player->Play(1), 0);  // already playing
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 1);
  // A frame loop of 25 ms: the restart waits for the main thread's poll.
  std::vector<std::uint32_t> restarts;
  std::uint32_t lastDone = 0;
  while (hako::clock::Peek() - start < 3200) {
    hako::clock::Advance(25);
    const std::uint32_t before = player->DoneCount();
    CMidiStreamPlayer::PollRestarts();
    if (before == player->BufferCount() && player->DoneCount() == 0)
      restarts.push_back(hako::clock::Peek() - start);
    EXPECT_LE(player->DoneCount(), player->BufferCount());
    lastDone = player->DoneCount();
  }
  (void)lastDone;
  // The tune lasts 1000 ms (plus the polls' frame): it starts again about once a second.
  ASSERT_GE(restarts.size(), 2u);
  EXPECT_GE(restarts[0], 1000u);
  EXPECT_LE(restarts[0], 1060u);
  EXPECT_GE(restarts[1] - restarts[0], 1000u);
  EXPECT_LE(restarts[1] - restarts[0], 1060u);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 1);
  // Deleting a playing player stops and closes its stream before its buffers go.
  delete player;
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);

  // Without looping the tune ends and stays ended.
  CMidiStreamPlayer once("tune.mds");
  ASSERT_EQ(once.Play(0), 1);
  for (int i = 0; i < 100; ++i) {
    hako::clock::Advance(25);
    CMidiStreamPlayer::PollRestarts();
  }
  EXPECT_EQ(once.DoneCount(), once.BufferCount());
  EXPECT_EQ(once.Stop(), 1);
  EXPECT_EQ(once.Stop(), 0);
  EXPECT_EQ(hako::midi::OpenStreamsForTests(), 0);
}

}  // namespace
}  // namespace qormgame_test
