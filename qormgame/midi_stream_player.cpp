// CMidiStreamPlayer: .mds parsing with every buffer checked against its chunk and the largest
// buffer size, the stream set-up, and the loop restart handed from the MIDI callback to the main
// thread.
#include "qormgame/midi_stream_player.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gamelib/mmio_file.h"
#include "platform/core/debug.h"
#include "platform/core/files.h"
#include "platform/core/resources.h"
#include "platform/core/sync.h"

namespace {

// Limits far above any tune's, so that a damaged file cannot ask for more than a few megabytes:
// the largest buffer, the file itself and the memory of all its buffers.
constexpr std::uint32_t kMaxBufferLimit = 1u << 20;
constexpr std::uint32_t kMaxImageBytes = 1u << 20;
constexpr std::size_t kMaxBufferMemory = std::size_t{4} << 20;
constexpr std::size_t kHeaderBytes = (sizeof(mm::MIDIHDR) + 7) & ~std::size_t{7};

std::vector<CMidiStreamPlayer*>& Players() {
  static std::vector<CMidiStreamPlayer*> players;  // main thread only
  return players;
}

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Descends into the "MIDS" form and the chunk of the id; false when either is missing.
bool FindChunk(CMmioFile& file, CRiffChunk* chunk) {
  CRiffFormChunk form('M', 'I', 'D', 'S');
  if (file.Descend(&form, mm::MMIO_FINDRIFF) != 0) return false;
  return file.Descend(chunk, &form, mm::MMIO_FINDCHUNK) == 0;
}

}  // namespace

void MidiStreamCallback(mm::HMIDIOUT, win::UINT message, mm::DWORD_PTR instance, mm::DWORD_PTR,
                        mm::DWORD_PTR) {
  if (instance) reinterpret_cast<CMidiStreamPlayer*>(instance)->OnCallback(message);
}

CMidiStreamPlayer::CMidiStreamPlayer() { Players().push_back(this); }

CMidiStreamPlayer::CMidiStreamPlayer(const char* fileName) : CMidiStreamPlayer() { LoadFile(fileName); }

CMidiStreamPlayer::CMidiStreamPlayer(int resourceId, int) : CMidiStreamPlayer() {
  LoadResource(resourceId, nullptr);
}

