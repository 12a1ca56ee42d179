// The settings file "Quillrest.xml" and the daily records "%Y-%m-%d.xml", both
// in the profile directory: a folder "profile" next to the executable when it
// exists (a portable install), else "korrimand.Quillrest" in the user's
// application-data folder, created on the first write. Without a home folder
// there is no profile directory: the defaults are used and nothing is written.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "kpl/assert_kpl.h"
#include "kpl/log_kpl.h"
#include "kpl/path_kpl.h"
#include "kpl/profilefile_kpl.h"
#include "kpltoolapp.h"
#include "log_text.h"
#include "os/uptime.h"
#include "resources/text_catalogue.h"

namespace {

constexpr const kpl::wchar* c_portableFolder = u"profile";
constexpr const kpl::wchar* c_appDataFolder = u"korrimand.Quillrest";
constexpr const kpl::wchar* c_settingsFile = u"Quillrest.xml";
constexpr const kpl::wchar* c_dailyRecordPattern = u"%Y-%m-%d.xml";
constexpr const kpl::wchar* c_startupTimePattern = u"%Y-%m-%d %H-%M-%S";
constexpr const kpl::wchar* c_rootName = u"profile";
constexpr const kpl::wchar* c_startupTimeKey = u"startup_time";
constexpr std::int64_t c_startupTimeLeeway = 60;  // seconds a recorded first start may lie ahead of now
constexpr const kpl::wchar* c_relaxMusicKey = u"relaxMusic";
constexpr const kpl::wchar* c_relaxNoticeMusicKey = u"relaxNoticeMusic";
constexpr const kpl::wchar* c_relaxEndMusicKey = u"relaxEndMusic";
constexpr const kpl::wchar* c_workTimeKey = u"workTime";
constexpr const kpl::wchar* c_relaxTimeKey = u"relaxTime";
constexpr const kpl::wchar* c_homeModeKey = u"homeMode";
constexpr const kpl::wchar* c_relaxAtFullScreenKey = u"relaxAtFullScreen";
constexpr const kpl::wchar* c_naturalBreaksKey = u"naturalBreaks";
constexpr const kpl::wchar* c_languageKey = u"language";

// Every value lies directly under the root.
const kpl::String& rootSection() {
  static const kpl::String section;
  return section;
}

// The folder name below parent, ending in the platform's separator as every folder path does.
kpl::String subfolder(const kpl::String& parent, const kpl::wchar* name) {
  kpl::String folder = parent + name;
  folder += kpl::pathSeparator();
  return folder;
}

// Empty when neither a portable folder nor the user's configuration folder exists.
kpl::String resolveProfileDirectory(const kpl::String& moduleDirectory) {
  const kpl::String portable = subfolder(moduleDirectory, c_portableFolder);
  if (kpl::isDirExist(portable)) return portable;
  const kpl::String appData = kpl::getAppDataDir();
  return appData.isEmpty() ? appData : subfolder(appData, c_appDataFolder);
}

uintc readNumber(kpl::ProfileFile& profile, const kpl::wchar* key) {
  return static_cast<uintc>(profile.getIntValue(rootSection(), kpl::String(key), 0));
}

void writeNumber(kpl::ProfileFile& profile, const kpl::wchar* key, uintc value) {
  profile.setIntValue(rootSection(), kpl::String(key), static_cast<std::int32_t>(value));
}

kpl::String readText(kpl::ProfileFile& profile, const kpl::wchar* key, const kpl::wchar* fallback) {
  return profile.getValue(rootSection(), kpl::String(key), kpl::String(fallback));
}

// A sound path is stored only when it is not the default file, so that the
// defaults follow the program when it moves.
void writeSoundPath(kpl::ProfileFile& profile, const kpl::wchar* key, const kpl::String& path,
                    const kpl::String& defaultPath) {
  if (path != defaultPath) profile.setValue(rootSection(), kpl::String(key), path);
}

// True when text holds the pattern's literal characters in their places and a
// number of at least one digit for each conversion, so that the parser reads
// every field instead of leaving some at 0. Numbers need not be zero-padded;
// text after the last field is ignored, as the parser ignores it.
bool fillsEveryField(const kpl::wchar* text, const kpl::wchar* pattern) {
  auto isDigit = [](kpl::wchar c) { return c >= u'0' && c <= u'9'; };
  for (; *pattern != 0; ++pattern) {
    if (*pattern == u'%') {
      ++pattern;  // the conversion letter
      if (!isDigit(*text)) return false;
      while (isDigit(*text)) ++text;
    } else if (*text == *pattern) {
      ++text;
    } else {
      return false;
    }
  }
  return true;
}

// The parser does not range-check, and mktime would carry "2013-13-45" over
// into another date.
bool fieldsInRange(const std::tm& fields) {
  static const int c_daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (fields.tm_mon < 0 || fields.tm_mon > 11 || fields.tm_hour < 0 || fields.tm_hour > 23 ||
      fields.tm_min < 0 || fields.tm_min > 59 || fields.tm_sec < 0 || fields.tm_sec > 59) {
    return false;
  }
  const std::int64_t year = std::int64_t{1900} + fields.tm_year;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = c_daysInMonth[fields.tm_mon] + (fields.tm_mon == 1 && leap ? 1 : 0);
  return fields.tm_mday >= 1 && fields.tm_mday <= days;
}

// The day's first start as today's record holds it. Any text that names a real
// moment is taken as it parses, also a hand-edited one with numbers that are
// not zero-padded, and the record is left as it is. Refused, so that the
// caller takes the boot time and rewrites the record: a missing text, one that
// stops short of the seconds, a field out of range, a moment before 1970
// (which would make every day look long) and one more than a minute ahead of
// now (the first start cannot lie in the future; the minute allows for clock
// adjustments).
bool readStartupTime(const kpl::String& text, const kpl::Time& now, kpl::Time& result) {
  const kpl::String wideText = kpl::StringC::strToWStr(text);
  if (!fillsEveryField(wideText.data(), c_startupTimePattern)) return false;
  if (!fieldsInRange(kpl::getTmFromStr(wideText.data(), c_startupTimePattern))) return false;
  const kpl::Time parsed = kpl::getTimeFromStr(wideText, c_startupTimePattern);
  if (parsed.timeValue() < 0 || parsed.timeValue() > now.timeValue() + c_startupTimeLeeway) return false;
  result = parsed;
  return true;
}

// Why the settings file gave no settings; reason is errno as the load left it: a
// file that cannot be read (a folder, say) may still leave a syntax error behind.
void logUnreadSettings(kpl::ProfileFile& settings, const kpl::String& path, int reason) {
  const std::string file = logText(path);
  const kpl::String syntaxError = settings.document().lastError();
  if (reason == ENOENT) {
    kpl::logInfo("no settings file %s yet: the defaults apply", file.c_str());
  } else if (reason != 0 || syntaxError.isEmpty()) {
    kpl::logWarning("settings file %s cannot be read (%s): the defaults apply", file.c_str(),
                    std::strerror(reason != 0 ? reason : EIO));
  } else {
    kpl::logWarning("settings file %s not understood (%s): the defaults apply", file.c_str(),
                    logText(syntaxError).c_str());
  }
}

// When the computer was started: now minus the time since boot.
kpl::Time bootTime() {
  const std::uint64_t up = std::min<std::uint64_t>(uptimeSeconds(), UINT32_MAX);
  kpl::Time boot = kpl::getCurTime();
  boot -= kpl::TimeCount(static_cast<uintc>(up));
  return boot;
}

}  // namespace

