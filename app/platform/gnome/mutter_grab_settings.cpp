#include "mutter_grab_settings.h"

#include <gio/gio.h>
// For the back end's kind: the settings must reach the desktop's store, not stay in memory.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include <vector>

namespace platform::gnome {

namespace {

constexpr const char* c_schema = "org.gnome.mutter.wayland";
constexpr const char* c_allowGrabsKey = "xwayland-allow-grabs";
constexpr const char* c_accessRulesKey = "xwayland-grab-access-rules";

// Without dconf's GIO module GLib keeps settings in memory: what it reads are only the defaults, and
// what is written is gone with the process.
bool backendKeepsSettings() {
  GSettingsBackend* backend = g_settings_backend_get_default();
  const char* kind = G_OBJECT_TYPE_NAME(backend);
  const bool keeps =
      g_strcmp0(kind, "GMemorySettingsBackend") != 0 && g_strcmp0(kind, "GNullSettingsBackend") != 0;
  g_object_unref(backend);
  return keeps;
}

}  // namespace

MutterGrabSettings::MutterGrabSettings() {
  if (!backendKeepsSettings()) return;
  // g_settings_new aborts the process for a schema that is not installed: look first.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  GSettingsSchema* schema =
      source != nullptr ? g_settings_schema_source_lookup(source, c_schema, TRUE) : nullptr;
  if (schema == nullptr) return;
  if (g_settings_schema_has_key(schema, c_allowGrabsKey) &&
      g_settings_schema_has_key(schema, c_accessRulesKey)) {
    m_settings = g_settings_new(c_schema);
  }
  g_settings_schema_unref(schema);
}

MutterGrabSettings::~MutterGrabSettings() {
  if (m_settings != nullptr) g_object_unref(m_settings);
}

bool MutterGrabSettings::read(ui::XWaylandGrabKeys& keys) {
  if (m_settings == nullptr) return false;
  keys.allowGrabs = g_settings_get_boolean(m_settings, c_allowGrabsKey) != FALSE;
  keys.accessRules.clear();
  gchar** rules = g_settings_get_strv(m_settings, c_accessRulesKey);
  for (gchar** rule = rules; rule != nullptr && *rule != nullptr; ++rule)
    keys.accessRules.emplace_back(*rule);
  g_strfreev(rules);
  return true;
}

bool MutterGrabSettings::write(const ui::XWaylandGrabKeys& keys) {
  if (m_settings == nullptr) return false;
  std::vector<const gchar*> rules;
  for (const std::string& rule : keys.accessRules) rules.push_back(rule.c_str());
  rules.push_back(nullptr);
  // Both or neither: a delayed-apply batch reaches the back end as one change.
  g_settings_delay(m_settings);
  const bool set =
      g_settings_set_strv(m_settings, c_accessRulesKey, rules.data()) != FALSE &&
      g_settings_set_boolean(m_settings, c_allowGrabsKey, keys.allowGrabs ? TRUE : FALSE) != FALSE;
  if (set) {
    g_settings_apply(m_settings);
  } else {
    g_settings_revert(m_settings);
  }
  return set;
}

}  // namespace platform::gnome
