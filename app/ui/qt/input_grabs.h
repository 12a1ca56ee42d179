#pragma once
// The desktop's keyboard and pointer for lock screens. Windows that ask for
// them form a stack: the newest shown one holds both; when it goes, the one
// before takes them over in the same step (a new grab replaces ours without a
// release in between, so no other program can slip in). The X server refuses
// a grab while another program holds one or while the window is not yet
// viewable; renew() tries again, and the window raises call it.

#include <QWidget>
#include <vector>

namespace ui::qt {

class InputGrabs {
 public:
  // The window (shown now) becomes the holder.
  void take(QWidget* window);
  // The window stops asking; if it held the grabs they pass to the one before,
  // or are released when none is left.
  void forget(QWidget* window);
  // Grabs again for the window if it is the holder and a grab was refused
  // earlier (another program held one, or a popup menu of ours was open).
  void renew(QWidget* window);

  QWidget* holder() const { return m_windows.empty() ? nullptr : m_windows.back(); }
  // The holder has both the keyboard and the pointer (as far as we know).
  bool isHeld() const { return m_held; }

 private:
  void grab(QWidget* window);

  std::vector<QWidget*> m_windows;
  bool m_held = false;
};

}  // namespace ui::qt
