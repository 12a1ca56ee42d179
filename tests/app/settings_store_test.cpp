// The settings file and the daily record on disk, each test in its own
// temporary folder with a fixed clock, uptime, home folder and TZ=UTC.

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "kpltoolapp.h"
#include "support/environment.h"
#include "support/log_capture.h"
#include "support/process_ids.h"

namespace {

namespace fs = std::filesystem;
using apptest::c_clockStart;
using apptest::folder;
using apptest::folderText;
using apptest::g_now;
using apptest::g_uptime;
using apptest::readBytes;
using apptest::utf8;
using apptest::wide;
using apptest::writeBytes;

// The bytes a save must produce when no value was changed. No sound key appears, because a path
// equal to its default is left out. Lines end in CR LF, and the last 12 bytes are the closing root
// tag with its line end, which the opt-in tests cut off to add further keys.
const std::string c_defaultSettingsBytes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<profile>\r\n"
    " <workTime>3120</workTime>\r\n"
    " <relaxTime>480</relaxTime>\r\n"
    " <homeMode>1</homeMode>\r\n"
    " <relaxAtFullScreen>0</relaxAtFullScreen>\r\n"
    "</profile>\r\n";

// Builds the exact bytes of a daily record around one start-up text. The text goes in unescaped
// and unchecked, so the refusal tests can pass malformed dates through it too.
std::string dailyRecordBytes(const std::string& startupTime) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<profile>\r\n"
         " <startup_time>" +
         startupTime +
         "</startup_time>\r\n"
         "</profile>\r\n";
}

// Shares one application object and the two candidate profile folders among the tests. Nothing is
// loaded during set-up, so a test can place files or move the clock before it calls load().
class SettingsStore : public apptest::TempFolderFixture {
 protected:
  // The per-user folder, chosen when there is no folder named profile next to the executable.
  fs::path appDataProfile() const { return m_config / "korrimand.Quillrest"; }
  // The folder next to the executable. It has to be created by a test before load() to be chosen,
  // and then it takes precedence over the per-user one.
  fs::path portableProfile() const { return m_bin / "profile"; }
  void load() { m_app.LoadSettings(folder(m_bin)); }
  // The program's next start: the record back at its values of construction,
  // then loaded again (there is one application object at a time).
  CkplToolApp& startAgain() {
    // The same object is reused, so the reference returned here and m_app are one record. Anything
    // to be compared across the restart must be copied out before this call.
    m_app.clear();
    load();
    return m_app;
  }
  std::string binPath(const std::string& relative) const { return (m_bin / relative).u8string(); }

  CkplToolApp m_app;
};

TEST_F(SettingsStore, NoFilesGivesTheDefaultsAndWritesTodaysRecord) {
  // Capturing begins before load(), as the lines checked below are written during it.
  const kpl_test::LogCapture log;
  load();
  const std::string profile = folderText(appDataProfile());
  // The whole list is compared, so an additional line logged at start fails the test as well as a
  // changed one.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "info: profile folder " + profile,
                             "info: no settings file " + profile + "Quillrest.xml yet: the defaults apply",
                             "info: work 3120 s, rest 480 s, home mode, rests wait for full-screen programs",
                         }));
  EXPECT_TRUE(m_app.m_homeMode);
  EXPECT_FALSE(m_app.m_relaxAtFullScreen);
  EXPECT_EQ(m_app.m_workTime.size(), 3120u);
  EXPECT_EQ(m_app.m_relaxTime.size(), 480u);
  EXPECT_EQ(utf8(m_app.m_relaxMusic), binPath("resource/relax.mp3"));
  EXPECT_EQ(utf8(m_app.m_relaxNoticeMusic), binPath("resource/relaxNotice.mp3"));
  EXPECT_EQ(utf8(m_app.m_relaxEndMusic), binPath("resource/relaxEnd.mp3"));
  EXPECT_EQ(utf8(m_app.m_profileDirectory), folderText(appDataProfile()));
  // The fixed clock stands at 09:15:02 and the uptime is 3600 s, which puts the start-up at
  // 08:15:02, the time in the record checked next.
  EXPECT_EQ(m_app.m_startupTime.timeValue(), c_clockStart - 3600);
  EXPECT_EQ(readBytes(appDataProfile() / "2013-06-06.xml"), dailyRecordBytes("2013-06-06 08-15-02"));
  // Loading writes the daily record but no settings file; that one appears only with a save.
  EXPECT_FALSE(fs::exists(appDataProfile() / "Quillrest.xml"));
}

TEST_F(SettingsStore, SavedDefaultsAreTheDocumentedFileAndLoadBack) {
  load();
  m_app.SaveSettings();
  EXPECT_EQ(readBytes(appDataProfile() / "Quillrest.xml"), c_defaultSettingsBytes);

  // Copies, because startAgain() clears the very object these paths are read from.
  const kpl::String music = m_app.m_relaxMusic;
  const kpl::String notice = m_app.m_relaxNoticeMusic;
  const kpl::String end = m_app.m_relaxEndMusic;
  const CkplToolApp& again = startAgain();
  EXPECT_TRUE(again.m_homeMode);
  EXPECT_FALSE(again.m_relaxAtFullScreen);
  EXPECT_EQ(again.m_workTime.size(), 3120u);
  EXPECT_EQ(again.m_relaxTime.size(), 480u);
  EXPECT_EQ(again.m_relaxMusic, music);
  EXPECT_EQ(again.m_relaxNoticeMusic, notice);
  EXPECT_EQ(again.m_relaxEndMusic, end);
}

