#pragma once
// kpl::CodeLock: a plain mutual-exclusion lock in the library's class tree.
// It meets BasicLockable, so std::lock_guard<CodeLock> holds it for a scope.

#include <mutex>

#include "kpl/object_kpl.h"

namespace kpl {

class CodeLock : public Object {
 public:
  CodeLock() = default;
  CodeLock(const CodeLock&) = delete;
  CodeLock& operator=(const CodeLock&) = delete;
  ~CodeLock() override;

  void lock() { m_mutex.lock(); }
  void unlock() { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};

}  // namespace kpl
