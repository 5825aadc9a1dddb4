// The DDE management library, client side, over the group manager's link.
#include "platform/dde/dde.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/core/sjis.h"
#include "platform/dde/link.h"

namespace dde {

// Text holds a copy of the caller's bytes. Instance records the id of the issuing instance.
struct StringHandle {
  DWORD instance;
  std::string text;
};
// Owns the link, so deleting a conversation destroys its link.
struct Conversation {
  DWORD instance;
  std::unique_ptr<hako::progman::Link> link;
};
// For a request, bytes are the server's answer plus the zero that DdeClientTransaction appends.
struct DataHandle {
  std::string bytes;
};

namespace {

// A stand-in for the data handle of an execute that succeeded: it holds no data.
DataHandle g_executeDone{};

// Handles are raw pointers that callers pass back. Membership in these sets is how each entry
// point tells a live handle of this instance from a freed or foreign one before dereferencing it.
struct Instance {
  UINT lastError = DMLERR_NO_ERROR;
  std::set<StringHandle*> strings;
  std::set<Conversation*> conversations;
  std::set<DataHandle*> data;
};

// Next starts at 1 and only grows. So 0, which DdeInitialize requires on entry, is never an id,
// and ids are not reused after DdeUninitialize.
struct State {
  std::mutex mutex;
  DWORD next = 1;
  std::map<DWORD, Instance> instances;
};
// Allocated once and never destroyed, so calls made while other statics are being torn down still
// find it.
State& S() {
  static State* state = new State;
  return *state;
}
using Lock = std::lock_guard<std::mutex>;

// The caller must hold the mutex. Returns null for an unknown or uninitialized id.
Instance* Find(DWORD id) {
  auto it = S().instances.find(id);
  return it == S().instances.end() ? nullptr : &it->second;
}

// The instance that owns a conversation, or null for a handle that is not live.
Instance* Owner(HCONV conversation) {
  if (!conversation) return nullptr;
  // A linear scan over every instance. The caller holds the mutex.
  for (auto& [id, instance] : S().instances) {
    if (instance.conversations.count(conversation)) return &instance;
  }
  return nullptr;
}

// The instance that holds a data handle, or null for a handle that is not live.
Instance* DataOwner(HDDEDATA data) {
  // Null and the execute sentinel are never inserted into any set, so both yield null here.
  for (auto& [id, instance] : S().instances) {
    if (instance.data.count(data)) return &instance;
  }
  return nullptr;
}

}  // namespace

UINT DdeInitialize(DWORD* instance, PFNCALLBACK, DWORD command, DWORD) {
  if (!instance || *instance != 0 || (command & APPCMD_CLIENTONLY) == 0) return DMLERR_INVALIDPARAMETER;
  hako::progman::RegisterWindow();
  Lock lock(S().mutex);
  DWORD id = S().next++;
  // Default-constructs an Instance whose lastError is DMLERR_NO_ERROR and whose sets are empty.
  S().instances[id];
  *instance = id;
  return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
  Lock lock(S().mutex);
  Instance* in = Find(instance);
  if (!in) return win::FALSE;
  // The handles are deleted before the instance is erased. After that, handles the caller still
  // holds fail every later lookup.
  for (StringHandle* s : in->strings) delete s;
  for (Conversation* c : in->conversations) delete c;
  for (DataHandle* d : in->data) delete d;
  S().instances.erase(instance);
  return win::TRUE;
}

UINT DdeGetLastError(DWORD instance) {
  Lock lock(S().mutex);
  Instance* in = Find(instance);
  // There is no instance to store this error in, so it is only returned.
  if (!in) return DMLERR_DLL_NOT_INITIALIZED;
  UINT error = in->lastError;
  // Read-and-clear: a second call returns DMLERR_NO_ERROR.
  in->lastError = DMLERR_NO_ERROR;
  return error;
}

HSZ DdeCreateStringHandle(DWORD instance, const char* text, int codePage) {
  Lock lock(S().mutex);
  Instance* in = Find(instance);
  if (!in) return nullptr;
  if (!text || codePage != CP_WINANSI) {
    in->lastError = DMLERR_INVALIDPARAMETER;
    return nullptr;
  }
  auto* handle = new StringHandle{instance, text};
  in->strings.insert(handle);
  return handle;
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ handle) {
  Lock lock(S().mutex);
  Instance* in = Find(instance);
  // The handle must belong to this instance. Freeing it twice, or through another instance,
  // returns FALSE and deletes nothing.
  if (!in || !in->strings.erase(handle)) return win::FALSE;
  delete handle;
  return win::TRUE;
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, void*) {
  {
    Lock lock(S().mutex);
    Instance* in = Find(instance);
    if (!in) return nullptr;
    // Checking membership first makes the text dereference below valid.
    if (!in->strings.count(service) || !in->strings.count(topic)) {
      in->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    if (!hako::sjis::EqualNoCase(service->text, "PROGMAN") ||
        !hako::sjis::EqualNoCase(topic->text, "PROGMAN")) {
      in->lastError = DMLERR_NO_CONV_ESTABLISHED;
      return nullptr;
    }
  }
  // Connecting may wait on the socket: done without holding the lock.
  std::unique_ptr<hako::progman::Link> link = hako::progman::OpenLink();
  // The instance is looked up again because it may have been uninitialized while unlocked. In that
  // case the new link is dropped with the unique_ptr.
  Lock lock(S().mutex);
  Instance* in = Find(instance);
  if (!in) return nullptr;
  if (!link) {
    in->lastError = DMLERR_NO_CONV_ESTABLISHED;
    return nullptr;
  }
  auto* conversation = new Conversation{instance, std::move(link)};
  in->conversations.insert(conversation);
  return conversation;
}

BOOL DdeDisconnect(HCONV conversation) {
  Lock lock(S().mutex);
  Instance* in = Owner(conversation);
  if (!in) return win::FALSE;
  in->conversations.erase(conversation);
  delete conversation;
  return win::TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation, HSZ item, UINT format,
                              UINT type, DWORD timeoutMs, DWORD* result) {
  // Zeroed up front so every failing return leaves 0.
  if (result) *result = 0;
  char kind = 0;
  std::string payload;
  hako::progman::Link* link = nullptr;
  {
    Lock lock(S().mutex);
    Instance* in = Owner(conversation);
    if (!in) return nullptr;
    // Only synchronous CF_TEXT transactions are accepted.
    bool valid = format == CF_TEXT && timeoutMs != TIMEOUT_ASYNC;
    if (valid && type == XTYP_EXECUTE) {
      // The command text ends at its terminating zero (when the length counts one).
      valid = data != nullptr && length > 0;
      if (valid) {
        payload.assign(reinterpret_cast<const char*>(data), length);
        // For example, "ABC\0" with length 4 and "ABC" with length 3 both send "ABC". "A\0B" is
        // refused by the check below.
        if (payload.back() == '\0') payload.pop_back();
        valid = payload.find('\0') == std::string::npos;
      }
      kind = hako::progman::wire::kExecute;
    } else if (valid && type == XTYP_REQUEST) {
      // The item must be a live string handle of this instance; its text is the payload.
      valid = in->strings.count(item) != 0;
      if (valid) payload = item->text;
      kind = hako::progman::wire::kRequest;
    } else {
      valid = false;
    }
    if (!valid) {
      in->lastError = DMLERR_INVALIDPARAMETER;
      return nullptr;
    }
    // The raw pointer is taken under the lock and used after unlocking.
    link = conversation->link.get();
  }
  // The conversation stays live meanwhile: the client calls the library from one thread.
  auto reply = link->Transact(kind, payload, timeoutMs);
  Lock lock(S().mutex);
  // If the conversation was disconnected meanwhile, null is returned with no error recorded.
  Instance* in = Owner(conversation);
  if (!in) return nullptr;
  if (!reply) {
    in->lastError = kind == hako::progman::wire::kExecute ? DMLERR_EXECACKTIMEOUT : DMLERR_DATAACKTIMEOUT;
    return nullptr;
  }
  if (!reply->ok) {
    in->lastError = DMLERR_NOTPROCESSED;
    return nullptr;
  }
  if (result) *result = 1;
  // Execute success returns the shared sentinel. It is never entered in a data set, so DdeGetData
  // gives 0 for it and freeing it always succeeds.
  if (kind == hako::progman::wire::kExecute) return &g_executeDone;
  auto* handle = new DataHandle{reply->data};
  // For example, an answer "Main" becomes 5 bytes, and DdeGetData with a null dest reports 5.
  handle->bytes.push_back('\0');
  in->data.insert(handle);
  return handle;
}

DWORD DdeGetData(HDDEDATA data, BYTE* dest, DWORD max, DWORD offset) {
  Lock lock(S().mutex);
  if (!data || data == &g_executeDone || !DataOwner(data)) return 0;
  const std::string& bytes = data->bytes;
  // An offset equal to the size returns 0 as well.
  if (offset >= bytes.size()) return 0;
  DWORD available = static_cast<DWORD>(bytes.size() - offset);
  // For 5 bytes at offset 2, this returns 3.
  if (!dest) return available;
  // Clamped to max; a max of 0 copies nothing.
  DWORD count = std::min(available, max);
  std::memcpy(dest, bytes.data() + offset, count);
  return count;
}

BOOL DdeFreeDataHandle(HDDEDATA data) {
  Lock lock(S().mutex);
  // The sentinel can be freed any number of times.
  if (data == &g_executeDone) return win::TRUE;
  Instance* in = data ? DataOwner(data) : nullptr;
  if (!in) return win::FALSE;
  in->data.erase(data);
  delete data;
  return win::TRUE;
}

}  // namespace dde
