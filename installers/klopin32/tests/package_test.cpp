// klopin32 package files: directory parsing and validation, start-up failures, the chunk reader
// across disks with its prompts, and the buffered output.
#include "installers/klopin32/package.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "installers/klopin32/tests/package_entries.h"
#include "platform/core/env.h"
#include "platform/core/files.h"
#include "platform/core/msgbox.h"
#include "platform/core/tests/core_fixture.h"
#include "platform/core/tests/file_size_limit.h"
#include "standin/klopin_package.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Picks from a 12-character alphabet at (i*7+seed) mod 12; 7 and 12 share no factor, so every 12
// bytes use each character once, and the seed shifts where the cycle starts.
Bytes Text(std::size_t size, char seed) {
  Bytes out(size);
  for (std::size_t i = 0; i < size; ++i)
    out[i] = static_cast<std::uint8_t>("abcdefgh ij\n"[(i * 7 + seed) % 12]);
  return out;
}

using klotest::Entry;

// A prompt log and scripted answers.
class ScriptUi : public klopin32::PackageUi {
 public:
  struct Call {
    int message;
    std::string name;
    win::UINT buttons;
  };
  // Records the disk and drive, then runs `onDisk` before answering, so a test can put the disk in
  // place first; with no scripted answer it says OK.
  int AskForDisk(win::HWND, int disk, char drive) override {
    disks.push_back(disk);
    drives.push_back(drive);
    if (onDisk) onDisk(disk);
    return diskAnswers.empty() ? win::IDOK : Pop(diskAnswers);
  }
  int MessageWithFile(win::HWND, int message, const std::string& name, win::UINT buttons) override {
    calls.push_back({message, name, buttons});
    if (onMessage) onMessage(message);
    // With no scripted answer, any message is cancelled, so an unexpected error ends the entry
    // instead of retrying.
    return answers.empty() ? win::IDCANCEL : Pop(answers);
  }
  static int Pop(std::deque<int>& q) {
    int v = q.front();
    q.pop_front();
    return v;
  }
  std::vector<int> disks;
  std::vector<char> drives;
  std::vector<Call> calls;
  std::deque<int> diskAnswers;
  std::deque<int> answers;
  std::function<void(int)> onDisk;
  std::function<void(int)> onMessage;
};

// Output in memory: `failures` writes fail after writing `failedWrites` bytes each (with `failure`),
// and one write stops `shortBy` bytes short.
class MemoryOutput : public klopin32::OutputTarget {
 public:
  // The first `failures` calls append at most `failedWrites` bytes and return `failure`; after
  // that, one call larger than `shortBy` stores `shortBy` fewer bytes and returns Done. Example:
  // failedWrites 7000 and a 32000-byte write gives 7000 stored and *written 7000.
  klopin32::WriteResult Write(const std::uint8_t* data, std::uint32_t size, std::uint32_t* written) override {
    std::uint32_t n = size;
    klopin32::WriteResult result = klopin32::WriteResult::Done;
    if (failures > 0) {
      --failures;
      n = std::min(size, failedWrites);
      result = failure;
    } else if (shortBy > 0 && size > shortBy) {
      n = size - shortBy;
      shortBy = 0;
    }
    bytes.insert(bytes.end(), data, data + n);
    *written = n;
    return result;
  }
  Bytes bytes;
  int failures = 0;
  std::uint32_t failedWrites = 0;
  klopin32::WriteResult failure = klopin32::WriteResult::Failed;
  std::uint32_t shortBy = 0;
};