TEST_F(SettingsStore, SoundPathsAreWrittenOnlyWhenTheyDifferFromTheDefaults) {
  load();
  // Spaces, characters beyond ASCII and the markup characters <, >, & and the double quote are all
  // in one path, so the saved text must be escaped and the loaded text must come back unescaped.
  const std::string music = "/home/用户/音乐/休息 <1> & \"2\".mp3";
  m_app.m_relaxMusic = wide(music);
  // The default ends in relaxEnd.mp3. The comparison with it is case-sensitive, so this path
  // counts as different and gets its key, while the untouched notice sound gets none.
  m_app.m_relaxEndMusic = wide(binPath("resource/relaxend.mp3"));  // differs in case only
  m_app.m_workTime.setSize(600);
  // The largest 32-bit unsigned value, which must survive the way to text and back without turning
  // negative or wrapping to 0.
  m_app.m_relaxTime.setSize(4294967295u);
  m_app.m_homeMode = false;
  m_app.m_relaxAtFullScreen = true;
  m_app.SaveSettings();
  EXPECT_EQ(readBytes(appDataProfile() / "Quillrest.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<profile>\r\n"
            " <relaxMusic>/home/用户/音乐/休息 &lt;1&gt; &amp; &quot;2&quot;.mp3</relaxMusic>\r\n"
            " <relaxEndMusic>" +
                binPath("resource/relaxend.mp3") +
                "</relaxEndMusic>\r\n"
                " <workTime>600</workTime>\r\n"
                " <relaxTime>4294967295</relaxTime>\r\n"
                " <homeMode>0</homeMode>\r\n"
                " <relaxAtFullScreen>1</relaxAtFullScreen>\r\n"
                "</profile>\r\n");

  // The notice sound has no key in the file, so after this start it must be filled in from the
  // default again, while the other two come from the file.
  const CkplToolApp& again = startAgain();
  EXPECT_EQ(utf8(again.m_relaxMusic), music);
  EXPECT_EQ(utf8(again.m_relaxNoticeMusic), binPath("resource/relaxNotice.mp3"));
  EXPECT_EQ(utf8(again.m_relaxEndMusic), binPath("resource/relaxend.mp3"));
  EXPECT_EQ(again.m_workTime.size(), 600u);
  EXPECT_EQ(again.m_relaxTime.size(), 4294967295u);
  EXPECT_FALSE(again.m_homeMode);
  EXPECT_TRUE(again.m_relaxAtFullScreen);
}

TEST_F(SettingsStore, SecondStartTheSameDayReadsTheFirstStartBack) {
  load();
  // Kept to show that the second start leaves the day's record byte for byte as it was.
  const std::string record = readBytes(appDataProfile() / "2013-06-06.xml");
  // Taken afresh, the start-up time would now be 11:15:02 minus 60 s, or 11:14:02. The expected
  // 08:15:02 can therefore only come from the record on disk.
  g_now += 7200;  // two hours later, after a reboot
  g_uptime = 60;
  const CkplToolApp& second = startAgain();
  EXPECT_EQ(second.m_startupTime.timeValue(), c_clockStart - 3600);
  EXPECT_EQ(readBytes(appDataProfile() / "2013-06-06.xml"), record);
}

TEST_F(SettingsStore, NextDayGetsItsOwnRecordAndLeavesTheOldOne) {
  load();
  const std::string record = readBytes(appDataProfile() / "2013-06-06.xml");
  // One day in seconds. The date in the record's file name changes with it, so no record exists
  // yet for the new day.
  g_now += 86400;
  g_uptime = 600;
  const CkplToolApp& nextDay = startAgain();
  // The new record comes from the clock and the uptime: 09:15:02 less 600 s is 09:05:02 on June 7.
  EXPECT_EQ(nextDay.m_startupTime.timeValue(), c_clockStart + 86400 - 600);
  EXPECT_EQ(readBytes(appDataProfile() / "2013-06-07.xml"), dailyRecordBytes("2013-06-07 09-05-02"));
  EXPECT_EQ(readBytes(appDataProfile() / "2013-06-06.xml"), record);
}

struct UptimeRow {
  // Seconds since boot, as the replaced uptime source reports them.
  std::uint64_t uptime;
  // The expected record text, in UTC.
  const char* startupTime;
};

// GoogleTest prints a failing row through this operator; without it the row would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const UptimeRow& row) { return out << row.uptime << " s"; }

class BootTime : public SettingsStore, public ::testing::WithParamInterface<UptimeRow> {};

// Up to a few months of uptime; a 32-bit millisecond counter would have
// wrapped after 4294967 seconds.
TEST_P(BootTime, IsNowMinusTheUptime) {
  // Set before load(), which is when the uptime is read.
  g_uptime = GetParam().uptime;
  load();
  EXPECT_EQ(m_app.m_startupTime.timeValue(), c_clockStart - static_cast<std::int64_t>(GetParam().uptime));
  // The file is named after today even when the boot lies weeks back; only the text inside carries
  // the boot date.
  EXPECT_EQ(readBytes(appDataProfile() / "2013-06-06.xml"), dailyRecordBytes(GetParam().startupTime));
}

// 33302 s is 9 h 15 min 2 s, so that boot falls exactly on midnight. 4294967 s is 49 days, 17 h 2
// min 47 s, which gives 16:12:15 on April 17, and the next row is one second more to step over the
// 32-bit millisecond limit. 5184000 s is 60 whole days, so the time of day stays the same.
INSTANTIATE_TEST_SUITE_P(Uptimes, BootTime,
                         ::testing::Values(UptimeRow{0, "2013-06-06 09-15-02"},
                                           UptimeRow{33302, "2013-06-06 00-00-00"},
                                           UptimeRow{4294967, "2013-04-17 16-12-15"},
                                           UptimeRow{4294968, "2013-04-17 16-12-14"},
                                           UptimeRow{5184000, "2013-04-07 09-15-02"}));

// Where both files go, by what exists next to the executable and in the home folder.
struct PlaceRow {
  const char* name;
  // Whether a folder named profile is created next to the executable before the start.
  bool portableFolder;
  // False removes XDG_CONFIG_HOME, so the per-user folder is looked for below .config in the home
  // folder instead.
  bool xdgConfigHome;
  const char* binName;  // the executable's folder, also with characters beyond ASCII
};

std::ostream& operator<<(std::ostream& out, const PlaceRow& row) { return out << row.name; }

// Builds on the plain folder fixture and not on SettingsStore, since the latter already holds an
// application object and only one may exist at a time. The test makes its own.
class ProfilePlace : public apptest::TempFolderFixture, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(ProfilePlace, BothFilesGoToTheChosenFolder) {
  const PlaceRow& row = GetParam();
  const fs::path bin = m_root / row.binName;
  fs::create_directories(bin);
  if (row.portableFolder) fs::create_directory(bin / "profile");
  // Must happen before LoadSettings, which chooses the profile folder.
  if (!row.xdgConfigHome) kpl::test::setVariable("XDG_CONFIG_HOME", nullptr);
  const fs::path appData =
      row.xdgConfigHome ? m_config / "korrimand.Quillrest" : m_root / "home/.config/korrimand.Quillrest";
  // The folder next to the executable wins whenever it exists, whatever the environment says.
  const fs::path expected = row.portableFolder ? bin / "profile" : appData;

  CkplToolApp app;
  app.LoadSettings(folder(bin));
  EXPECT_EQ(utf8(app.m_profileDirectory), folderText(expected));
  app.m_workTime.setSize(600);
  app.SaveSettings();

  EXPECT_TRUE(fs::exists(expected / "2013-06-06.xml"));
  EXPECT_TRUE(fs::exists(expected / "Quillrest.xml"));
  // With a portable folder the per-user one must not even be created; without it, the start has to
  // create it.
  EXPECT_EQ(fs::exists(appData), !row.portableFolder);

  // Clearing puts the work time back to its default, so the 600 found after the second load proves
  // that the file was read from the same place it was saved to.
  app.clear();
  app.LoadSettings(folder(bin));
  EXPECT_EQ(app.m_workTime.size(), 600u);
}

// Covers the portable folder with and without XDG_CONFIG_HOME, as the variable must make no
// difference there, and program folders whose names hold a blank or characters beyond ASCII.
const PlaceRow c_placeRows[] = {PlaceRow{"ConfigHome", false, true, "bin"},
#ifndef _WIN32  // without APPDATA Windows names the real roaming folder, not one of the test's
                                PlaceRow{"HomeDotConfig", false, false, "bin"},
                                PlaceRow{"NextToExecutableWithoutConfig", true, false, "bin"},
#endif
                                PlaceRow{"NextToExecutable", true, true, "bin"},
                                PlaceRow{"ChineseProgramFolder", true, true, "程序 目录"},
                                PlaceRow{"ChineseProgramFolderNoProfile", false, true, "程序"}};

INSTANTIATE_TEST_SUITE_P(Places, ProfilePlace, ::testing::ValuesIn(c_placeRows), apptest::RowName());

// The choice of the portable place depends on a folder being there, not merely on the name
// existing. A plain file of that name is passed over and keeps its content.
TEST_F(SettingsStore, ProfileFileNamedLikeTheFolderIsNotTakenForIt) {
  writeBytes(portableProfile(), "not a folder");
  load();
  EXPECT_EQ(utf8(m_app.m_profileDirectory), folderText(appDataProfile()));
  EXPECT_EQ(readBytes(portableProfile()), "not a folder");
}

// One key changed at a time in an otherwise complete file: the record's seven
// values, as text, with "$BIN/" standing for the executable's folder.
struct ValueRow {
  // Must be spelled as in c_keys. A name not found there changes nothing, and the row would then
  // only test the base values.
  const char* key;
  // Null and empty text differ for the sounds: a missing key gives the bundled file, an empty one
  // gives an empty path. For the work time both give the default.
  const char* value;  // null: the key is left out
  // The value after loading, in the form recordAsText() gives it.
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ValueRow& row) {
  return out << row.key << "=" << (row.value != nullptr ? row.value : "(missing)");
}

// The order is shared with c_baseValues and with the list recordAsText() returns. The test pairs
// them by index, so a new key has to be added at the same position in all three.
const char* const c_keys[] = {"relaxMusic", "relaxNoticeMusic", "relaxEndMusic",    "workTime",
                              "relaxTime",  "homeMode",         "relaxAtFullScreen"};
// The paths, the times and the full-screen value differ from the built-in defaults, so a key that
// was not read shows up as a default in the comparison.
const char* const c_baseValues[] = {
    "/music/relax.mp3", "/music/notice.mp3", "/music/end.mp3", "600", "120", "1", "1"};

class SettingsValue : public SettingsStore, public ::testing::WithParamInterface<ValueRow> {
 protected:
  // Turns the loaded record into seven texts, so one vector comparison checks the changed key and
  // also that the other six were not disturbed by it.
  std::vector<std::string> recordAsText() const {
    // Joining with an empty name appends a separator, so the prefix ends at a folder boundary and
    // a sibling folder with a longer name cannot match.
    const std::string bin = (m_bin / "").string();
    auto path = [&](const kpl::String& value) {
      std::string text = utf8(value);
      // Replaces the folder of this run with a fixed mark, which lets the table name default
      // paths. Paths outside the folder pass through unchanged.
      if (text.compare(0, bin.size(), bin) == 0) text = "$BIN/" + text.substr(bin.size());
      return text;
    };
    return {path(m_app.m_relaxMusic),
            path(m_app.m_relaxNoticeMusic),
            path(m_app.m_relaxEndMusic),
            std::to_string(m_app.m_workTime.size()),
            std::to_string(m_app.m_relaxTime.size()),
            m_app.m_homeMode ? "1" : "0",
            m_app.m_relaxAtFullScreen ? "1" : "0"};
  }
};

TEST_P(SettingsValue, ReadsAsTheRecordExpects) {
  const ValueRow& row = GetParam();
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n";
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(c_keys); ++i) {
    // Made into a string so that the characters are compared and not two pointers.
    const bool changed = std::string(c_keys[i]) == row.key;
    const char* value = changed ? row.value : c_baseValues[i];
    // A null value writes no line at all, which is how the missing-key rows are made. Values go in
    // as they stand, so a row has to bring its own entities, such as &amp; for an ampersand.
    if (value != nullptr) file += std::string(" <") + c_keys[i] + ">" + value + "</" + c_keys[i] + ">\r\n";
    expected.push_back(changed ? row.expected : c_baseValues[i]);
  }
  file += "</profile>\r\n";
  fs::create_directory(portableProfile());
  writeBytes(portableProfile() / "Quillrest.xml", file);
  load();
  EXPECT_EQ(recordAsText(), expected);
  // Loading must not tidy up the file, even when a value in it was replaced by a default.
  EXPECT_EQ(readBytes(portableProfile() / "Quillrest.xml"), file);
}

