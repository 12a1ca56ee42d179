#pragma once
// The reminder: a small window flush in the bottom-right corner of the
// primary screen that counts the last seconds before a rest in red digits.
// It never takes the focus, and closes itself through the cycle when the
// count reaches zero.

#include "ui/dialog.h"
#include "ui/painter.h"

class CkplToolDlg;

class CPreviousNotifyDlg : public ui::Dialog {
 public:
  CPreviousNotifyDlg(CkplToolDlg& owner, uintc countdown);

  uintc countdown() const { return m_countdown; }

 protected:
  bool onInitDialog() override;
  // Enter and Escape do nothing.
  void onOK() override;
  void onCancel() override;
  void onTimer(int id) override;
  bool onEraseBackground(ui::Painter& painter) override;
  void onPaint(ui::Painter& painter) override;

 private:
  CkplToolDlg& m_owner;
  ui::Font m_font;
  uintc m_countdown;
};
