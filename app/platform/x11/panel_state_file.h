#pragma once
// The panels this process has hidden, kept on disk as well as in memory, so
// that a later start puts them back when the process that hid them died
// without doing so (a crash, SIGKILL). One file per X display under
// $XDG_RUNTIME_DIR/quillrest/, written atomically; without $XDG_RUNTIME_DIR
// nothing is kept. No X11 types: the caller converts.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ui::x11 {

struct SavedPanel {
  unsigned long window = 0;
  int x = 0;
  int y = 0;
  std::vector<std::string> state;  // _NET_WM_STATE atoms by name
};

struct PanelState {
  pid_t owner = 0;
  std::vector<SavedPanel> panels;
};

// The file for the display (as DisplayString names it); empty without $XDG_RUNTIME_DIR.
std::string panelStateFilePath(const std::string& displayName);

class PanelStateFile {
 public:
  explicit PanelStateFile(const std::string& displayName);

  // Replaces the file with these panels, owned by this process; false when it
  // cannot be written (or there is no place for it).
  bool write(const std::vector<SavedPanel>& panels) const;
  // What the file holds; nothing when it is missing or unreadable.
  std::optional<PanelState> read() const;
  void remove() const;

 private:
  std::string m_path;
};

// The process runs (or is a zombie not yet reaped).
bool isProcessAlive(pid_t pid);

}  // namespace ui::x11