// Digits are read up to the first other character, and a time of 0 means the default: 600abc gives
// 600, abc gives 3120. Large numbers wrap modulo 2^32, so 4294967296 becomes 0 and then 3120,
// while the 30-digit one leaves 1312754386. The switches are on only for the number 1. A missing
// homeMode in an existing file is off, although without a file it is on. The word default stands
// for the bundled sound only in exactly this spelling.
const ValueRow c_valueRows[] = {
    {"workTime", nullptr, "3120"},
    {"workTime", "", "3120"},
    {"workTime", "0", "3120"},
    {"workTime", "600abc", "600"},
    {"workTime", "abc", "3120"},
    {"workTime", "-5", "3120"},
    {"workTime", " 600", "600"},  // blanks after a start tag are not text
    {"workTime", "4294967295", "4294967295"},
    {"workTime", "4294967296", "3120"},
    {"workTime", "123456789012345678901234567890", "1312754386"},
    {"relaxTime", nullptr, "480"},
    {"relaxTime", "600abc", "600"},
    {"relaxTime", "abc", "480"},
    {"relaxTime", "-5", "480"},
    {"relaxTime", "4294967295", "4294967295"},
    {"homeMode", nullptr, "0"},
    {"homeMode", "0", "0"},
    {"homeMode", "2", "0"},
    {"homeMode", "01", "1"},
    {"homeMode", "1abc", "1"},
    {"homeMode", "-1", "0"},
    {"relaxAtFullScreen", nullptr, "0"},
    {"relaxAtFullScreen", "0", "0"},
    {"relaxAtFullScreen", "yes", "0"},
    {"relaxMusic", nullptr, "$BIN/resource/relax.mp3"},
    {"relaxMusic", "default", "$BIN/resource/relax.mp3"},
    {"relaxMusic", "Default", "Default"},
    {"relaxMusic", "default ", "default "},
    {"relaxMusic", "", ""},
    {"relaxMusic", "/音乐/休息 1.mp3", "/音乐/休息 1.mp3"},
    {"relaxMusic", "&lt;a&amp;b&gt;.mp3", "<a&b>.mp3"},
    {"relaxMusic", "C:\\music\\relax.mp3", "C:\\music\\relax.mp3"},
    {"relaxNoticeMusic", nullptr, "$BIN/resource/relaxNotice.mp3"},
    {"relaxNoticeMusic", "default", "$BIN/resource/relaxNotice.mp3"},
    {"relaxNoticeMusic", "relaxNotice.mp3", "relaxNotice.mp3"},
    {"relaxEndMusic", nullptr, "$BIN/resource/relaxEnd.mp3"},
    {"relaxEndMusic", "default", "$BIN/resource/relaxEnd.mp3"},
    {"relaxEndMusic", "/提示/结束.mp3", "/提示/结束.mp3"},
};