class PackageTest : public hako::testing::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    if (HasFatalFailure()) return;
    // The tests reach this folder through the installer path C:\INST, where the directory file and
    // the disk in the drive sit.
    inst_ = root_ + "/c/inst";
    fs::create_directories(inst_);
    // Every disk prompt and message of the package goes to the script; `ui_` is declared before
    // `package_`, so it lives as long.
    package_.Ui = &ui_;
  }

  // Writes the package: disk 1 in the installer's folder, other disks in folders of their own;
  // `damage` may change the files first.
  void Install(const hako::standin::KlopinPackageSpec& spec,
               const std::function<void(hako::standin::KlopinPackageFiles&)>& damage = nullptr) {
    spec_ = spec;
    files_ = hako::standin::BuildKlopinPackage(spec);
    // Runs before anything is written, so a test can damage the directory or data bytes that reach
    // the disk.
    if (damage) damage(files_);
    std::vector<std::string> folders = {inst_};
    // Disks 2 and 3 get folders of their own; only Insert puts their data where the installer
    // reads it.
    for (int d = 2; d <= 3; ++d) folders.push_back(temp_ + "/disk" + std::to_string(d));
    ASSERT_TRUE(hako::standin::WriteKlopinPackage(spec, files_, folders, "setup"));
  }
  // Puts disk d's data file into the drive (the installer's folder).
  void Insert(int disk) {
    // Overwrites and truncates the data file in the installer's folder, standing for a disk
    // change; at() throws if the package has no such disk.
    std::ofstream out(inst_ + "/app.dat", std::ios::binary | std::ios::trunc);
    const Bytes& b = files_.DataFiles.at(disk);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  int Decode(std::size_t entry, MemoryOutput& out) {
    package_.SelectEntry(entry);
    // The destination name given here is the one write-error messages show, such as
    // C:\dest\data.bin.
    package_.SetOutput(&out, "C:\\dest\\" + package_.Directory.Entries[entry].Name);
    return package_.DecodeEntry();
  }

  std::string inst_;
  hako::standin::KlopinPackageSpec spec_;
  hako::standin::KlopinPackageFiles files_;
  ScriptUi ui_;
  klopin32::Package package_;
};

TEST_F(PackageTest, ReadsHeaderEntriesAndChunkLists) {
  hako::standin::KlopinPackageSpec spec;
  spec.Title = "Test Title";
  spec.Entries = {
      Entry("readme.txt", Text(3000, 1)),
      Entry("sys\\shared.dll", Text(100, 2), 2),
      Entry("big.dat", Text(90000, 3), 0, {1, 2}),
      Entry("never.txt", Text(10, 4), 1),
  };
  // Only the shared entry gets a version, to check that both halves are read back.
  spec.Entries[1].VersionMS = 0x00010002;
  spec.Entries[1].VersionLS = 0x00030004;
  Install(spec);
  // The directory file's name is the installer's base name plus ".bin", in the case of the given
  // path, although the file on disk was written in lower case.
  ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0) << package_.FailureDetail;
  EXPECT_EQ(package_.SourceFolder, "C:\\INST\\");
  EXPECT_EQ(package_.DirectoryFileName, "SETUP.bin");
  const auto& dir = package_.Directory;
  EXPECT_EQ(dir.Header.Name, "app.exe");
  EXPECT_EQ(dir.Header.Title, "Test Title");
  EXPECT_FALSE(dir.Insv);
  ASSERT_EQ(dir.Entries.size(), 4u);
  // Flags 0, 2 and 1 give a plain, a shared and a never-installed entry.
  EXPECT_TRUE(dir.Entries[0].IsPlain());
  EXPECT_TRUE(dir.Entries[1].IsShared());
  EXPECT_EQ(dir.Entries[1].Name, "sys\\shared.dll");
  EXPECT_EQ(dir.Entries[1].VersionMS, 0x00010002u);
  EXPECT_EQ(dir.Entries[1].VersionLS, 0x00030004u);
  ASSERT_EQ(dir.Entries[2].Chunks.size(), 2u);
  EXPECT_EQ(dir.Entries[2].Chunks[0].Disk, 1);
  EXPECT_EQ(dir.Entries[2].Chunks[1].Disk, 2);
  EXPECT_EQ(dir.Entries[2].Chunks[1].Offset, 2u);  // right after disk 2's number
  EXPECT_TRUE(dir.Entries[3].NeverInstalled());
}

TEST_F(PackageTest, MagicSelectsTheModeAndRequiredSpaceCountsEveryEntry) {
  for (const auto& [magic, insv] :
       {std::pair{"INSV", true}, {"insv", true}, {"InSv", true}, {"ABCD", false}}) {
    hako::standin::KlopinPackageSpec spec;
    spec.Magic = magic;
    // Long chunk lists make the directory between 1024 and 2047 bytes: 1 Kb of its own.
    spec.Entries = {Entry("a.txt", klotest::Content(1000, 1), 0, std::vector<int>(50, 1)),
                    Entry("b.txt", klotest::Content(1000, 1), 1, std::vector<int>(50, 1))};
    spec.Entries[0].SizeKb = 10;
    spec.Entries[1].SizeKb = 20;
    auto files = hako::standin::BuildKlopinPackage(spec);
    // Only the bytes after the header count toward the directory's own size.
    std::size_t dirBytes = files.Directory.size() - klopin32::kPackageHeaderSize;
    ASSERT_GE(dirBytes, 1024u);
    ASSERT_LT(dirBytes, 2048u);
    klopin32::PackageDirectory dir;
    ASSERT_EQ(klopin32::ParsePackageDirectory(files.Directory.data(), files.Directory.size(), dir, nullptr),
              0);
    EXPECT_EQ(dir.Insv, insv) << magic;
    // The directory's 1024..2047 bytes count as 1 Kb, plus 10 and 20 for the entries, 31 in all;
    // the never-installed entry b is still counted.
    EXPECT_EQ(dir.RequiredKb, 1u + 10u + 20u);
  }
}

