/*
 * Starts a program with its output on two anonymous pipes and reads them with blocking calls. A
 * read ends when the last write handle of its pipe is closed, which is why the constructor gives
 * up its own copies once the child has them.
 */
#include "child_program.h"

namespace win32test {

namespace {

// Keeps the path up to and including the last backslash: C:\t\a.exe and b.exe give C:\t\b.exe.
std::wstring besideThisProgram(const std::wstring& fileName) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L'\\') + 1) + fileName;
}

}  // namespace

ChildProgram::ChildProgram(const std::wstring& fileName, const std::wstring& arguments, bool withStderr) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outWrite = nullptr;
  HANDLE errWrite = nullptr;
  CreatePipe(&m_out, &outWrite, &inherit, 0);
  CreatePipe(&m_err, &errWrite, &inherit, 0);
  // Both ends were created inheritable; the child shall get only the write ends.
  SetHandleInformation(m_out, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(m_err, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = outWrite;
  startup.hStdError = withStderr ? errWrite : nullptr;
  // Quoted because the folder may contain spaces. CreateProcessW may write into the command line,
  // so it needs a buffer of its own.
  std::wstring commandLine = L"\"" + besideThisProgram(fileName) + L"\" " + arguments;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &m_process)) {
    // A null process handle is what started() tests.
    m_process = PROCESS_INFORMATION{};
  }
  // Only the child writes: its end of the pipes closes when it ends.
  CloseHandle(outWrite);
  CloseHandle(errWrite);
}

ChildProgram::~ChildProgram() {
  if (started()) {
    kill();
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
  }
  CloseHandle(m_out);
  CloseHandle(m_err);
}

// Reads byte by byte, so that nothing after the line is taken from the pipe. An empty line and the
// end look the same to the caller.
std::string ChildProgram::readLine() {
  std::string line;
  char c = 0;
  DWORD got = 0;
  while (ReadFile(m_out, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
    if (c != '\r') line += c;
  }
  return line;
}

std::string ChildProgram::readAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    for (DWORD i = 0; i < got; ++i) {
      // Text-mode output ends its lines in CR LF.
      if (buffer[i] != '\r') text += buffer[i];
    }
  }
  return text;
}

// Gives 0 also when nothing was started, so check started() first. A child blocked on a full pipe
// never ends: read its output before waiting.
DWORD ChildProgram::wait() {
  DWORD exitCode = 0;
  if (!started()) return exitCode;
  WaitForSingleObject(m_process.hProcess, INFINITE);
  GetExitCodeProcess(m_process.hProcess, &exitCode);
  return exitCode;
}

// TerminateProcess only begins the end; the wait makes sure the child is gone on return. On a
// child that has already ended, the wait returns at once, so the destructor may call this again.
void ChildProgram::kill() {
  TerminateProcess(m_process.hProcess, 9);
  WaitForSingleObject(m_process.hProcess, INFINITE);
}

}  // namespace win32test
