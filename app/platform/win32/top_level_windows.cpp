#include "top_level_windows.h"

#include <algorithm>
#include <iterator>

namespace platform::win32 {

namespace {

// What EnumWindows hands each window.
struct TitleSearch {
  const std::vector<std::u16string>& titles;
  bool firstOnly;
  std::vector<wchar_t> buffer;
  std::vector<HWND> found;
};

BOOL CALLBACK collectTitled(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TitleSearch*>(context);
  // A longer title fills the buffer, and then matches none of the wanted ones.
  const int length =
      InternalGetWindowText(window, search.buffer.data(), static_cast<int>(search.buffer.size()));
  if (length <= 0) return TRUE;
  const std::u16string_view title(reinterpret_cast<const char16_t*>(search.buffer.data()),
                                  static_cast<std::size_t>(length));
  if (std::find(search.titles.begin(), search.titles.end(), title) == search.titles.end()) return TRUE;
  search.found.push_back(window);
  return search.firstOnly ? FALSE : TRUE;
}

struct ClassSearch {
  const std::vector<std::u16string>& classNames;
  std::vector<HWND> found;
};

BOOL CALLBACK collectOfClass(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ClassSearch*>(context);
  // The longest class name Windows allows is 256 characters.
  wchar_t name[258] = {};
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  const std::u16string_view className(reinterpret_cast<const char16_t*>(name),
                                      static_cast<std::size_t>(std::max(length, 0)));
  if (std::find(search.classNames.begin(), search.classNames.end(), className) != search.classNames.end()) {
    search.found.push_back(window);
  }
  return TRUE;
}

bool isOfThisThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

}  // namespace

std::vector<HWND> windowsTitled(const std::vector<std::u16string>& titles, bool firstOnly) {
  if (titles.empty()) return {};
  std::size_t longest = 0;
  for (const std::u16string& title : titles) longest = std::max(longest, title.size());
  // Room for one character more than the longest title, and the terminator.
  TitleSearch search{titles, firstOnly, std::vector<wchar_t>(longest + 2), {}};
  EnumWindows(&collectTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> windowsOfClasses(const std::vector<std::u16string>& classNames) {
  ClassSearch search{classNames, {}};
  EnumWindows(&collectOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool showWithoutWaiting(HWND window, int command) {
  if (!IsWindow(window)) return false;
  if (isOfThisThread(window)) {
    ShowWindow(window, command);
  } else {
    ShowWindowAsync(window, command);
  }
  return true;
}

bool raiseToTopmost(HWND window) {
  if (!IsWindow(window)) return false;
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // Another thread's window gets the request in its own queue, so that a hung one cannot hold us.
  if (!isOfThisThread(window)) flags |= SWP_ASYNCWINDOWPOS;
  return SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags) != FALSE;
}

}  // namespace platform::win32
