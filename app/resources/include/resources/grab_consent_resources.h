#pragma once
// The question, asked once in a GNOME Wayland session, whether the program
// may change GNOME's keyboard grab settings for itself.

#include "ui/dialog_template.h"

namespace resources {

constexpr int c_idGrabConsentDialog = 140;

// OK agrees, Cancel declines.
const ui::DialogTemplate& grabConsentTemplate();

}  // namespace resources
