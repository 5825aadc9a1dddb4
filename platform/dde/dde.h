// The DDE management library, client side: conversations with the group manager "PROGMAN",
// execute and request transactions in CF_TEXT, over a local socket (or the in-process server
// when headless; see progman_link.h).
#pragma once
#include <cstdint>

#include "platform/core/wintypes.h"

namespace dde {

using win::BOOL;
using win::BYTE;
using win::DWORD;
using win::UINT;
using ULONG_PTR = std::uintptr_t;

struct Conversation;
struct StringHandle;
struct DataHandle;
using HCONV = Conversation*;
using HSZ = StringHandle*;
using HDDEDATA = DataHandle*;

// The callback handed to DdeInitialize. A client-only instance is never called back here.
using PFNCALLBACK = HDDEDATA (*)(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                 ULONG_PTR data1, ULONG_PTR data2);

constexpr DWORD APPCMD_CLIENTONLY = 0x00000010u;
constexpr int CP_WINANSI = 1004;
constexpr UINT CF_TEXT = 1;

constexpr UINT XTYP_EXECUTE = 0x4050;
constexpr UINT XTYP_REQUEST = 0x20B0;

constexpr DWORD TIMEOUT_ASYNC = 0xFFFFFFFFu;

// Errors reported by DdeGetLastError.
constexpr UINT DMLERR_NO_ERROR = 0;
constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr UINT DMLERR_DLL_USAGE = 0x4004;
constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
constexpr UINT DMLERR_SYS_ERROR = 0x400F;

// DMLERR_NO_ERROR and a new instance id in *instance (which must be 0 on entry); only
// APPCMD_CLIENTONLY instances are offered.
UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
inline UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved) {
  return DdeInitialize(instance, callback, command, reserved);
}
// Ends every conversation of the instance and frees its string and data handles.
BOOL DdeUninitialize(DWORD instance);
UINT DdeGetLastError(DWORD instance);  // the last error of the instance, then cleared

// Strings are kept as the bytes given (code page 932 text); CP_WINANSI is the only code page.
HSZ DdeCreateStringHandle(DWORD instance, const char* text, int codePage);
inline HSZ DdeCreateStringHandleA(DWORD instance, const char* text, int codePage) {
  return DdeCreateStringHandle(instance, text, codePage);
}
BOOL DdeFreeStringHandle(DWORD instance, HSZ handle);

// A conversation with the server of that service and topic (names compare without regard to ASCII
// case); only "PROGMAN"/"PROGMAN" exists. Null with DMLERR_NO_CONV_ESTABLISHED when no server answers.
// The context (conversation settings) may be null.
HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void* context);
BOOL DdeDisconnect(HCONV conversation);

// XTYP_EXECUTE: `data` is the command text, `length` counting its terminating zero; the result is
// non-null when the server accepted the command, null (DMLERR_NOTPROCESSED) when it refused it,
// null (DMLERR_EXECACKTIMEOUT) when no answer came in `timeoutMs`.
// XTYP_REQUEST: `item` names what is asked for ("GROUPS" or a group's name); the result is a data
// handle holding the answer (CF_TEXT, zero-terminated), null when the server had none.
// `result` (may be null) gets 1 on success, 0 otherwise.
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation, HSZ item, UINT format,
                              UINT type, DWORD timeoutMs, DWORD* result);
// Copies up to `max` bytes from `offset` into `dest` and returns the number copied; with a null
// `dest` returns the size of the data.
DWORD DdeGetData(HDDEDATA data, BYTE* dest, DWORD max, DWORD offset);
BOOL DdeFreeDataHandle(HDDEDATA data);

}  // namespace dde
