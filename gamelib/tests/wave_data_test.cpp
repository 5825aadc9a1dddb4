// Wave data: loading from resources and files, parsing through memory files, damaged images.
#include "gamelib/wave_data.h"

#include <cstring>

#include "gamelib/tests/sound_fixture.h"
#include "platform/core/resources.h"

namespace {

class WaveDataTest : public SoundFixture {
 protected:
  void TearDown() override {
    hako::resources::ResetForTests();
    SoundFixture::TearDown();
  }
};

std::vector<std::uint8_t> Image(const std::vector<std::uint8_t>& fmtBody, std::uint32_t dataClaim,
                                std::size_t dataBytes) {
  std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  u32(static_cast<std::uint32_t>(fmtBody.size()));
  b.insert(b.end(), fmtBody.begin(), fmtBody.end());
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(dataClaim);
  for (std::size_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<std::uint8_t>(i));
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return b;
}

const std::vector<std::uint8_t> kFmt16 = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0};

TEST_F(WaveDataTest, FormatSizeAndDataOfAFile) {
  Write("a.wav", Image(kFmt16, 4000, 4000));
  CWaveData wave;
  ASSERT_EQ(wave.LoadFile("a.wav"), 1);
  ds::WAVEFORMATEX f;
  f.cbSize = 77;
  ASSERT_EQ(wave.GetFormat(&f), 1);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.wBitsPerSample, 8);
  EXPECT_EQ(f.cbSize, 0);  // a 16-byte chunk: the rest of the record is zero
  EXPECT_EQ(wave.GetDataSize(), 4000u);
  std::vector<win::BYTE> buffer(1000, 0xEE);
  win::BYTE* p = buffer.data();
  EXPECT_EQ(wave.ReadData(&p, 1000), 1000u);
  EXPECT_EQ(buffer[999], static_cast<win::BYTE>(999));
  win::BYTE* allocated = nullptr;
  EXPECT_EQ(wave.ReadData(&allocated, 0), 4000u);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(allocated[3999], static_cast<win::BYTE>(3999));
  CWaveData::FreeBuffer(allocated);
  EXPECT_EQ(wave.Free(), 1);
  EXPECT_EQ(wave.Free(), 0);
  EXPECT_EQ(wave.GetDataSize(), 0u);
  EXPECT_EQ(wave.GetFormat(&f), 0);
}

TEST_F(WaveDataTest, ReadFormatCopiesAtMostTheChunkAndReportsAMissingOne) {
  // An 18-byte chunk with its extra-size word: all of it is copied.
  std::vector<std::uint8_t> fmt18 = kFmt16;
  fmt18.insert(fmt18.end(), {5, 0});
  Write("x.wav", Image(fmt18, 8, 8));
  CWaveData wave("x.wav");
  ds::WAVEFORMATEX f;
  ASSERT_EQ(wave.ReadFormat(&f), 1);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.cbSize, 5);
  // A 40-byte chunk: only the 18-byte record is written.
  std::vector<std::uint8_t> fmt40 = fmt18;
  fmt40.resize(40, 0xAB);
  Write("y.wav", Image(fmt40, 8, 8));
  CWaveData wide("y.wav");
  struct {
    ds::WAVEFORMATEX format;
    std::uint8_t guard[8];
  } out;
  std::memset(out.guard, 0x11, sizeof out.guard);
  ASSERT_EQ(wide.ReadFormat(&out.format), 1);
  EXPECT_EQ(out.format.cbSize, 5);
  EXPECT_EQ(out.guard[0], 0x11);
  // No "fmt " chunk: the record is all zero and the result 0; without an image also 0.
  std::vector<std::uint8_t> noFmt = {'R', 'I', 'F', 'F', 16, 0, 0, 0, 'W', 'A', 'V', 'E',
                                     'd', 'a', 't', 'a', 4,  0, 0, 0, 1,   2,   3,   4};
  Write("z.wav", noFmt);
  CWaveData bare("z.wav");
  f.nSamplesPerSec = 7;
  EXPECT_EQ(bare.ReadFormat(&f), 0);
  EXPECT_EQ(f.nSamplesPerSec, 0u);
  EXPECT_EQ(bare.GetDataSize(), 4u);
  CWaveData empty;
  EXPECT_EQ(empty.ReadFormat(&f), 0);
  EXPECT_EQ(empty.GetDataSize(), 0u);
}

