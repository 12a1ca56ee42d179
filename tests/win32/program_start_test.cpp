// The program's start on Windows, in a child started as Windows starts
// programs: the command line comes out as UTF-8 arguments split by the
// system's rules, and the log reaches stderr when there is one, at the level
// the arguments ask for.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "child_program.h"

namespace win32test {
namespace {

struct ChildOutput {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
};

// Takes the output before wait(), since a child writing to a pipe that nobody empties can block
// and never exit. A failed start is only an EXPECT, so the steps after it still run.
ChildOutput runChild(const std::wstring& arguments, bool withStderr) {
  ChildProgram child(L"test_win32_program_start.exe", arguments, withStderr);
  EXPECT_TRUE(child.started()) << "error " << GetLastError();
  ChildOutput output;
  output.out = child.readOut();
  output.err = child.readErr();
  output.exitCode = child.wait();
  return output;
}

// Only text closed by a newline counts: "a\n\nb" gives "a" and "", and the trailing "b" is
// dropped. The child ends each argument with a newline, so none is lost.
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
  // The emoji is a surrogate pair on the UTF-16 command line and must come out as one four-byte
  // UTF-8 sequence. In the last case the backslashes make the quotes literal, so they neither
  // group nor split and one argument arrives.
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
    // With the name removed, the empty command line must leave no lines at all, which equals its
    // empty list.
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
  // The program's name and --verbose: the arguments still arrive, and neither log line ends up on
  // stdout.
  EXPECT_EQ(linesOf(output.out).size(), 2u);
}

}  // namespace
}  // namespace win32test
