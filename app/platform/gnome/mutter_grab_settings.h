#pragma once
// mutter's XWayland grab settings through GIO's GSettings, on whatever back
// end the session uses (dconf on a desktop, a key file in tests). Reads come
// from the back end's local copy and writes are sent without waiting, so
// neither waits for the dconf service.

#include "ui/xwayland_grab_settings.h"

typedef struct _GSettings GSettings;

namespace platform::gnome {

class MutterGrabSettings final : public ui::XWaylandGrabSettings {
 public:
  MutterGrabSettings();
  ~MutterGrabSettings() override;

  // false when mutter's schema is not installed, or when GLib has no settings
  // store of the desktop's (only memory: without dconf's GIO module).
  bool read(ui::XWaylandGrabKeys& keys) override;
  bool write(const ui::XWaylandGrabKeys& keys) override;

 private:
  // Null without mutter's schema or a lasting store.
  GSettings* m_settings = nullptr;
};

}  // namespace platform::gnome