// No name generator is given, so the tests are numbered by row. A row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, SettingsValue, ::testing::ValuesIn(c_valueRows));

// Files that do not load: the built-in defaults apply and the file stays as it is.
struct BadFileRow {
  const char* name;
  // A string and not a character pointer, because one of the rows has a zero byte in the middle.
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const BadFileRow& row) { return out << row.name; }

class UnloadableSettings : public SettingsStore, public ::testing::WithParamInterface<BadFileRow> {};

TEST_P(UnloadableSettings, GiveTheDefaultsAndStayUntouchedUntilSaved) {
  fs::create_directory(portableProfile());
  const fs::path file = portableProfile() / "Quillrest.xml";
  writeBytes(file, GetParam().bytes);
  const kpl_test::LogCapture log;
  load();
  // Stops the test here if the warning is missing, as the next check reads the second line.
  ASSERT_GE(log.lines().size(), 2u);
  // rfind with position 0 matches only at the beginning, so this compares the prefix and leaves
  // the parser's reason in the parentheses open.
  EXPECT_EQ(log.lines()[1].rfind("warning: settings file " + file.u8string() + " not understood (", 0), 0u)
      << log.lines()[1];
  EXPECT_TRUE(m_app.m_homeMode);
  EXPECT_FALSE(m_app.m_relaxAtFullScreen);
  // Several of the files carry a workTime of 600. Finding 3120 shows that nothing read before the
  // error is kept.
  EXPECT_EQ(m_app.m_workTime.size(), 3120u);
  EXPECT_EQ(m_app.m_relaxTime.size(), 480u);
  EXPECT_EQ(utf8(m_app.m_relaxMusic), binPath("resource/relax.mp3"));
  EXPECT_EQ(readBytes(file), GetParam().bytes);

  // An explicit save is what replaces the file, and the result is then the full default file with
  // nothing of the old content.
  m_app.SaveSettings();
  EXPECT_EQ(readBytes(file), c_defaultSettingsBytes);
}

