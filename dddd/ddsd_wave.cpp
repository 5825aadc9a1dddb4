// Waves of the sound component: a RIFF WAVE image, from a file or an archive member in memory, read
// into a static secondary buffer. Every file problem is logged and leaves the wave without a buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dddd/ddsd.h"
#include "dddd/ddsd_messages.h"
#include "dddd/debug_log.h"
#include "dddd/qdarc.h"
#include "platform/core/files.h"

using namespace hako::dddd::msg;

namespace {

constexpr win::FOURCC kWave = win::mmioFOURCC('W', 'A', 'V', 'E');
constexpr win::FOURCC kFmt = win::mmioFOURCC('f', 'm', 't', ' ');
constexpr win::FOURCC kData = win::mmioFOURCC('d', 'a', 't', 'a');
// The sizes a static buffer may have.
constexpr std::uint32_t kMinBufferBytes = 4;
constexpr std::uint32_t kMaxBufferBytes = 0x0FFFFFFF;
// The fields of the format record up to the sample size; cbSize is optional in a PCM file.
constexpr win::LONG kPcmFormatBytes = 16;

// A format a secondary buffer can hold: PCM, 8 or 16 bits, mono or stereo, 100..100000 Hz.
bool PlayableFormat(const ds::WAVEFORMATEX& f) {
  return f.wFormatTag == ds::WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= ds::DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= ds::DSBFREQUENCY_MAX;
}

// A member of an archive that is no playable wave, named with its archive.
void ReportMember(const vcl::AnsiString& archive, const vcl::AnsiString& member, const char* why) {
  const std::string reason = "its member " + std::string(member.c_str()) + ": " + why;
  hako::files::ReportUnloadable(archive.c_str(), reason.c_str());
}

struct MmioCloser {
  void operator()(mm::MmioFile* file) const { mm::mmioClose(file, 0); }
};
using MmioHandle = std::unique_ptr<mm::MmioFile, MmioCloser>;

}  // namespace

TDDSDGenWave::TDDSDGenWave(TDDSD* owner, const vcl::AnsiString& fileName, bool use3D) : Owner(owner) {
  Owner->AddWave(this);
  if (!Owner->SoundReady) return;
  MmioHandle file(mm::mmioOpen(fileName.c_str(), nullptr, mm::MMIO_READ | mm::MMIO_ALLOCBUF));
  if (!file) {
    DDSDDebugLog(fileName + kMsgNotFound);
    return;
  }
  if (const char* why = Load(file.get(), fileName, use3D))
    hako::files::ReportUnloadable(fileName.c_str(), why);
}

TDDSDGenWave::TDDSDGenWave(TDDSD* owner, const vcl::AnsiString& archive, const vcl::AnsiString& member,
                           bool use3D)
    : Owner(owner) {
  std::unique_ptr<vcl::TMemoryStream> image;
  try {
    image = QDAExtract(archive, member);
  } catch (const vcl::Exception&) {
    throw EDDSD(vcl::Format(kMsgArchiveOpen.c_str(), archive, member));
  }
  Owner->AddWave(this);
  if (!Owner->SoundReady) return;
  // The member is read where it lies in memory: no temporary file.
  mm::MMIOINFO info;
  info.fccIOProc = mm::FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<char*>(image->Memory());
  info.cchBuffer = image->Size();
  MmioHandle file(info.cchBuffer > 0 ? mm::mmioOpen(nullptr, &info, mm::MMIO_READ) : nullptr);
  if (!file) {
    DDSDDebugLog(member + kMsgNotWave);
    ReportMember(archive, member, "an empty member");
    return;
  }
  if (const char* why = Load(file.get(), member, use3D)) ReportMember(archive, member, why);
}

TDDSDGenWave::~TDDSDGenWave() {
  if (!Owner) return;
  Owner->ForgetWave(this);
  if (Owner->SoundReady && Buffer)
    DDSDCheck(static_cast<win::HRESULT>(Buffer->Release()), kMsgSecondaryRelease);
  Buffer = nullptr;
}

void TDDSDGenWave::Detach() {
  if (Buffer) DDSDCheck(static_cast<win::HRESULT>(Buffer->Release()), kMsgSecondaryRelease);
  Buffer = nullptr;
  Owner = nullptr;
}