TEST_F(WaveDataTest, DamagedImagesGiveShortReadsAndZerosNeverMore) {
  // A "data" chunk claiming more than the file holds is cut at the file's end, and ReadData
  // reports what it read.
  Write("long.wav", Image(kFmt16, 100000, 300));
  CWaveData wave("long.wav");
  EXPECT_EQ(wave.GetDataSize(), 300u);
  std::vector<win::BYTE> buffer(100000);
  win::BYTE* p = buffer.data();
  EXPECT_EQ(wave.ReadData(&p, 100000), 300u);
  // A "fmt " chunk of 10 bytes: read as far as it goes.
  Write("short.wav", Image(std::vector<std::uint8_t>(kFmt16.begin(), kFmt16.begin() + 10), 4, 4));
  CWaveData brief("short.wav");
  ds::WAVEFORMATEX f;
  brief.GetFormat(&f);
  EXPECT_EQ(f.nSamplesPerSec, 22050u);
  EXPECT_EQ(f.nAvgBytesPerSec & 0xFFFF, 0x5622u);  // the chunk ends inside this field
  EXPECT_EQ(f.nAvgBytesPerSec >> 16, 0u);
  EXPECT_EQ(f.nBlockAlign, 0);
  EXPECT_EQ(f.wBitsPerSample, 0);
  // Every truncation of a good image parses without reading past it.
  const auto good = Image(kFmt16, 64, 64);
  for (std::size_t cut = 0; cut <= good.size(); ++cut) {
    Write("cut.wav",
          std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
    CWaveData part("cut.wav");
    EXPECT_LE(part.GetDataSize() + 44, std::max<std::size_t>(cut, 44)) << cut;
    win::BYTE* none = nullptr;
    const win::DWORD read = part.ReadData(&none, 0);
    EXPECT_LE(read, 64u);
    CWaveData::FreeBuffer(none);
  }
}

TEST_F(WaveDataTest, MissingFileKeepsTheResourceImageWhichStillPlays) {
  const auto image = hako::standin::MakeWave({22050, 8, 1}, std::vector<std::uint8_t>(2205, 0xC0));
  hako::resources::Add("WAVE", win::MAKEINTRESOURCE(101), image);
  CWaveData wave(101, nullptr);
  ASSERT_NE(wave.Data(), nullptr);
  EXPECT_EQ(wave.FromResource(), 1);
  EXPECT_EQ(wave.GetDataSize(), 2205u);
  hako::debug::Clear();
  EXPECT_EQ(wave.LoadFile("missing.wav"), 0);
  EXPECT_EQ(hako::debug::Captured(), "handle err");
  EXPECT_EQ(wave.GetDataSize(), 2205u);
  EXPECT_EQ(wave.Free(), 0);  // a resource image is never freed
  CSoundPlayer player(nullptr);
  EXPECT_EQ(wave.Play(1, 0), 1);
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 1u);
  wave.Play(0, 0);  // synchronous: returns after its 100 ms
  EXPECT_EQ(hako::audio::DeviceMixer().PlayingCount(), 0u);
  CWaveData empty;
  EXPECT_EQ(empty.Play(1, 0), 0);
  EXPECT_EQ(empty.LoadResource(999, nullptr), 0);
  player.Release();
}

TEST_F(WaveDataTest, CopiesShareTheImageWithoutOwningIt) {
  Write("a.wav", Image(kFmt16, 16, 16));
  auto original = std::make_unique<CWaveData>("a.wav");
  {
    CWaveData copy(*original);
    CWaveData assigned;
    assigned = *original;
    EXPECT_EQ(copy.Data(), original->Data());
    EXPECT_EQ(copy.Free(), 0);
    EXPECT_EQ(assigned.Free(), 0);
  }  // the copies' destructors leave the image alone
  EXPECT_EQ(original->GetDataSize(), 16u);
  const CWaveData again(*original);
  *original = again;  // its own image back: still there and still its own
  EXPECT_EQ(original->GetDataSize(), 16u);
  EXPECT_EQ(original->Free(), 1);
}

TEST_F(WaveDataTest, MmioFileWalksAFileByName) {
  Write("a.wav", Image(kFmt16, 8, 8));
  CMmioFile file;
  ASSERT_NE(file.Open("a.wav", mm::MMIO_READ), nullptr);
  mm::MMCKINFO form, chunk;
  form.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(file.Descend(&form, mm::MMIO_FINDRIFF), 0u);
  chunk.ckid = win::mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(file.Descend(&chunk, &form, mm::MMIO_FINDCHUNK), 0u);
  char bytes[8];
  EXPECT_EQ(file.Read(bytes, 8), 8);
  EXPECT_EQ(bytes[7], 7);
  EXPECT_EQ(file.Ascend(&chunk, 0), 0u);
  EXPECT_EQ(file.Open("none.wav", mm::MMIO_READ), nullptr);
}

TEST_F(WaveDataTest, RiffHelpersFindTheFormAndSkipToTheDataChunk) {
  auto image = Image(kFmt16, 8, 8);
  CMemoryMmioInfo info(image.data(), static_cast<win::LONG>(image.size()), 0);
  EXPECT_EQ(info.fccIOProc, mm::FOURCC_MEM);
  EXPECT_EQ(info.adwInfo[0], 0u);
  CMmioFile file(&info);
  ASSERT_NE(file.Handle(), nullptr);
  CRiffFormChunk form('W', 'A', 'V', 'E');
  ASSERT_EQ(file.Descend(&form, mm::MMIO_FINDRIFF), 0u);
  CRiffSubChunk data('d', 'a', 't', 'a');  // the "fmt " chunk before it is skipped
  ASSERT_EQ(file.Descend(&data, &form, mm::MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(data.cksize, 8u);
  char bytes[8];
  EXPECT_EQ(file.Read(bytes, 8), 8);
  EXPECT_EQ(bytes[5], 5);
  EXPECT_EQ(CRiffFormChunk('M', 'I', 'D', 'S').fccType, 0x5344494Du);
  EXPECT_EQ(CRiffSubChunk('f', 'm', 't', ' ').ckid, 0x20746D66u);

  // A missing chunk leaves the record's size as it was.
  CMmioFile again(&info);
  CRiffFormChunk wave('W', 'A', 'V', 'E');
  ASSERT_EQ(again.Descend(&wave, mm::MMIO_FINDRIFF), 0u);
  CRiffSubChunk list('L', 'I', 'S', 'T');
  list.cksize = 1234;
  EXPECT_NE(again.Descend(&list, &wave, mm::MMIO_FINDCHUNK), 0u);
  EXPECT_EQ(list.cksize, 1234u);

  CWaveData empty;
  EXPECT_EQ(empty.HasData(), 0);
  Write("a.wav", image);
  ASSERT_EQ(empty.LoadFile("a.wav"), 1);
  EXPECT_EQ(empty.HasData(), 1);
}

}  // namespace
