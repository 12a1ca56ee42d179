/*
 * Answers reads from memory and accepts or refuses writes as the test's two flags say, leaving the
 * stored keys unchanged on refusal.
 */
#include "fake_grab_settings.h"

namespace ui::fake {

bool FakeGrabSettings::read(XWaylandGrabKeys& out) {
  if (!readable) return false;
  out = keys;
  return true;
}

bool FakeGrabSettings::write(const XWaylandGrabKeys& in) {
  // Recorded before the check, so a refused attempt shows in the timeline too.
  m_backend.record("desktop", "grabSettings.write" + describe(in) + (writable ? "" : " refused"));
  if (!writable) return false;
  keys = in;
  return true;
}

std::string FakeGrabSettings::describe(const XWaylandGrabKeys& keys) {
  std::string text = keys.allowGrabs ? "(1,[" : "(0,[";
  for (std::size_t i = 0; i < keys.accessRules.size(); ++i) {
    text += (i == 0 ? "\"" : ",\"") + keys.accessRules[i] + "\"";
  }
  return text + "])";
}

}  // namespace ui::fake