// The garbage row passes its length of 18, since a zero byte inside would otherwise end the string
// early. The last row is well-formed and is refused for its size alone: its padding is 1048576
// bytes before the tags are counted.
INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableSettings,
    ::testing::Values(
        BadFileRow{"Empty", ""}, BadFileRow{"Garbage", std::string("\x01\xff\xfe garbage \x00 <<>>", 18)},
        BadFileRow{"NoDeclaration", "<profile><workTime>600</workTime></profile>"},
        BadFileRow{"Truncated", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n <workTime>600"},
        BadFileRow{
            "MismatchedTags",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><workTime>600</relaxTime></profile>"},
        BadFileRow{"DeclarationOnly", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"},
        BadFileRow{"AboveOneMegabyte",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><workTime>600</workTime>"
                   "<pad>" +
                       std::string(1 << 20, 'x') + "</pad></profile>\r\n"}),
    apptest::RowName());

// A save that died midway leaves its new file; the next start removes it,
// but not that of a save still running.
TEST_F(SettingsStore, StartRemovesTheLeftoversOfDeadSaves) {
  // The id of a process that has already ended; 0 means that none could be made, and the test
  // could then prove nothing.
  const std::uint64_t child = kpl::test::deadProcessId();
  ASSERT_NE(child, 0u) << "no child process could be started";
  fs::create_directories(appDataProfile());
  // A temporary file is named after its target, followed by .tmp, the id of the writing process, a
  // dash and a number. The id is what lets a later start tell an abandoned file from one still in
  // use.
  const std::string dead = "Quillrest.xml.tmp" + std::to_string(child) + "-0";
  // Carries the id of the test itself, which is certainly alive during load(), so this file has to
  // stay.
  const std::string running = "2013-06-06.xml.tmp" + std::to_string(kpl::test::ownProcessId()) + "-4";
  writeBytes(appDataProfile() / dead, "partial");
  writeBytes(appDataProfile() / running, "partial");
  load();
  EXPECT_FALSE(fs::exists(appDataProfile() / dead));
  EXPECT_TRUE(fs::exists(appDataProfile() / running));
}

TEST_F(SettingsStore, SettingsFileThatIsAFolderGivesTheDefaults) {
  // Also creates the profile folder above it, so the portable place is chosen and the start meets
  // a folder where the settings file should be.
  fs::create_directories(portableProfile() / "Quillrest.xml");
  const kpl_test::LogCapture log;
  load();
  ASSERT_GE(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[1], "warning: settings file " + (portableProfile() / "Quillrest.xml").u8string() +
                                " cannot be read (Is a directory): the defaults apply");
  EXPECT_TRUE(m_app.m_homeMode);
  EXPECT_EQ(m_app.m_workTime.size(), 3120u);
  // The save is refused too, and the folder is still there afterwards instead of being replaced.
  EXPECT_FALSE(m_app.SaveSettings());
  EXPECT_TRUE(fs::is_directory(portableProfile() / "Quillrest.xml"));
}

// A save that cannot be done says so, with the file and the system's reason,
// and leaves what was on disk alone.
TEST_F(SettingsStore, FailedSaveNamesTheFileAndTheReason) {
  const struct {
    const char* name;
    // Puts the obstacle in place; it receives the path of the per-user profile folder, which does
    // not exist at that moment.
    std::function<void(const fs::path& profile)> block;
    const char* reason;
  } cases[] = {
      {"folder in the file's place", [](const fs::path& p) { fs::create_directories(p / "Quillrest.xml"); },
       "Is a directory"},
      {"file in the folder's place", [](const fs::path& p) { writeBytes(p, "in the way"); }, "File exists"},
  };
  for (const auto& c : cases) {
    // Removes the obstacle of the case before, along with anything that start wrote. The second
    // case needs a plain file where the first one left a folder.
    fs::remove_all(appDataProfile());
    c.block(appDataProfile());
    // Only the second case has bytes to protect. For the first this stays empty and the comparison
    // at the end of the loop is skipped.
    const std::string before = fs::is_regular_file(appDataProfile()) ? readBytes(appDataProfile()) : "";
    // Runs before the capture begins, so the list below holds the save's own message and not those
    // of the start.
    startAgain();
    CkplToolApp::SaveFailure failure;
    const kpl_test::LogCapture log;
    EXPECT_FALSE(m_app.SaveSettings(&failure)) << c.name;
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"error: cannot save the settings to " +
                                       (appDataProfile() / "Quillrest.xml").u8string() + ": " + c.reason})
        << c.name;
    // The caller is given the same path and reason as the log, here through the optional argument
    // that other tests leave out.
    EXPECT_EQ(utf8(failure.path), (appDataProfile() / "Quillrest.xml").u8string()) << c.name;
    EXPECT_EQ(utf8(failure.reason), c.reason) << c.name;
    if (!before.empty()) {
      EXPECT_EQ(readBytes(appDataProfile()), before) << c.name;
    }
  }
  // With the obstacle gone the same object must save again, so an earlier failure leaves no
  // lasting effect.
  fs::remove_all(appDataProfile());
  startAgain();
  EXPECT_TRUE(m_app.SaveSettings()) << "and a save that can be done is one";
}