CMidiStreamPlayer::~CMidiStreamPlayer() {
  Unload();
  auto& players = Players();
  players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

const mm::MIDIHDR* CMidiStreamPlayer::Header(std::uint32_t k) const {
  if (!m_BufferMemory || k >= m_BufferCount) return nullptr;
  return reinterpret_cast<const mm::MIDIHDR*>(reinterpret_cast<const std::uint8_t*>(m_BufferMemory.get()) +
                                              m_Offsets[k]);
}

int CMidiStreamPlayer::LoadFile(const char* fileName) {
  Unload();
  win::HANDLE file = win::CreateFile(fileName, win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING,
                                     win::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == win::INVALID_HANDLE_VALUE) {
    hako::files::ReportUnloadable(fileName, hako::files::OpenFailure());
    return 0;
  }
  const win::DWORD size = win::GetFileSize(file, nullptr);
  std::vector<std::uint8_t> image;
  win::DWORD read = 0;
  bool ok = size != win::INVALID_FILE_SIZE && size <= kMaxImageBytes;
  if (ok) {
    image.resize(size);
    ok = win::ReadFile(file, image.data(), size, &read, nullptr) && read == size;
  }
  win::CloseHandle(file);
  if (!ok) {
    hako::files::ReportUnloadable(fileName, "it cannot be read");
    return 0;
  }
  const int loaded = LoadImage(image.data(), size);
  if (!loaded) hako::files::ReportUnloadable(fileName, m_Fault ? m_Fault : "a damaged MIDI stream file");
  return loaded;
}

int CMidiStreamPlayer::LoadResource(int resourceId, win::HMODULE module) {
  Unload();
  win::HRSRC found =
      win::FindResource(module, win::MAKEINTRESOURCE(static_cast<std::uintptr_t>(resourceId)), "MIDS");
  if (!found) {
    win::OutputDebugString("Success1\n");
    return 0;
  }
  win::HGLOBAL data = win::LoadResource(module, found);
  const void* bytes = data ? win::LockResource(data) : nullptr;
  if (!bytes) {
    win::OutputDebugString("Success2\n");
    return 0;
  }
  const int result = LoadImage(static_cast<const std::uint8_t*>(bytes), win::SizeofResource(module, found));
  win::FreeResource(data);
  return result;
}

int CMidiStreamPlayer::LoadImage(const std::uint8_t* image, std::uint32_t size) {
  m_LoadBytes = 0;
  m_Fault = nullptr;
  if (size <= kMaxImageBytes && ReadFormat(image, size) && ReadBuffers(image, size)) return 1;
  win::OutputDebugString("CMidiStreamPlayer: damaged MIDI stream file\n");
  Unload();
  return 0;
}

int CMidiStreamPlayer::ReadFormat(const std::uint8_t* image, std::uint32_t size) {
  if (!image) return 0;
  std::vector<std::uint8_t> copy(image, image + size);  // the memory file may be written
  CMemoryMmioInfo info(copy.data(), static_cast<win::LONG>(size), 0);
  CMmioFile file(&info);
  CRiffSubChunk chunk('f', 'm', 't', ' ');
  std::uint8_t bytes[12] = {};
  if (!file.Handle() || !FindChunk(file, &chunk) || chunk.cksize < sizeof(bytes) ||
      file.Read(bytes, sizeof(bytes)) != static_cast<win::LONG>(sizeof(bytes)))
    return 0;
  file.Ascend(&chunk, 0);
  m_Format = {Get32(bytes), Get32(bytes + 4), Get32(bytes + 8)};
  // The stream takes a division of ticks per quarter note only (0x0001..0x7FFF); a frame-based
  // (SMPTE) division or wider value would be refused at play without a word.
  if (m_Format.timeFormat > 0x7FFF) {
    m_Fault = "a time format other than ticks per quarter note";
    return 0;
  }
  // A buffer must hold at least one event, in whole words, within a sane size.
  return m_Format.timeFormat != 0 && m_Format.maxBuffer >= 12 && m_Format.maxBuffer % 4 == 0 &&
         m_Format.maxBuffer <= kMaxBufferLimit;
}

int CMidiStreamPlayer::ReadBuffers(const std::uint8_t* image, std::uint32_t size) {
  if (!image) return 0;
  std::vector<std::uint8_t> copy(image, image + size);
  CMemoryMmioInfo info(copy.data(), static_cast<win::LONG>(size), 0);
  CMmioFile file(&info);
  CRiffSubChunk chunk('d', 'a', 't', 'a');
  if (!file.Handle() || !FindChunk(file, &chunk) || chunk.cksize < 4) return 0;
  // The chunk's size is only believed as far as the image holds it.
  if (chunk.dwDataOffset > size || chunk.cksize > size - chunk.dwDataOffset) return 0;
  std::vector<std::uint8_t> work(chunk.cksize);
  if (file.Read(work.data(), static_cast<win::LONG>(work.size())) != static_cast<win::LONG>(work.size()))
    return 0;
  m_LoadBytes = work.size();
  const std::uint32_t count = Get32(work.data());
  // Every buffer needs its 8-byte header inside the chunk.
  if (count == 0 || count > (work.size() - 4) / sizeof(MidsBuffer)) return 0;

  // First the place of each buffer: its header and room for its events, widened where they carry
  // no stream id (8 bytes become 12, parameters stay as they are), never more than the largest
  // buffer. So a tune costs what its events take. A buffer without events would play in no time
  // and is left out: it costs nothing to load or to queue again at each loop.
  const bool widen = (m_Format.flags & MDS_NOSTREAMID) != 0;
  std::vector<std::size_t> offsets, sources;
  std::vector<std::uint32_t> rooms;
  std::size_t at = 4;
  std::size_t total = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (work.size() - at < sizeof(MidsBuffer)) return 0;
    const std::uint32_t bytes = Get32(work.data() + at + 4);
    at += sizeof(MidsBuffer);
    if (bytes > work.size() - at) return 0;
    if (bytes > 0) {
      sources.push_back(at);
      rooms.push_back(std::min(widen ? bytes + bytes / 2 : bytes, m_Format.maxBuffer));
      offsets.push_back(total);
      total += kHeaderBytes + ((std::size_t{rooms.back()} + 7) & ~std::size_t{7});
      if (total > kMaxBufferMemory) return 0;
    }
    at += bytes;
  }
  if (sources.empty()) {
    m_Fault = "no buffer holds an event";
    return 0;
  }
  const auto kept = static_cast<std::uint32_t>(sources.size());
  m_BufferMemory.reset(new (std::nothrow) std::uint64_t[total / 8]());
  if (!m_BufferMemory) return 0;
  m_BufferCount = kept;
  m_Offsets = std::move(offsets);
  m_LoadBytes += total + kept * (2 * sizeof(std::size_t) + sizeof(std::uint32_t));

  auto* memory = reinterpret_cast<std::uint8_t*>(m_BufferMemory.get());
  for (std::uint32_t k = 0; k < kept; ++k) {
    auto* header = new (memory + m_Offsets[k]) mm::MIDIHDR;
    header->lpData = reinterpret_cast<char*>(memory + m_Offsets[k] + kHeaderBytes);
    header->dwBufferLength = rooms[k];
    const std::uint8_t* events = work.data() + sources[k];
    const std::uint32_t bytes = Get32(events - sizeof(MidsBuffer) + 4);
    if (widen) {
      if (!AddStreamIds(header, events, bytes)) return 0;
    } else {
      if (bytes > m_Format.maxBuffer || bytes % 4 != 0) return 0;
      std::memcpy(header->lpData, events, bytes);
      header->dwBytesRecorded = bytes;
    }
  }
  return 1;
}

