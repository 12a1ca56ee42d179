#pragma once
// Helpers for the tests of streams, XML documents and profile files: a
// temporary folder per test, whole-file reads and writes, conversions between
// kpl::String and UTF-8 for readable comparisons, and capture of assertion
// reports and log lines.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kpl/assert_kpl.h"
#include "kpl/string_kpl.h"
#include "support/log_capture.h"

namespace kpl_test {

namespace fs = std::filesystem;

inline std::string utf8(const kpl::String& text) {
  const kpl::String bytes = kpl::StringC::wstrToUtf8(text);
  return std::string(bytes.narrowData(), bytes.length());
}

inline kpl::String wide(const std::string& utf8Text) {
  return kpl::StringC::utf8ToWStr(utf8Text.data(), static_cast<uintc>(utf8Text.size()));
}

// The same units below 0x100 as a narrow string (element size 1), for the
// operations that must take either kind of string.
inline kpl::String narrow(const std::u16string& units) {
  std::string bytes;
  for (char16_t unit : units) bytes += static_cast<char>(unit);
  return kpl::String(bytes.data(), static_cast<uintc>(bytes.size()));
}

// A new folder under the system's temporary folder, removed with its content.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() / ("kpl-file-" + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(candidate, error)) m_path = candidate;
    }
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }

  const fs::path& path() const { return m_path; }
  fs::path file(const std::string& name) const { return m_path / fs::u8path(name); }
  // The path of a file in the folder as the library takes it.
  kpl::String widePath(const std::string& name) const { return wide(file(name).u8string()); }
  // The names of everything in the folder.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_path))
      names.push_back(entry.path().filename().u8string());
    return names;
  }

 private:
  fs::path m_path;
};

inline std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects the assertion reports (expression texts) and log lines made while it lives.
class DiagnosticCapture {
 public:
  DiagnosticCapture() {
    asserts().clear();
    m_previousAssert = kpl::setAssertHandler(onAssert);
  }
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;
  ~DiagnosticCapture() { kpl::setAssertHandler(m_previousAssert); }

  static std::vector<std::string>& asserts() {
    static std::vector<std::string> s_asserts;
    return s_asserts;
  }
  const std::vector<std::string>& logs() const { return m_log.lines(); }

 private:
  static void onAssert(const char* expression, const char*, int) { asserts().emplace_back(expression); }

  kpl::AssertHandler m_previousAssert;
  LogCapture m_log;
};

}  // namespace kpl_test