#ifndef _WIN32  // user ids and the user database are POSIX's
// A user id that the user database does not know, with neither HOME nor
// XDG_CONFIG_HOME: the defaults hold, and the save says why it cannot be done
// instead of writing below "/" or into the current folder.
TEST_F(SettingsStore, WithoutAnyHomeFolderNothingIsWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may take a user id the user database does not know";
  // Only a starting point: the loop below counts up until it reaches an id without an entry in the
  // user database.
  uid_t unknown = 54321;
  while (::getpwuid(unknown) != nullptr) ++unknown;
  // Becomes the current folder of the child. It is opened to everyone below, so a stray write into
  // the current folder would succeed and be noticed, not be stopped by permissions.
  const fs::path work = m_root / "work";
  fs::create_directories(work);
  ::chmod(m_root.c_str(), 0777);
  ::chmod(work.c_str(), 0777);
  // Giving up root cannot be undone in the same process, and the environment is changed as well,
  // so both happen in a child and the tests that follow are not affected.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must end through _exit on every path. Returning would let it carry on with the test
  // run and clean up the folders the parent still uses.
  if (child == 0) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    // The order matters: groups and group id have to change while the process is still root,
    // because after setuid it no longer may. Exit code 3 keeps a failed preparation apart from a
    // failed check, which gives 1.
    if (::chdir(work.c_str()) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(unknown) != 0 ||
        ::setuid(unknown) != 0) {
      ::_exit(3);
    }
    m_app.LoadSettings(folder(m_bin));
    CkplToolApp::SaveFailure failure;
    const bool saved = m_app.SaveSettings(&failure);
    // Without a profile folder the reported path is the bare file name; the reason only has to be
    // present, its wording is left open.
    const bool explained = utf8(failure.path) == "Quillrest.xml" && !failure.reason.isEmpty();
    const bool defaults = m_app.m_workTime.size() == 3120 && m_app.m_profileDirectory.isEmpty();
    ::_exit(!saved && explained && defaults ? 0 : 1);
  }
  int status = 0;
  // Waiting comes before the folder checks, so the child has finished whatever it might write.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // False if a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_FALSE(fs::exists("/korrimand.Quillrest"));
}
#endif

// Today's record: a start-up time that names a real moment is taken as it
// parses and the record stays untouched; any other text is refused, the day's
// first start is taken afresh from the uptime and the record is written anew.
struct Zone {
  const char* tz;
  const char* bootText;  // the record written for a boot one hour before the clock's start
};

// Both constants describe the same moment, one hour before the fixed clock: 08:15:02 in UTC is
// 10:15:02 at two hours ahead. In the POSIX notation of the second the sign is reversed, so CET-1
// lies east of Greenwich.
const Zone c_utc{"UTC", "2013-06-06 08-15-02"};
// Central European summer time (UTC+2) on the clock's date, without the zone database.
const Zone c_summerTime{"CET-1CEST,M3.5.0,M10.5.0/3", "2013-06-06 10-15-02"};

struct RecordRow {
  const char* name;
  std::string bytes;
  // The expected moment in seconds since the epoch, independent of the row's zone.
  std::int64_t startupTime;
  // True if the record must keep its bytes; false if it must be replaced by one with the boot
  // time.
  bool taken;
  // Rows that name no zone run in UTC.
  Zone zone = c_utc;
};

std::ostream& operator<<(std::ostream& out, const RecordRow& row) { return out << row.name; }

class TodaysRecord : public SettingsStore, public ::testing::WithParamInterface<RecordRow> {
 protected:
  // The zone belongs to the whole process, so it is put back for the tests that follow. This also
  // runs after a failed check.
  void TearDown() override {
    kpl::test::setVariable("TZ", "UTC");
    kpl::test::readTimeZone();
    SettingsStore::TearDown();
  }
};