int CMidiStreamPlayer::AddStreamIds(mm::MIDIHDR* header, const std::uint8_t* events,
                                    std::uint32_t byteCount) {
  if (byteCount % 4 != 0) return 0;
  auto* out = reinterpret_cast<std::uint8_t*>(header->lpData);
  std::uint32_t room = header->dwBufferLength, left = byteCount, written = 0;
  while (left > 0) {
    if (room < 12 || left < 8) return 0;  // no room for the event, or its event word is missing
    const std::uint32_t event = Get32(events + 4);
    Put32(out + written, Get32(events));
    Put32(out + written + 4, 0);
    Put32(out + written + 8, event);
    events += 8;
    left -= 8;
    written += 12;
    room -= 12;
    if (event & mm::MEVT_F_LONG) {
      const std::uint32_t params = (mm::MEVT_EVENTPARM(event) + 3) & ~3u;
      if (params > left || params > room) return 0;
      std::memcpy(out + written, events, params);
      events += params;
      left -= params;
      written += params;
      room -= params;
    }
  }
  header->dwBytesRecorded = written;
  return 1;
}

int CMidiStreamPlayer::Play(int loop) {
  if (!IsLoaded() || m_Playing.load()) return 0;
  m_Loop.store(loop);
  m_DoneCount.store(0);
  m_RestartPending.store(false);
  if (!OpenDevice()) return 0;
  for (std::uint32_t k = 0; k < m_BufferCount; ++k) {
    auto* header = const_cast<mm::MIDIHDR*>(Header(k));
    if (mm::midiOutPrepareHeader(m_Stream, header, sizeof(mm::MIDIHDR)) != mm::MMSYSERR_NOERROR) return 0;
    if (mm::midiStreamOut(m_Stream, header, sizeof(mm::MIDIHDR)) != mm::MMSYSERR_NOERROR) return 0;
  }
  if (mm::midiStreamRestart(m_Stream) != mm::MMSYSERR_NOERROR) return 0;
  m_Playing.store(1);
  return 1;
}

int CMidiStreamPlayer::OpenDevice() {
  if (m_Stream) CloseDevice();
  m_DeviceId = mm::MIDI_MAPPER;
  if (mm::midiStreamOpen(&m_Stream, &m_DeviceId, 1, reinterpret_cast<mm::DWORD_PTR>(&MidiStreamCallback),
                         reinterpret_cast<mm::DWORD_PTR>(this),
                         mm::CALLBACK_FUNCTION) != mm::MMSYSERR_NOERROR) {
    m_Stream = nullptr;
    return 0;
  }
  mm::MIDIPROPTIMEDIV division;
  division.dwTimeDiv = m_Format.timeFormat;
  if (mm::midiStreamProperty(m_Stream, reinterpret_cast<mm::LPBYTE>(&division),
                             mm::MIDIPROP_SET | mm::MIDIPROP_TIMEDIV) != mm::MMSYSERR_NOERROR) {
    CloseDevice();
    return 0;
  }
  return 1;
}

int CMidiStreamPlayer::CloseDevice() {
  if (!m_Stream || mm::midiOutReset(m_Stream) != mm::MMSYSERR_NOERROR) return 0;
  for (std::uint32_t k = 0; k < m_BufferCount; ++k)
    mm::midiOutUnprepareHeader(m_Stream, const_cast<mm::MIDIHDR*>(Header(k)), sizeof(mm::MIDIHDR));
  // The close waits for a callback in progress: none runs once it returns.
  if (mm::midiStreamClose(m_Stream) != mm::MMSYSERR_NOERROR) return 0;
  m_Stream = nullptr;
  m_DeviceId = mm::MIDI_MAPPER;
  return 1;
}

int CMidiStreamPlayer::Stop() {
  if (!m_Playing.load()) return 0;
  m_Playing.store(0);  // before the stream is touched: the reports of the stop restart nothing
  m_RestartPending.store(false);
  if (mm::midiStreamStop(m_Stream) != mm::MMSYSERR_NOERROR) return 0;
  CloseDevice();
  m_RestartPending.store(false);
  return 1;
}

int CMidiStreamPlayer::Pause() { return m_Stream && mm::midiStreamPause(m_Stream) == mm::MMSYSERR_NOERROR; }

int CMidiStreamPlayer::Resume() {
  return m_Stream && mm::midiStreamRestart(m_Stream) == mm::MMSYSERR_NOERROR;
}

void CMidiStreamPlayer::Unload() {
  Stop();
  if (m_Stream) CloseDevice();  // a play that failed half way left its stream open
  m_BufferMemory.reset();
  m_Offsets.clear();
  m_BufferCount = 0;
  m_Format = {};
}

void CMidiStreamPlayer::OnCallback(win::UINT message) {
  if (message != mm::MOM_DONE) return;
  const std::uint32_t done = m_DoneCount.fetch_add(1) + 1;
  if (done == m_BufferCount && m_Playing.load() == 1 && m_Loop.load() == 1) m_RestartPending.store(true);
}

void CMidiStreamPlayer::PollRestart() {
  if (!m_RestartPending.exchange(false) || !m_Playing.load()) return;
  m_Playing.store(0);
  Play(1);
}

void CMidiStreamPlayer::PollRestarts() {
  // A restart never creates or deletes a player, so the list stays as it is during the walk.
  for (CMidiStreamPlayer* player : Players()) player->PollRestart();
}
