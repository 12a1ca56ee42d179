// The program's start on Windows, in a child started as Windows starts
// programs: the command line comes out as UTF-8 arguments split by the
// system's rules, and the log reaches stderr when there is one, at the level
// the arguments ask for.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace win32test {
namespace {

struct ChildOutput {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

std::wstring childPath() {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"test_win32_program_start.exe";
}

std::string readAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  // Text-mode output ends its lines in CR LF.
  std::string lines;
  for (char c : text) {
    if (c != '\r') lines += c;
  }
  return lines;
}

// Runs the child with `arguments` after its name on the command line; without
// `withStderr` it has no standard error at all.
ChildOutput runChild(const std::wstring& arguments, bool withStderr) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr;
  HANDLE outWrite = nullptr;
  HANDLE errRead = nullptr;
  HANDLE errWrite = nullptr;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = outWrite;
  startup.hStdError = withStderr ? errWrite : nullptr;
  std::wstring commandLine = L"\"" + childPath() + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  ChildOutput output;
  const BOOL started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  EXPECT_TRUE(started) << "error " << GetLastError();
  if (started) {
    output.out = readAll(outRead);
    output.err = readAll(errRead);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &output.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return output;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(ProgramStartTest, TheCommandLineArrivesAsUtf8Arguments) {
  struct Case {
    std::wstring commandLine;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {L"", {}},
      {L"--verbose", {"--verbose"}},
      {L"\"two words\" plain", {"two words", "plain"}},
      {L"\u4efb\u52a1 caf\u00e9 \U0001F600", {"\xe4\xbb\xbb\xe5\x8a\xa1", "caf\xc3\xa9", "\xf0\x9f\x98\x80"}},
      {L"say\\\"quoted\\\"", {"say\"quoted\""}},
  };
  for (const Case& c : cases) {
    const ChildOutput output = runChild(c.commandLine, true);
    std::vector<std::string> lines = linesOf(output.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("test_win32_program_start.exe"), std::string::npos)
        << "the program's own name first";
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.arguments);
  }
}

TEST(ProgramStartTest, TheLogReachesStderrAtTheLevelAsked) {
  const ChildOutput quiet = runChild(L"", true);
  EXPECT_NE(quiet.err.find("info: info line, \xe4\xbb\xbb\xe5\x8a\xa1"), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.err.find("debug line"), std::string::npos);
  const ChildOutput verbose = runChild(L"--verbose", true);
  EXPECT_NE(verbose.err.find("debug: debug line"), std::string::npos) << verbose.err;
}

TEST(ProgramStartTest, AProgramWithoutStderrRunsAllTheSame) {
  const ChildOutput output = runChild(L"--verbose", false);
  EXPECT_EQ(output.exitCode, 0u);
  EXPECT_TRUE(output.err.empty());
  EXPECT_EQ(linesOf(output.out).size(), 2u);
}

}  // namespace
}  // namespace win32test
