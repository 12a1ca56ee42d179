// The application object's record outside of any file: its values at
// construction, before loading and after normalisation, and what the cycle reads.

#include <gtest/gtest.h>

#include "app_test_support.h"
#include "kpltoolapp.h"

namespace {

using apptest::utf8;

TEST(ApplicationRecord, ConstructionLeavesEverythingEmpty) {
  const CkplToolApp app;
  EXPECT_EQ(app.m_mainWindow, nullptr);
  EXPECT_TRUE(app.m_relaxMusic.isEmpty());
  EXPECT_TRUE(app.m_relaxNoticeMusic.isEmpty());
  EXPECT_TRUE(app.m_relaxEndMusic.isEmpty());
  EXPECT_EQ(app.m_workTime.size(), 0u);
  EXPECT_EQ(app.m_relaxTime.size(), 0u);
  EXPECT_EQ(app.m_startupTime.timeValue(), 0);
  EXPECT_FALSE(app.m_homeMode);
  EXPECT_FALSE(app.m_relaxAtFullScreen);
  EXPECT_TRUE(app.m_profileDirectory.isEmpty());
  EXPECT_FALSE(app.m_exitRequested);
  EXPECT_EQ(app.sound(), nullptr);
}

// Walks the record through its two stages. ResetSettings leaves the marker "default" as music path
// and 0 as work length; NormaliseSettings then turns these into real values, 3120 seconds (52
// minutes) of work and 480 seconds (8 minutes) of rest.
TEST(ApplicationRecord, NothingReadGivesHomeModeAndDefaultLengths) {
  CkplToolApp app;
  app.ResetSettings();
  EXPECT_EQ(utf8(app.m_relaxMusic), "default");
  EXPECT_EQ(app.m_workTime.size(), 0u);
  app.NormaliseSettings();
  EXPECT_TRUE(app.m_homeMode);
  EXPECT_FALSE(app.m_relaxAtFullScreen);
  EXPECT_EQ(app.m_workTime.size(), 3120u);
  EXPECT_EQ(app.m_relaxTime.size(), 480u);
  // Built by plain concatenation onto the module directory (none given here).
  EXPECT_EQ(utf8(app.m_relaxMusic), "resource/relax.mp3");
  EXPECT_EQ(utf8(app.m_relaxNoticeMusic), "resource/relaxNotice.mp3");
  EXPECT_EQ(utf8(app.m_relaxEndMusic), "resource/relaxEnd.mp3");
}

// Only the exact marker is replaced: "DEFAULT" in capitals stays as it is, so the comparison is
// case-sensitive. The lengths 1 and 4294967295, the smallest non-zero and the largest 32-bit
// value, come through unchanged, so normalisation does not limit them to a range.
TEST(ApplicationRecord, NormalisationKeepsEveryOtherValue) {
  CkplToolApp app;
  app.ResetSettings();
  app.m_relaxMusic = u"DEFAULT";
  app.m_workTime.setSize(1);
  app.m_relaxTime.setSize(4294967295u);
  app.NormaliseSettings();
  EXPECT_EQ(utf8(app.m_relaxMusic), "DEFAULT");
  EXPECT_EQ(app.m_workTime.size(), 1u);
  EXPECT_EQ(app.m_relaxTime.size(), 4294967295u);
}

// The values are set directly, without ResetSettings or NormaliseSettings, so cycleSettings() has
// to pass on what the record holds at the moment of the call. Home mode stays false here because
// normalisation has not run.
TEST(ApplicationRecord, CycleReadsTheCurrentValues) {
  CkplToolApp app;
  app.m_workTime.setSize(600);
  app.m_relaxTime.setSize(120);
  app.m_startupTime = kpl::Time(1370510102);
  app.m_homeMode = false;
  app.m_relaxAtFullScreen = true;
  const RestCycleSettings settings = app.cycleSettings();
  EXPECT_EQ(settings.workTime.size(), 600u);
  EXPECT_EQ(settings.relaxTime.size(), 120u);
  EXPECT_EQ(settings.startupTime.timeValue(), 1370510102);
  EXPECT_FALSE(settings.homeMode);
  EXPECT_TRUE(settings.relaxAtFullScreen);
}

}  // namespace