TEST_F(PackageTest, DamagedDirectoriesAreRefusedWithTheReadError) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("one.txt", Text(50, 1)), Entry("two.txt", Text(50, 2), 4)};
  const Bytes good = hako::standin::BuildKlopinPackage(spec).Directory;
  const std::size_t e0 = klopin32::kPackageHeaderSize;
  // Each entry starts with its own 16-bit little-endian size, so the second entry begins that many
  // bytes after the first.
  const std::size_t e0Size = good[e0] | (good[e0 + 1] << 8);
  const std::size_t e1 = e0 + e0Size;
  auto set16 = [](Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"shorter than the header", [](Bytes& b) { b.resize(345); }},
      {"header name not terminated", [](Bytes& b) { std::fill(b.begin() + 4, b.begin() + 264, 'x'); }},
      {"header name is a path", [](Bytes& b) { std::memcpy(b.data() + 4, "..\\x.exe", 9); }},
      {"header name is a device", [](Bytes& b) { std::memcpy(b.data() + 4, "NUL.exe", 8); }},
      {"header name empty", [](Bytes& b) { b[4] = 0; }},
      {"count larger than the entries", [&](Bytes& b) { set16(b, 344, 3); }},
      {"entry size 0", [&](Bytes& b) { set16(b, e0, 0); }},
      {"entry size past the directory", [&](Bytes& b) { set16(b, e1, 0xFFFF); }},
      {"entry size without the chunk list's end",
       [&](Bytes& b) { set16(b, e0, static_cast<unsigned>(e0Size - 10)); }},
      {"name not terminated inside the entry",
       [&](Bytes& b) { std::fill(b.begin() + e1 + 6, b.end(), 'n'); }},
      {"chunk list without an end", [&](Bytes& b) { std::fill(b.end() - 10, b.end(), 1); }},
      {"truncated in the last entry", [](Bytes& b) { b.resize(b.size() - 4); }},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    klopin32::PackageDirectory dir;
    std::string why;
    EXPECT_EQ(klopin32::ParsePackageDirectory(bad.data(), bad.size(), dir, &why), klopin32::MSG_READ_ERROR)
        << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
  klopin32::PackageDirectory dir;
  // The undamaged directory parses, so each failure above comes from its damage alone.
  EXPECT_EQ(klopin32::ParsePackageDirectory(good.data(), good.size(), dir, nullptr), 0);
}

TEST_F(PackageTest, EntriesAreReadAsFarAsTheCountSays) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("one.txt", Text(50, 1)), Entry("two.txt", Text(50, 2))};
  const Bytes good = hako::standin::BuildKlopinPackage(spec).Directory;
  struct Case {
    const char* name;
    std::function<void(Bytes&)> change;
    std::size_t entries;
  } cases[] = {
      {"as written", [](Bytes&) {}, 2},
      {"count smaller than the entries", [](Bytes& b) { b[344] = 1; }, 1},
      {"count 0", [](Bytes& b) { b[344] = 0; }, 0},
      {"bytes after the last entry", [](Bytes& b) { b.insert(b.end(), 37, 0xEE); }, 2},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.change(bytes);
    klopin32::PackageDirectory dir;
    std::string why;
    ASSERT_EQ(klopin32::ParsePackageDirectory(bytes.data(), bytes.size(), dir, &why), 0)
        << c.name << ": " << why;
    ASSERT_EQ(dir.Entries.size(), c.entries) << c.name;
    for (std::size_t e = 0; e < c.entries; ++e)
      EXPECT_EQ(dir.Entries[e].Name, spec.Entries[e].Name) << c.name;
  }

  // Such a package installs: its counted entries decode.
  Install(spec, [](hako::standin::KlopinPackageFiles& f) {
    // Two stray bytes follow the last entry and the count drops to 1; the package must still read
    // and install.
    f.Directory.push_back(0);
    f.Directory.push_back(0);
    f.Directory[344] = 1;
  });
  ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0) << package_.FailureDetail;
  ASSERT_EQ(package_.Directory.Entries.size(), 1u);
  package_.BeginInstall();
  MemoryOutput out;
  ASSERT_EQ(Decode(0, out), 0);
  EXPECT_EQ(out.bytes, spec.Entries[0].Content);
  package_.CloseDataFile();
}