void CkplToolApp::LoadSettings(const kpl::String& moduleDirectory) {
  m_moduleDirectory = moduleDirectory;
  ResetSettings();
  m_profileDirectory = resolveProfileDirectory(moduleDirectory);
  kpl::logInfo("profile folder %s", logText(m_profileDirectory).c_str());
  // An empty directory would read and write in the current folder.
  const bool hasProfile = !m_profileDirectory.isEmpty();
  // Saves that died midway leave files nothing else would ever remove.
  if (hasProfile) kpl::ProfileFile::removeLeftoversOfDeadSaves(m_profileDirectory);

  kpl::ProfileFile settings;
  const kpl::String settingsPath = m_profileDirectory + c_settingsFile;
  errno = 0;
  if (!hasProfile) {
    kpl::logWarning("no usable home folder: the settings stay in memory");
  } else if (!settings.load(settingsPath)) {
    logUnreadSettings(settings, settingsPath, errno);
  } else {
    kpl::logInfo("settings read from %s", logText(settingsPath).c_str());
    const kpl::wchar* marker = c_defaultMarker;
    m_relaxMusic = readText(settings, c_relaxMusicKey, marker);
    m_relaxNoticeMusic = readText(settings, c_relaxNoticeMusicKey, marker);
    m_relaxEndMusic = readText(settings, c_relaxEndMusicKey, marker);
    m_workTime.setSize(readNumber(settings, c_workTimeKey));
    m_relaxTime.setSize(readNumber(settings, c_relaxTimeKey));
    // A file without the key means company mode, unlike no file at all.
    m_homeMode = readNumber(settings, c_homeModeKey) == 1;
    m_relaxAtFullScreen = readNumber(settings, c_relaxAtFullScreenKey) == 1;
    // The opt-ins count as chosen once their keys are in the file, and so are written back.
    m_naturalBreaksChosen = !readText(settings, c_naturalBreaksKey, u"").isEmpty();
    m_naturalBreaks = readNumber(settings, c_naturalBreaksKey) == 1;
    m_language = readText(settings, c_languageKey, u"");
  }
  NormaliseSettings();
  kpl::logInfo("work %u s, rest %u s, %s mode, rests %s full-screen programs", m_workTime.size(),
               m_relaxTime.size(), m_homeMode ? "home" : "company",
               m_relaxAtFullScreen ? "over" : "wait for");
  if (!hasProfile) {
    m_startupTime = bootTime();
    return;
  }

  // The day's first start stays fixed across further starts that day: the
  // first one writes it, later ones read it back.
  const kpl::String recordPath = m_profileDirectory + kpl::getCurTimeStr(c_dailyRecordPattern);
  kpl::ProfileFile record;
  if (record.load(recordPath) &&
      readStartupTime(readText(record, c_startupTimeKey, u""), kpl::getCurTime(), m_startupTime)) {
    kpl::logDebug("first start today %s, from %s",
                  logText(m_startupTime.format(c_startupTimePattern)).c_str(), logText(recordPath).c_str());
    return;
  }
  m_startupTime = bootTime();
  record.create(kpl::String(c_rootName));
  record.setValue(rootSection(), kpl::String(c_startupTimeKey), m_startupTime.format(c_startupTimePattern));
  errno = 0;
  if (!kpl::createDir(m_profileDirectory) || !record.saveAs(recordPath)) {
    kpl::logWarning("cannot write today's record %s: %s", logText(recordPath).c_str(),
                    std::strerror(errno != 0 ? errno : EIO));
  }
}

