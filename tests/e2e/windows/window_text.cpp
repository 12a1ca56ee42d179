// window_text TITLE [CONTROL_ID] - prints the text of the top-level window titled TITLE, or of
// its control CONTROL_ID, in UTF-8. The desktop tests run it in the program's Wine prefix: the
// X server sees only the program's top-level windows and pixels, not the texts of controls
// (the question's factors, the settings dialog's fields). Exit status 1 when there is no such
// window or control, 2 on a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  return bytes;
}

std::wstring textOf(HWND window) {
  // WM_GETTEXT, unlike GetWindowTextW, also reads the controls of another process's window.
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: window_text TITLE [CONTROL_ID]\n", stderr);
    return 2;
  }
  HWND window = FindWindowW(nullptr, argv[1]);
  if (window != nullptr && argc == 3)
    window = GetDlgItem(window, static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
  if (window == nullptr) return 1;
  std::printf("%s\n", utf8(textOf(window)).c_str());
  return 0;
}
