#pragma once
// mutter's grab settings for scenario tests: held in memory, every write
// recorded into the fake back end's timeline under "desktop" as
// grabSettings.write(1,["a","quillrest"]).

#include <string>

#include "fake_backend.h"
#include "ui/xwayland_grab_settings.h"

namespace ui::fake {

class FakeGrabSettings final : public XWaylandGrabSettings {
 public:
  explicit FakeGrabSettings(FakeBackend& backend) : m_backend(backend) {}

  // --- the test's side
  XWaylandGrabKeys keys;
  // The desktop has the settings, but reading them fails (no schema).
  bool readable = true;
  // Writing them fails (a locked-down desktop).
  bool writable = true;

  // --- XWaylandGrabSettings
  bool read(XWaylandGrabKeys& out) override;
  bool write(const XWaylandGrabKeys& in) override;

  static std::string describe(const XWaylandGrabKeys& keys);

 private:
  FakeBackend& m_backend;
};

}  // namespace ui::fake