TEST_F(PackageTest, StartUpFailuresGiveTheirMessageNumbers) {
  // A bare file name with no folder gives the general error.
  EXPECT_EQ(package_.ReadPackageDirectory("SETUP.EXE"), klopin32::MSG_ERROR);
  // With no directory file the message names the full path it looked for.
  EXPECT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), klopin32::MSG_NOT_FOUND);
  EXPECT_NE(package_.FailureText.find("C:\\INST\\SETUP.bin"), std::string::npos);
  // Written in lower case and still found under SETUP.bin, but too short to hold a header.
  std::ofstream(inst_ + "/setup.bin") << "short";
  EXPECT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), klopin32::MSG_READ_ERROR);
  EXPECT_NE(package_.FailureText.find("SETUP.bin"), std::string::npos);
}

TEST_F(PackageTest, EntriesAcrossDisksPromptForTheDiskAndCheckItsNumber) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("first.txt", Text(70000, 1)), Entry("split.bin", Text(120000, 2), 0, {1, 2, 2})};
  Install(spec);
  // The lower-case installer path carries over into the data file's path.
  ASSERT_EQ(package_.ReadPackageDirectory("c:\\inst\\setup.exe"), 0);
  package_.BeginInstall();
  EXPECT_EQ(package_.DataFilePath, "c:\\inst\\app.dat");

  MemoryOutput first;
  ASSERT_EQ(Decode(0, first), 0);
  EXPECT_EQ(first.bytes, spec.Entries[0].Content);
  // The first entry lies wholly on disk 1, which is already in the drive, so there is no prompt.
  EXPECT_TRUE(ui_.disks.empty());

  // The first answer leaves disk 1 in the drive: its number does not match and the prompt repeats.
  int prompts = 0;
  ui_.onDisk = [&](int disk) {
    // The first prompt leaves disk 1 in place; only the second puts disk 2 in.
    if (++prompts == 2) Insert(disk);
  };
  MemoryOutput split;
  ASSERT_EQ(Decode(1, split), 0);
  EXPECT_EQ(split.bytes, spec.Entries[1].Content);
  // Two prompts, both for the switch to disk 2; its second chunk, on the same disk, asks for
  // nothing.
  EXPECT_EQ(ui_.disks, (std::vector<int>{2, 2}));
  // The drive letter comes from the installer's path and is upper case here.
  EXPECT_EQ(ui_.drives, (std::vector<char>{'C', 'C'}));
  EXPECT_TRUE(ui_.calls.empty());
  package_.CloseDataFile();
}

