/*
 * Passes a message box request to the current back end, with the owner's window as parent if there
 * is one, and returns 0 without a back end.
 */
#include "ui/message_box.h"

#include "ui/backend.h"
#include "ui/dialog.h"

namespace ui {

int messageBox(Dialog* owner, const kpl::String& text, const kpl::String& caption, uintc style) {
  Backend* backend = currentBackend();
  if (backend == c_null) return 0;
  MessageBoxRequest request;
  request.text = text;
  request.caption = caption;
  request.style = style;
  return backend->messageBox(owner != c_null ? owner->peer() : c_null, request);
}

}  // namespace ui