TEST_P(TodaysRecord, GivesTheStartupTime) {
  const RecordRow& row = GetParam();
  // The zone has to be in effect before load(), which reads and writes the record in local time.
  kpl::test::setVariable("TZ", row.zone.tz);
  kpl::test::readTimeZone();
  fs::create_directory(portableProfile());
  const fs::path file = portableProfile() / "2013-06-06.xml";
  writeBytes(file, row.bytes);
  load();
  EXPECT_EQ(m_app.m_startupTime.timeValue(), row.startupTime);
  // The short and long number forms show why the bytes are compared: an accepted record is not
  // rewritten in the usual form.
  EXPECT_EQ(readBytes(file), row.taken ? row.bytes : dailyRecordBytes(row.zone.bootText));
}

// Used to build files that parse as XML but do not contain the expected key.
const std::string c_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// The boot time, one hour before the clock's start (the fixture's uptime).
constexpr std::int64_t c_bootTime = c_clockStart - 3600;

// 07:00:01 lies 8101 s before 09:15:02. A record may be up to 60 s ahead of the clock: 09:16:02 is
// taken, 09:16:03 is not. The moment before the epoch is refused although it is a real date; its
// value would be -1, which mktime also returns for an error. In the summer-time row 10:30:00 is
// 08:30:00 UTC, 2702 s before the clock.
INSTANTIATE_TEST_SUITE_P(
    Records, TodaysRecord,
    ::testing::Values(
        RecordRow{"Valid", dailyRecordBytes("2013-06-06 07-00-01"), c_clockStart - 8101, true},
        RecordRow{"ShortNumbers", dailyRecordBytes("2013-6-6 7-0-1"), c_clockStart - 8101, true},
        RecordRow{"LongNumbers", dailyRecordBytes("2013-006-06 007-00-01"), c_clockStart - 8101, true},
        // Booted the evening before, first started today.
        RecordRow{"BootedYesterday", dailyRecordBytes("2013-06-05 23-00-00"), c_clockStart - 36902, true},
        RecordRow{"LeapDay", dailyRecordBytes("2012-02-29 09-15-02"), c_clockStart - 40003200, true},
        RecordRow{"LeapCentury", dailyRecordBytes("2000-02-29 09-15-02"), c_clockStart - 418694400, true},
        RecordRow{"Epoch", dailyRecordBytes("1970-01-01 00-00-00"), 0, true},
        RecordRow{"TrailingTextIgnored", dailyRecordBytes("2013-06-06 07-00-01x"), c_clockStart - 8101, true},
        RecordRow{"AMinuteAhead", dailyRecordBytes("2013-06-06 09-16-02"), c_clockStart + 60, true},
        RecordRow{"MoreThanAMinuteAhead", dailyRecordBytes("2013-06-06 09-16-03"), c_bootTime, false},
        RecordRow{"LaterToday", dailyRecordBytes("2013-06-06 23-59-59"), c_bootTime, false},
        RecordRow{"MissingKey", c_declaration + "<profile>\r\n <other>1</other>\r\n</profile>\r\n",
                  c_bootTime, false},
        RecordRow{"EmptyRoot", c_declaration + "<profile/>\r\n", c_bootTime, false},
        RecordRow{"EmptyText", dailyRecordBytes(""), c_bootTime, false},
        RecordRow{"Garbage", dailyRecordBytes("garbage"), c_bootTime, false},
        RecordRow{"Slashes", dailyRecordBytes("2013/06/06 07-00-01"), c_bootTime, false},
        RecordRow{"Colons", dailyRecordBytes("2013-06-06 07:00:01"), c_bootTime, false},
        RecordRow{"DateOnly", dailyRecordBytes("2013-06-06"), c_bootTime, false},
        RecordRow{"NoSeconds", dailyRecordBytes("2013-06-06 07-00-"), c_bootTime, false},
        RecordRow{"EmptyHour", dailyRecordBytes("2013-06-06 -00-01"), c_bootTime, false},
        RecordRow{"SignedNumber", dailyRecordBytes("2013-06-06 +7-00-01"), c_bootTime, false},
        // Fields out of range, on dates that mktime would carry over to a past moment.
        RecordRow{"OutOfRange", dailyRecordBytes("2012-13-45 99-99-99"), c_bootTime, false},
        RecordRow{"MonthZero", dailyRecordBytes("2013-00-06 07-00-01"), c_bootTime, false},
        RecordRow{"DayZero", dailyRecordBytes("2013-06-00 07-00-01"), c_bootTime, false},
        RecordRow{"April31", dailyRecordBytes("2013-04-31 07-00-01"), c_bootTime, false},
        RecordRow{"February29NotLeap", dailyRecordBytes("2013-02-29 07-00-01"), c_bootTime, false},
        RecordRow{"Hour24", dailyRecordBytes("2013-06-05 24-00-00"), c_bootTime, false},
        RecordRow{"Minute60", dailyRecordBytes("2013-06-06 07-60-00"), c_bootTime, false},
        RecordRow{"Second60", dailyRecordBytes("2013-06-06 07-00-60"), c_bootTime, false},
        RecordRow{"BeforeEpoch", dailyRecordBytes("1969-12-31 23-59-59"), c_bootTime, false},
        RecordRow{"HugeYear", dailyRecordBytes("99999999999-06-06 07-00-01"), c_bootTime, false},
        RecordRow{"NotXml", "startup_time=2013-06-06 07-00-01", c_bootTime, false},
        RecordRow{"EmptyFile", "", c_bootTime, false},
        // A second start within the first hour after a summer-time boot: read
        // as standard time, the first start would lie a quarter of an hour ahead.
        RecordRow{"SummerTime", dailyRecordBytes("2013-06-06 10-30-00"), c_clockStart - 2702, true,
                  c_summerTime},
        RecordRow{"SummerTimeAhead", dailyRecordBytes("2013-06-06 11-16-03"), c_bootTime, false,
                  c_summerTime}),
    apptest::RowName());

