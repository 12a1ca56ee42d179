#pragma once
// The desktop's keyboard and pointer for lock screens. Windows that ask for
// them form a stack: the newest shown one holds both; when it goes, the one
// before takes them over in the same step (a new grab replaces ours without a
// release in between, so no other program can slip in). The X server refuses
// a grab while another program holds one or while the window is not yet
// viewable; renew() tries again, and the window raises call it.

#include <QObject>
#include <QWidget>
#include <vector>

namespace ui::qt {

class InputGrabs {
 public:
  // Needs the application object.
  InputGrabs();

  // The window (shown now) becomes the holder.
  void take(QWidget* window);
  // The window stops asking; if it held the grabs they pass to the one before,
  // or are released when none is left.
  void forget(QWidget* window);
  // Grabs again for the window if it is the holder and the grabs are not held:
  // refused earlier (another program held one, a popup menu of ours was open)
  // or lost since (that menu closed).
  void renew(QWidget* window);

  QWidget* holder() const { return m_windows.empty() ? nullptr : m_windows.back(); }
  // The holder has both the keyboard and the pointer, as far as the server's
  // answers and the focus since tell.
  bool isHeld() const { return m_held; }

 private:
  void grab(QWidget* window);
  void noteFocus(QWindow* focus);

  QObject m_focusWatch;  // ends the focus connection with this object
  std::vector<QWidget*> m_windows;
  bool m_held = false;
};

// Lends the grabs to a window that Qt makes and runs itself (a message box)
// while it is shown, when a window of ours holds them: keys typed into the
// box must reach it, and the box must not leave the desktop open. The grabs
// go back to the window before as soon as a button of the box is pressed,
// while the box is still mapped.
class GrabWhileShown : public QObject {
 public:
  GrabWhileShown(InputGrabs& grabs, QWidget& window);
  GrabWhileShown(const GrabWhileShown&) = delete;
  GrabWhileShown& operator=(const GrabWhileShown&) = delete;
  ~GrabWhileShown() override;

  // Gives the grabs back now (the box is about to close).
  void giveBack();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  InputGrabs& m_grabs;
  QWidget& m_window;
  bool m_lending;
};

}  // namespace ui::qt
