// Basic multimedia types and result codes shared by the winmm functions of this family.
#pragma once
#include <cstdint>

#include "platform/core/wintypes.h"
#include "platform/dsound/dsound.h"

namespace mm {

using win::BOOL;
using win::DWORD;
using win::FOURCC;
using win::HWND;
using win::LONG;
using win::UINT;
using win::WORD;
using MMRESULT = UINT;
using DWORD_PTR = std::uintptr_t;
using ds::WAVE_FORMAT_PCM;
using ds::WAVEFORMATEX;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_NOMEM = 7;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

}  // namespace mm
