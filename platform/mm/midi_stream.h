// MIDI stream output: buffers of timed MIDI events queued to the MIDI mapper, played through the
// program's synthesiser, each returned to the caller's callback once it has been played.
#pragma once
#include <cstdint>

#include "platform/mm/mmtypes.h"

namespace mm {

struct MidiStreamObject;
using HMIDISTRM = MidiStreamObject*;
using HMIDIOUT = MidiStreamObject*;  // a stream handle serves as an output handle
using LPBYTE = win::BYTE*;

constexpr UINT MIDI_MAPPER = 0xFFFFFFFFu;
constexpr DWORD CALLBACK_NULL = 0x00000000;
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MIDIERR_UNPREPARED = 64;
constexpr MMRESULT MIDIERR_STILLPLAYING = 65;

// Callback messages: dwParam1 of MOM_DONE is the returned header.
constexpr UINT MOM_OPEN = 0x3C7;
constexpr UINT MOM_CLOSE = 0x3C8;
constexpr UINT MOM_DONE = 0x3C9;
using MIDICALLBACK = void (*)(HMIDIOUT handle, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                              DWORD_PTR param2);

// A buffer of stream events as the caller owns it.
struct MIDIHDR {
  char* lpData = nullptr;
  DWORD dwBufferLength = 0;
  DWORD dwBytesRecorded = 0;
  DWORD_PTR dwUser = 0;
  DWORD dwFlags = 0;
  MIDIHDR* lpNext = nullptr;
  DWORD_PTR reserved = 0;
  DWORD dwOffset = 0;
  DWORD_PTR dwReserved[8] = {};
};
using LPMIDIHDR = MIDIHDR*;
constexpr DWORD MHDR_DONE = 0x01;
constexpr DWORD MHDR_PREPARED = 0x02;
constexpr DWORD MHDR_INQUEUE = 0x04;
constexpr DWORD MHDR_ISSTRM = 0x08;

// One event of a stream buffer: delta ticks, stream id, event word, then for a long event the
// parameter bytes (event word's low 24 bits) padded to a multiple of 4.
struct MIDIEVENT {
  DWORD dwDeltaTime;
  DWORD dwStreamID;
  DWORD dwEvent;
};
constexpr DWORD MEVT_F_SHORT = 0x00000000;
constexpr DWORD MEVT_F_LONG = 0x80000000;
constexpr DWORD MEVT_F_CALLBACK = 0x40000000;
constexpr win::BYTE MEVT_SHORTMSG = 0x00;  // low 24 bits: status, data 1, data 2
constexpr win::BYTE MEVT_TEMPO = 0x01;     // low 24 bits: microseconds per quarter note
constexpr win::BYTE MEVT_NOP = 0x02;
constexpr win::BYTE MEVT_LONGMSG = 0x80;  // system exclusive bytes (not sent to the synthesiser)
constexpr win::BYTE MEVT_COMMENT = 0x82;
constexpr win::BYTE MEVT_VERSION = 0x84;
constexpr win::BYTE MEVT_EVENTTYPE(DWORD e) { return static_cast<win::BYTE>((e >> 24) & 0xFF); }
constexpr DWORD MEVT_EVENTPARM(DWORD e) { return e & 0x00FFFFFF; }

// Stream properties.
constexpr DWORD MIDIPROP_SET = 0x80000000;
constexpr DWORD MIDIPROP_GET = 0x40000000;
constexpr DWORD MIDIPROP_TIMEDIV = 0x00000001;
constexpr DWORD MIDIPROP_TEMPO = 0x00000002;
struct MIDIPROPTIMEDIV {
  DWORD cbStruct = sizeof(MIDIPROPTIMEDIV);
  DWORD dwTimeDiv = 0;  // ticks per quarter note
};
struct MIDIPROPTEMPO {
  DWORD cbStruct = sizeof(MIDIPROPTEMPO);
  DWORD dwTempo = 0;  // microseconds per quarter note
};

// Opens a stream on the MIDI mapper (one stream), paused. The callback gets MOM_OPEN before this
// returns, MOM_DONE for each buffer played or returned, MOM_CLOSE from midiStreamClose.
// Done reports come on another thread in real time, on the clock's tasks when headless.
MMRESULT midiStreamOpen(HMIDISTRM* handle, UINT* deviceId, DWORD streams, DWORD_PTR callback,
                        DWORD_PTR instance, DWORD flags);
// Time division and tempo. A tempo set applies to buffers queued afterwards.
MMRESULT midiStreamProperty(HMIDISTRM handle, LPBYTE data, DWORD property);
MMRESULT midiOutPrepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
// MIDIERR_STILLPLAYING while the header is queued.
MMRESULT midiOutUnprepareHeader(HMIDIOUT handle, MIDIHDR* header, UINT size);
// Queues a prepared buffer after those already queued.
MMRESULT midiStreamOut(HMIDISTRM handle, MIDIHDR* header, UINT size);
MMRESULT midiStreamRestart(HMIDISTRM handle);
// Holds play where it is (notes off); midiStreamRestart goes on from there.
MMRESULT midiStreamPause(HMIDISTRM handle);
// Ends play: every queued buffer is marked done and returned (its MOM_DONE made before this
// returns); the stream stands paused at its start.
MMRESULT midiStreamStop(HMIDISTRM handle);
MMRESULT midiOutReset(HMIDIOUT handle);  // the same for a stream
// Waits for a callback in progress, returns what is still queued, sends MOM_CLOSE and frees the
// stream: no callback of it runs after this returns.
MMRESULT midiStreamClose(HMIDISTRM handle);

}  // namespace mm

namespace hako::midi {
// Tests: the number of streams open.
int OpenStreamsForTests();
}  // namespace hako::midi