TEST_F(PackageTest, CancelsAndReadFailuresEndTheEntryWithTwo) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("a.txt", Text(5000, 1), 0, {2}), Entry("empty.txt", Text(10, 1), 0, {}),
                  Entry("cut.txt", Text(40000, 3))};
  Install(spec);
  ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0);
  package_.BeginInstall();
  MemoryOutput out;

  // Cancel at the disk prompt.
  ui_.diskAnswers = {win::IDCANCEL};
  // Entry 0 lives only on disk 2, so decoding starts with a prompt, and cancelling it ends the
  // entry.
  EXPECT_EQ(Decode(0, out), 2);
  EXPECT_EQ(package_.StopReason, "");  // the user's choice, no failure

  // A chunk list that is empty: the size cannot be read.
  EXPECT_EQ(Decode(1, out), 2);
  EXPECT_EQ(package_.StopReason, "C:\\INST\\app.dat is damaged: the data of empty.txt ends early");
  package_.StopReason.clear();

  // A missing data file: message 35 naming it; Retry after the file is back succeeds.
  package_.BeginInstall();
  // Moves the data file away so the next read fails; the message hook moves it back before Retry.
  fs::rename(inst_ + "/app.dat", temp_ + "/app.dat");
  ui_.answers = {win::IDRETRY};
  ui_.onMessage = [&](int) { fs::rename(temp_ + "/app.dat", inst_ + "/app.dat"); };
  MemoryOutput cut;
  package_.SelectEntry(2);
  package_.SetOutput(&cut, "cut.txt");
  // Read the first byte only, then shorten the file under the reader: the chunk is shorter than its size.
  ASSERT_GE(package_.ReadPackedByte(), 0);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].message, klopin32::MSG_READ_ERROR);
  EXPECT_EQ(ui_.calls[0].name, "C:\\INST\\app.dat");
  EXPECT_EQ(ui_.calls[0].buttons, static_cast<win::UINT>(win::MB_RETRYCANCEL));
  ui_.onMessage = nullptr;
  // Cuts the data file to 33002 bytes, the 2-byte disk number plus 33000, so cut.txt's packed data
  // ends before its size.
  fs::resize_file(inst_ + "/app.dat", 2 + 33000);
  EXPECT_EQ(package_.DecodeEntry(), 2);
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].name, "cut.txt");
  // A damaged chunk gets only OK and names the output file, not the data file.
  EXPECT_EQ(ui_.calls[1].buttons, static_cast<win::UINT>(win::MB_OK));
  EXPECT_EQ(package_.StopReason, "C:\\INST\\app.dat is damaged: the data of cut.txt ends before its size");
  package_.CloseDataFile();
}

TEST_F(PackageTest, AChunkPastTheEndOfItsDataFileIsAReadError) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("first.txt", klotest::Content(3000, 1)),
                  Entry("second.txt", klotest::Content(3000, 1), 0, {1, 1})};
  using Files = hako::standin::KlopinPackageFiles;
  // The offset field of the entry's chunk reference k in the directory file.
  auto offsetField = [](const klopin32::PackageEntry& e, std::size_t k) {
    // Skips the header and the entry's fixed fields and name to chunk reference k; each reference
    // is 10 bytes, with the 4-byte offset 2 bytes into it.
    return klopin32::kPackageHeaderSize + e.Offset + 8 + e.Name.size() + 10 * k + 2;
  };
  auto setOffset = [&](Files& f, const klopin32::PackageEntry& e, std::size_t k, std::uint32_t v) {
    // Stores the offset little-endian, one byte at a time.
    for (int i = 0; i < 4; ++i) f.Directory[offsetField(e, k) + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  struct Case {
    const char* name;
    std::function<void(Files&, const klopin32::PackageEntry&)> damage;
  } cases[] = {
      {"first chunk at 0xFFFFFFF0", [&](Files& f, const auto& e) { setOffset(f, e, 0, 0xFFFFFFF0u); }},
      {"later chunk at 0xFFFFFFF0", [&](Files& f, const auto& e) { setOffset(f, e, 1, 0xFFFFFFF0u); }},
      {"data file cut before the entry",
       [](Files& f, const auto& e) { f.DataFiles[1].resize(e.Chunks[0].Offset); }},
      {"data file cut before the later chunk",
       [](Files& f, const auto& e) { f.DataFiles[1].resize(e.Chunks[1].Offset); }},
      {"data file cut inside the chunk",
       [](Files& f, const auto& e) { f.DataFiles[1].resize(e.Chunks[0].Offset + 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.calls.clear();
    // Parses the undamaged directory first to find where the second entry's chunks lie, then
    // damages the files.
    Install(spec, [&](Files& f) {
      klopin32::PackageDirectory dir;
      ASSERT_EQ(klopin32::ParsePackageDirectory(f.Directory.data(), f.Directory.size(), dir, nullptr), 0);
      c.damage(f, dir.Entries[1]);
    });
    ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0);
    package_.BeginInstall();
    MemoryOutput first, second;
    EXPECT_EQ(Decode(0, first), 0);
    EXPECT_EQ(first.bytes, spec.Entries[0].Content);
    // A chunk beyond its data file ends the entry with 2 after one OK-only read error naming the
    // entry, with no retry offered.
    EXPECT_EQ(Decode(1, second), 2);
    ASSERT_EQ(ui_.calls.size(), 1u);
    EXPECT_EQ(ui_.calls[0].message, klopin32::MSG_READ_ERROR);
    EXPECT_EQ(ui_.calls[0].name, "second.txt");
    EXPECT_EQ(ui_.calls[0].buttons, static_cast<win::UINT>(win::MB_OK));
    package_.CloseDataFile();
  }
}

TEST_F(PackageTest, OutputRetriesWriteErrorsAndWritesOnlyTheRestAfterAShortWrite) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("data.bin", Text(100000, 5))};
  Install(spec);
  ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0);
  package_.BeginInstall();

  MemoryOutput out;
  // One failed write that stores nothing: Retry writes the whole buffer again.
  out.failures = 1;
  out.shortBy = 0;
  ui_.answers = {win::IDRETRY};
  ASSERT_EQ(Decode(0, out), 0);
  EXPECT_EQ(out.bytes, spec.Entries[0].Content);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].message, klopin32::MSG_WRITE_ERROR);
  EXPECT_EQ(ui_.calls[0].name, "C:\\dest\\data.bin");

  MemoryOutput full;
  // A short write counts as a full disk, not as a write error.
  full.shortBy = 1000;
  ui_.calls.clear();
  ui_.answers = {win::IDRETRY};
  ASSERT_EQ(Decode(0, full), 0);
  EXPECT_EQ(full.bytes, spec.Entries[0].Content);
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].message, klopin32::MSG_DISK_FULL);

  // Writes that fail after writing part of the buffer: that part is not written again.
  for (auto failure : {klopin32::WriteResult::Failed, klopin32::WriteResult::DiskFull}) {
    MemoryOutput partial;
    // Two failed writes of 7000 bytes each; since the output still equals the content, each retry
    // resumes after the bytes already written.
    partial.failures = 2;
    partial.failedWrites = 7000;
    partial.failure = failure;
    ui_.calls.clear();
    ui_.answers = {win::IDRETRY, win::IDRETRY};
    ASSERT_EQ(Decode(0, partial), 0);
    EXPECT_EQ(partial.bytes, spec.Entries[0].Content);
    ASSERT_EQ(ui_.calls.size(), 2u);
    int message =
        failure == klopin32::WriteResult::Failed ? klopin32::MSG_WRITE_ERROR : klopin32::MSG_DISK_FULL;
    EXPECT_EQ(ui_.calls[0].message, message);
    EXPECT_EQ(ui_.calls[1].message, message);
  }

  MemoryOutput cancelled;
  // Cancel at the first failure ends the entry with 2, leaving four failures unused.
  cancelled.failures = 5;
  ui_.answers = {win::IDCANCEL};
  EXPECT_EQ(Decode(0, cancelled), 2);
  package_.CloseDataFile();
}