const char* TDDSDGenWave::Load(mm::HMMIO file, const vcl::AnsiString& name, bool use3D) {
  mm::MMCKINFO riff;
  riff.fccType = kWave;
  if (mm::mmioDescend(file, &riff, nullptr, mm::MMIO_FINDRIFF) != 0) {
    DDSDDebugLog(name + kMsgNotWave);
    return "not a RIFF WAVE file";
  }
  mm::MMCKINFO fmt;
  fmt.ckid = kFmt;
  if (mm::mmioDescend(file, &fmt, &riff, mm::MMIO_FINDCHUNK) != 0) {
    DDSDDebugLog(name + kMsgNoFmt);
    return "no format chunk";
  }
  const win::LONG want = static_cast<win::LONG>(std::min<win::DWORD>(fmt.cksize, sizeof WaveFormat));
  WaveFormat = {};
  const win::LONG got = mm::mmioRead(file, reinterpret_cast<char*>(&WaveFormat), want);
  // Besides a short read: a record too small to describe the samples, or a format no buffer takes.
  if (got != want || got < kPcmFormatBytes || !PlayableFormat(WaveFormat)) {
    DDSDDebugLog(name + kMsgBadFmt);
    return "a format no sound buffer takes";
  }
  mm::mmioAscend(file, &fmt, 0);
  mm::MMCKINFO data;
  data.ckid = kData;
  if (mm::mmioDescend(file, &data, &riff, mm::MMIO_FINDCHUNK) != 0) {
    DDSDDebugLog(name + kMsgNoData);
    return "no data chunk";
  }
  // A chunk claiming more than the file holds (a cut file, or the size 0xFFFFFFFF of a writer that
  // streams) gives the samples that are there; they must fit a static buffer.
  const win::LONG here = mm::mmioSeek(file, 0, SEEK_CUR);
  const win::LONG end = mm::mmioSeek(file, 0, SEEK_END);
  mm::mmioSeek(file, here, SEEK_SET);
  const std::int64_t held = std::max<std::int64_t>(0, static_cast<std::int64_t>(end) - here);
  const win::DWORD bytes = static_cast<win::DWORD>(std::min<std::int64_t>(data.cksize, held));
  if (bytes < kMinBufferBytes || bytes > kMaxBufferBytes) {
    DDSDDebugLog(name + kMsgBadData);
    return "too few or too many samples";
  }

  ds::DSBUFFERDESC desc;
  desc.dwFlags = ds::DSBCAPS_STATIC | ds::DSBCAPS_CTRLVOLUME | ds::DSBCAPS_CTRLFREQUENCY |
                 (use3D ? ds::DSBCAPS_CTRL3D : ds::DSBCAPS_CTRLPAN) |
                 (Owner->StickyFocus ? ds::DSBCAPS_STICKYFOCUS : 0);
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &WaveFormat;
  if (DDSDCheck(Owner->DirectSound->CreateSoundBuffer(&desc, &Buffer, nullptr), kMsgBufferCreate) != 0) {
    Buffer = nullptr;
    return nullptr;
  }
  DataSize = bytes;

  void* part1 = nullptr;
  void* part2 = nullptr;
  win::DWORD bytes1 = 0, bytes2 = 0;
  if (DDSDCheck(Buffer->Lock(0, DataSize, &part1, &bytes1, &part2, &bytes2, 0), kMsgLoadLock) != 0)
    return nullptr;
  mm::mmioRead(file, static_cast<char*>(part1), static_cast<win::LONG>(bytes1));
  if (part2) mm::mmioRead(file, static_cast<char*>(part2), static_cast<win::LONG>(bytes2));
  DDSDCheck(Buffer->Unlock(part1, bytes1, part2, bytes2), kMsgLoadUnlock);
  Buffer->SetFrequency(WaveFormat.nSamplesPerSec);
  // 0xFFFFFFFF is the size a streaming writer leaves; any other larger size means a cut file.
  return bytes < data.cksize && data.cksize != 0xFFFFFFFFu ? "its samples are cut short" : nullptr;
}

TDDSDWaveData::TDDSDWaveData(TDDSD* owner, const vcl::AnsiString& archive, const vcl::AnsiString& member)
    : TDDSDGenWave(owner, archive, member, false) {}
