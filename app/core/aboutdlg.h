#pragma once
// The about box: the program's name, version and credit line. It closes with
// its button, Enter or Escape and changes nothing.

#include "ui/dialog.h"

class CAboutDlg : public ui::Dialog {
 public:
  CAboutDlg();
};