// The opt-ins' keys after the classic ones: each read when present, and
// written back only then (or once chosen), so a file without them keeps its bytes.
struct OptInRow {
  std::string name;
  // Inserted as complete lines, each with its indentation and line end, directly before the
  // closing root tag.
  std::string lines;  // the keys in the file, after the classic ones
  bool naturalBreaks;
  // Whether the key held any text. It is kept apart from the value because an explicit 0 has to be
  // written back, while a missing key must not appear in the file.
  bool chosen;
  const char* language;
  // Can differ from what was read: the text yes is saved as 0, and the keys are written in a fixed
  // order.
  std::string saved;  // the keys the next save writes
};

class OptInSettings : public SettingsStore, public ::testing::WithParamInterface<OptInRow> {};

TEST_P(OptInSettings, AreReadWhenPresentAndWrittenBackOnlyThen) {
  const OptInRow& row = GetParam();
  // Drops the 12 bytes of the closing root tag and its line end. The next line stops the test if
  // the default text ever ends differently.
  const std::string classic = c_defaultSettingsBytes.substr(0, c_defaultSettingsBytes.size() - 12);
  ASSERT_EQ(c_defaultSettingsBytes.substr(classic.size()), "</profile>\r\n");
  fs::create_directory(portableProfile());
  writeBytes(portableProfile() / "Quillrest.xml", classic + row.lines + "</profile>\r\n");
  load();
  EXPECT_EQ(m_app.m_naturalBreaks, row.naturalBreaks);
  EXPECT_EQ(m_app.m_naturalBreaksChosen, row.chosen);
  EXPECT_EQ(utf8(m_app.m_language), row.language);
  // The setting also has to arrive in the values handed on by cycleSettings(), not only in the
  // record.
  EXPECT_EQ(m_app.cycleSettings().naturalBreaks, row.naturalBreaks);
  ASSERT_TRUE(m_app.SaveSettings());
  EXPECT_EQ(readBytes(portableProfile() / "Quillrest.xml"), classic + row.saved + "</profile>\r\n");
}

const std::string c_on = " <naturalBreaks>1</naturalBreaks>\r\n";
const std::string c_off = " <naturalBreaks>0</naturalBreaks>\r\n";
const std::string c_english = " <language>en</language>\r\n";

// An empty naturalBreaks counts as missing and disappears with the next save, while any text in it
// counts as a choice. An unknown language is kept word for word. The last row reads the language
// first and saves it second.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptInSettings,
    ::testing::Values(OptInRow{"Neither", "", false, false, "", ""},
                      OptInRow{"NaturalBreaksOn", c_on, true, true, "", c_on},
                      OptInRow{"NaturalBreaksOff", c_off, false, true, "", c_off},
                      OptInRow{"NaturalBreaksNotANumber", " <naturalBreaks>yes</naturalBreaks>\r\n", false,
                               true, "", c_off},
                      OptInRow{"NaturalBreaksEmpty", " <naturalBreaks></naturalBreaks>\r\n", false, false, "",
                               ""},
                      OptInRow{"English", c_english, false, false, "en", c_english},
                      OptInRow{"Chinese", " <language>zh</language>\r\n", false, false, "zh",
                               " <language>zh</language>\r\n"},
                      // Another program's value is kept as it is; the interface stays Chinese.
                      OptInRow{"UnknownLanguage", " <language>fr</language>\r\n", false, false, "fr",
                               " <language>fr</language>\r\n"},
                      OptInRow{"BothInEitherOrder", c_english + c_on, true, true, "en", c_on + c_english}),
    apptest::RowName());

TEST_F(SettingsStore, OptInsChosenInMemoryAreWrittenAndReadBack) {
  load();
  m_app.m_naturalBreaks = true;
  // Set together with the value, since this flag stands for the user's choice that gets the key
  // into the file.
  m_app.m_naturalBreaksChosen = true;
  m_app.m_language = u"en";
  ASSERT_TRUE(m_app.SaveSettings());
  const std::string bytes = readBytes(appDataProfile() / "Quillrest.xml");
  // The opt-ins follow the classic keys, naturalBreaks before language, and the part before them
  // is the same as without opt-ins.
  EXPECT_EQ(bytes, c_defaultSettingsBytes.substr(0, c_defaultSettingsBytes.size() - 12) + c_on + c_english +
                       "</profile>\r\n");
  const CkplToolApp& again = startAgain();
  EXPECT_TRUE(again.m_naturalBreaks);
  EXPECT_TRUE(again.m_naturalBreaksChosen);
  EXPECT_EQ(utf8(again.m_language), "en");
}

}  // namespace