bool CkplToolApp::SaveSettings(SaveFailure* failure) {
  // Only after LoadSettings, which sets the module directory.
  if (!KPL_ASSERT(!m_moduleDirectory.isEmpty())) return false;
  if (m_profileDirectory.isEmpty()) {
    if (failure != c_null) {
      failure->path = kpl::String(c_settingsFile);
      failure->reason = resources::tr(c_noHomeFolderReason);
    }
    return false;
  }
  const kpl::String path = m_profileDirectory + c_settingsFile;
  // errno is read at once, before anything else can change it.
  auto fail = [&] {
    // No errno at all (the text could not be made) is still no success.
    const int reason = errno != 0 ? errno : EIO;
    kpl::logError("cannot save the settings to %s: %s", logText(path).c_str(), std::strerror(reason));
    if (failure != c_null) {
      failure->path = path;
      failure->reason = kpl::StringC::strToWStr(std::strerror(reason));
    }
    return false;
  };
  errno = 0;
  // A folder that cannot be made fails the save for that reason, not for the missing folder.
  if (!kpl::createDir(m_profileDirectory)) return fail();
  kpl::ProfileFile settings;
  settings.create(kpl::String(c_rootName));
  writeSoundPath(settings, c_relaxMusicKey, m_relaxMusic, m_moduleDirectory + c_relaxMusicFile);
  writeSoundPath(settings, c_relaxNoticeMusicKey, m_relaxNoticeMusic,
                 m_moduleDirectory + c_relaxNoticeMusicFile);
  writeSoundPath(settings, c_relaxEndMusicKey, m_relaxEndMusic, m_moduleDirectory + c_relaxEndMusicFile);
  writeNumber(settings, c_workTimeKey, m_workTime.size());
  writeNumber(settings, c_relaxTimeKey, m_relaxTime.size());
  writeNumber(settings, c_homeModeKey, m_homeMode ? 1 : 0);
  writeNumber(settings, c_relaxAtFullScreenKey, m_relaxAtFullScreen ? 1 : 0);
  if (m_naturalBreaksChosen) writeNumber(settings, c_naturalBreaksKey, m_naturalBreaks ? 1 : 0);
  if (!m_language.isEmpty()) settings.setValue(rootSection(), kpl::String(c_languageKey), m_language);
  errno = 0;
  if (!settings.saveAs(path)) return fail();
  kpl::logInfo("settings saved to %s", logText(path).c_str());
  return true;
}