TEST_F(PackageTest, AFullDriveShowsDiskFullAndRetryAfterSpaceIsFreedWritesTheExactFile) {
  hako::standin::KlopinPackageSpec spec;
  spec.Entries = {Entry("data.bin", Text(100000, 5))};
  Install(spec);
  ASSERT_EQ(package_.ReadPackageDirectory("C:\\INST\\SETUP.EXE"), 0);
  package_.BeginInstall();
  // The drive fills in the middle of the second 32000-byte flush.
  bool ran = hako::testing::RunWithFileSizeLimit(50000, [&] {
    win::HANDLE file =
        win::CreateFile("C:\\INST\\out.bin", win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, win::INVALID_HANDLE_VALUE);
    klopin32::HandleOutput out(file);
    ui_.answers = {win::IDRETRY};
    // Lifting the limit while the message is shown lets Retry write the rest.
    ui_.onMessage = [](int) { hako::testing::LiftFileSizeLimit(); };
    package_.SelectEntry(0);
    package_.SetOutput(&out, "C:\\APP\\data.bin");
    EXPECT_EQ(package_.DecodeEntry(), 0);
    win::CloseHandle(file);
    package_.CloseDataFile();
    ASSERT_EQ(ui_.calls.size(), 1u);
    EXPECT_EQ(ui_.calls[0].message, klopin32::MSG_DISK_FULL);
    EXPECT_EQ(ui_.calls[0].name, "C:\\APP\\data.bin");
    EXPECT_EQ(ui_.calls[0].buttons, static_cast<win::UINT>(win::MB_RETRYCANCEL));
  });
  // `ran` shows the limited run took place, so the checks inside it count.
  EXPECT_TRUE(ran);
  std::ifstream in(inst_ + "/out.bin", std::ios::binary);
  Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file on disk has the exact size and bytes, so the part written before the failure was
  // neither lost nor written twice.
  EXPECT_EQ(written.size(), spec.Entries[0].Content.size());
  EXPECT_TRUE(written == spec.Entries[0].Content);
}

}  // namespace
