#pragma once
// A test program started beside the test as Windows starts programs, its
// stdout (and stderr, if wanted) on pipes to the test.

#include <windows.h>

#include <string>

namespace win32test {

class ChildProgram {
 public:
  // Starts `fileName` from the test's own folder with `arguments` after its
  // name; without `withStderr` it has no standard error at all.
  ChildProgram(const std::wstring& fileName, const std::wstring& arguments, bool withStderr);
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;
  // Ends the child if it still runs.
  ~ChildProgram();

  bool started() const { return m_process.hProcess != nullptr; }
  // The next line of its stdout without the line end; empty at the end.
  std::string readLine();
  // Everything it writes until it ends, without CRs, then its exit code.
  std::string readOut() { return readAll(m_out); }
  std::string readErr() { return readAll(m_err); }
  DWORD wait();
  // Ends it at once, as a crash would.
  void kill();

 private:
  static std::string readAll(HANDLE pipe);

  HANDLE m_out = nullptr;
  HANDLE m_err = nullptr;
  PROCESS_INFORMATION m_process{};
};

}  // namespace win32test
