/*
 * Searches a dialog's control table in template order, the order that also defines the radio
 * groups.
 */
#include "ui/dialog_template.h"

namespace ui {

const ControlTemplate* DialogTemplate::findControl(int controlId) const {
  for (const ControlTemplate& control : controls) {
    if (control.id == controlId) return &control;
  }
  return c_null;
}

std::vector<int> DialogTemplate::radioGroup(int controlId) const {
  std::vector<int> group;
  bool found = false;
  for (const ControlTemplate& control : controls) {
    const bool radio = control.kind == ControlKind::RadioButton;
    // A non-radio control or a group start ends the current run. With radio buttons 10 (start),
    // 11, 12 (start), 13, asking for 11 collects 10 and 11 and stops at 12; asking for 13 discards
    // the first run.
    if (!radio || (control.flags & c_ctlGroupStart) != 0) {
      if (found) break;
      group.clear();
    }
    if (!radio) continue;
    group.push_back(control.id);
    found = found || control.id == controlId;
  }
  if (!found) group.clear();
  return group;
}

int DialogTemplate::defaultButtonId() const {
  for (const ControlTemplate& control : controls) {
    if (control.kind == ControlKind::DefaultPushButton) return control.id;
  }
  return 1;
}

}  // namespace ui
