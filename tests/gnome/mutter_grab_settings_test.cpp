// mutter's two grab settings through GSettings, on the key-file back end that
// the test's environment names: what is written is read back, by a new reader
// too, and lands in the key file on disk; without mutter's schema or with
// settings only in memory nothing is read or written, and GIO does not end the
// process.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "mutter_grab_settings.h"

namespace {

using platform::gnome::MutterGrabSettings;
using ui::XWaylandGrabKeys;

std::string keyFileText() {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  std::ifstream in(std::string(home != nullptr ? home : "") + "/glib-2.0/settings/keyfile");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MutterGrabSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_STREQ(std::getenv("GSETTINGS_BACKEND"), "keyfile") << "the test must never touch the user's dconf";
    // Back to the schema's defaults, whatever an earlier test wrote.
    GSettings* raw = g_settings_new("org.gnome.mutter.wayland");
    g_settings_reset(raw, "xwayland-allow-grabs");
    g_settings_reset(raw, "xwayland-grab-access-rules");
    g_object_unref(raw);
  }
};

TEST_F(MutterGrabSettingsTest, ReadsMuttersDefaultsAndWritesBothKeysTogether) {
  MutterGrabSettings settings;
  XWaylandGrabKeys keys{true, {"left over"}};
  ASSERT_TRUE(settings.read(keys));
  EXPECT_FALSE(keys.allowGrabs);
  EXPECT_TRUE(keys.accessRules.empty()) << "Debian's mutter ships an empty rule list";

  const XWaylandGrabKeys wanted{true, {"gnome-boxes", "!Xephyr", "quillrest"}};
  ASSERT_TRUE(settings.write(wanted));
  XWaylandGrabKeys again;
  ASSERT_TRUE(settings.read(again));
  EXPECT_EQ(again, wanted);

  MutterGrabSettings other;
  XWaylandGrabKeys seen;
  ASSERT_TRUE(other.read(seen));
  EXPECT_EQ(seen, wanted) << "another reader sees the change";

  const std::string onDisk = keyFileText();
  EXPECT_NE(onDisk.find("[org/gnome/mutter/wayland]"), std::string::npos) << onDisk;
  EXPECT_NE(onDisk.find("xwayland-allow-grabs=true"), std::string::npos) << onDisk;
  EXPECT_NE(onDisk.find("xwayland-grab-access-rules=['gnome-boxes', '!Xephyr', 'quillrest']"),
            std::string::npos)
      << onDisk;
}

// Run without mutter's schema, and with GLib's memory back end: either way GNOME never sees the keys.
TEST(WithoutMutterSettings, NothingIsReadOrWritten) {
  MutterGrabSettings settings;
  XWaylandGrabKeys keys{true, {"kept"}};
  EXPECT_FALSE(settings.read(keys));
  EXPECT_EQ(keys, (XWaylandGrabKeys{true, {"kept"}}));
  EXPECT_FALSE(settings.write(XWaylandGrabKeys{true, {"quillrest"}}));
}

}  // namespace
