// Threads, auto- and manual-reset events and mutexes with the Windows calls' semantics.
//
// Headless runs stay deterministic: threads made by CreateThread run one at a time. SetEvent on an
// event that a thread waits for hands control to that thread at once, and the caller continues
// only when it waits again or ends; so the order of everything is fixed by the program itself.
#pragma once
#include "platform/core/wintypes.h"

namespace win {

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

HANDLE CreateEvent(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateThread(void* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
// Ends the calling thread made by CreateThread.
[[noreturn]] void ExitThread(DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// A named mutex is shared by every process of the user: the second creator gets ERROR_ALREADY_EXISTS.
HANDLE CreateMutex(void* security, BOOL initialOwner, const char* name);
BOOL ReleaseMutex(HANDLE mutex);
DWORD WaitForSingleObject(HANDLE object, DWORD ms);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD ms);
BOOL CloseHandle(HANDLE object);  // also closes files (files.h)
DWORD GetLastError();
void SetLastError(DWORD error);

}  // namespace win
