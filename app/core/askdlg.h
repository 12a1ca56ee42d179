#pragma once
// The question window: the only way out of a rest before its time. It asks
// for the product of two numbers from 0 to 99; the right answer asks the
// main window to end the rest, and the window stays until the lock screen
// closes it. A wrong answer only clears the field.

#include "ui/dialog.h"

class CAskDlg : public ui::Dialog {
 public:
  static constexpr const kpl::wchar* c_title = u"kplAskDlg";

  CAskDlg();

  int firstFactor() const { return m_firstFactor; }
  int secondFactor() const { return m_secondFactor; }

 protected:
  bool onInitDialog() override;
  // Checks the answer.
  void onOK() override;
  void onCancel() override;

 private:
  int m_firstFactor = 0;
  int m_secondFactor = 0;
};
