/*
 * Shows a framework message box request through MessageBoxW and turns the pressed button back into
 * a framework id. A request without a caption gets the program's file name as its title.
 */
#include "message_box.h"

#include <string>

#include "win32_text.h"

namespace ui::win32 {
namespace {

// The program's name: its file name without folder and extension.
std::wstring applicationName() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path);
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  // Only the last dot counts, and the folder is already cut off, so a dot in a folder name does no
  // harm: "C:\v1.2\my.tool.exe" gives "my.tool".
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos) name.erase(dot);
  return name;
}

}  // namespace

UINT messageBoxStyle(const MessageBoxRequest& request, HWND owner) {
  UINT style = request.style & (c_mbButtonMask | c_mbIconMask);
  if (owner != nullptr && (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
    style |= MB_TOPMOST | MB_SETFOREGROUND;
  return style;
}

int showMessageBox(HWND owner, const MessageBoxRequest& request) {
  const WideText text(request.text);
  const WideText caption(request.caption);
  // Held in a named local because MessageBoxW reads the pointer from c_str() for as long as the
  // box is open.
  const std::wstring fallbackCaption = request.caption.isEmpty() ? applicationName() : std::wstring();
  const int pressed =
      MessageBoxW(owner, text.get(), request.caption.isEmpty() ? fallbackCaption.c_str() : caption.get(),
                  messageBoxStyle(request, owner));
  switch (pressed) {
    case 0:
      return 0;
    case IDOK:
      return c_idOk;
    case IDYES:
      return c_idYes;
    case IDNO:
      return c_idNo;
    default:
      return c_idCancel;
  }
}

}  // namespace ui::win32
