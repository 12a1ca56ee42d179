#pragma once
// A modal message box. Tests answer it through their back end (the fake's
// queue of answers, or the Qt back end's hook) instead of a user.

#include "kpl/string_kpl.h"
#include "ui/messages.h"

namespace ui {

class Dialog;

// Shows text under caption (empty: the application's name) with the buttons
// and icon of style (MessageBoxStyle); returns the id of the button pressed
// (c_idOk, c_idCancel, c_idYes, c_idNo), 0 when no box could be shown.
int messageBox(Dialog* owner, const kpl::String& text, const kpl::String& caption = kpl::String(),
               uintc style = c_mbOk);

}  // namespace ui
