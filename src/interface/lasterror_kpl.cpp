// Every thread's last error: a map from thread id to (code, text) under one lock.

#include <map>
#include <mutex>

#include "boundary.h"
#include "codelock_kpl.h"
#include "kpl/assert_kpl.h"
#include "kpl/string_kpl.h"
#include "kplinterface/kplinterface.h"
#include "os/thread_text.h"
#include "os/threadid.h"

namespace kpl {
namespace {

// Records are never removed one by one; a store this large is emptied whole the
// next time an error is set, so ended threads cannot make it grow without end.
constexpr std::size_t c_maxRecords = 2000;

struct ErrorRecord {
  std::int32_t code = 0;
  String text;
};

class LastErrorStore {
 public:
  void set(uintc thread, std::int32_t code, const String& text) {
    std::lock_guard<CodeLock> guard(m_lock);
    if (m_records.size() >= c_maxRecords) {
      m_records.clear();
    }
    ErrorRecord& record = m_records[thread];
    record.code = code;
    record.text = text;
  }

  std::int32_t code(uintc thread) {
    std::lock_guard<CodeLock> guard(m_lock);
    return m_records[thread].code;
  }

  // A handle sharing the record's text buffer: it stays alive in the handle
  // whatever other threads do to the store afterwards.
  String text(uintc thread) {
    std::lock_guard<CodeLock> guard(m_lock);
    return m_records[thread].text;
  }

 private:
  CodeLock m_lock;
  std::map<uintc, ErrorRecord> m_records;
};

LastErrorStore g_store;

}  // namespace
}  // namespace kpl

extern "C" {

void KPLI_CALL kplISetLastError(std::int32_t code, const char16_t* text) {
  // A missing text is a caller's slip; the code still gets through, with an empty text.
  if (!KPL_ASSERT(text != c_null)) {
    text = u"";
  }
  // The store reports no failures: without memory for the record, the error is lost.
  kpl::callAtBoundary(
      [code, text] {
        // Copied before locking, so the lock covers only the map operation.
        const kpl::String copy(text);
        kpl::g_store.set(kpl::currentThreadId(), code, copy);
      },
      [] {});
}

std::int32_t KPLI_CALL kplIGetLastError() {
  return kpl::callAtBoundary([] { return kpl::g_store.code(kpl::currentThreadId()); },
                             [] { return std::int32_t{0}; });
}

const char16_t* KPLI_CALL kplIGetLastErrorStr() {
  return kpl::callAtBoundary(
      [] {
        // The caller gets characters that this thread alone keeps alive: another thread
        // that empties the store cannot free them under the caller's feet.
        kpl::String& text = kpl::threadText();
        text = kpl::g_store.text(kpl::currentThreadId());
        return text.data();
      },
      [] { return u""; });
}
}
