#pragma once
// The application object: the one settings record that every window reads,
// the module directory the default sound paths are built from, and the sound
// slot with the only ways the program makes a sound. It starts the
// program (InitInstance: settings, then the main window hidden to the tray)
// and, once the event loop has ended, deletes the main window (ExitInstance).

#include <chrono>
#include <cstdint>
#include <memory>

#include "control.h"
#include "kpl/string_kpl.h"
#include "kpl/time_kpl.h"
#include "restcycle.h"
#include "sound_queue.h"
#include "ui/application.h"

namespace kpl {
class ISound;
}
class CkplToolDlg;

class CkplToolApp : public ui::Application {
 public:
  // Default sound files, relative to the module directory.
  static constexpr const kpl::wchar* c_relaxMusicFile = u"resource/relax.mp3";
  static constexpr const kpl::wchar* c_relaxNoticeMusicFile = u"resource/relaxNotice.mp3";
  static constexpr const kpl::wchar* c_relaxEndMusicFile = u"resource/relaxEnd.mp3";
  // A sound path that asks for the default file.
  static constexpr const kpl::wchar* c_defaultMarker = u"default";
  static constexpr uintc c_defaultWorkTime = 3120;  // 52 minutes
  static constexpr uintc c_defaultRelaxTime = 480;  // 8 minutes
  // The values of the language setting (and of --lang).
  static constexpr const kpl::wchar* c_languageEnglish = u"en";
  static constexpr const kpl::wchar* c_languageChinese = u"zh";
  // Why a save cannot be done when no folder is the user's.
  static constexpr const kpl::wchar* c_noHomeFolderReason =
      u"找不到用户的主文件夹（HOME 无效，用户数据库中也没有），设置无处可存。";
  // How long Exit waits for the sound work still queued (a stop, the release).
  static constexpr std::chrono::milliseconds c_soundFinishLimit{1500};

  // Texts empty, durations and times 0, both switches off, slot empty, the
  // sound work on a SoundWorker.
  CkplToolApp();
  CkplToolApp(const CkplToolApp&) = delete;
  CkplToolApp& operator=(const CkplToolApp&) = delete;
  ~CkplToolApp() override;

  // Loads the settings from the executable's folder, sets the interface's
  // language, creates the main window and hides it behind its tray icon. false when the window cannot be
  // made, so the event loop does not run without a window or an icon.
  bool InitInstance() override;
  // Deletes the main window object, then finishes the sound work; the event
  // loop's exit code.
  int ExitInstance() override;
  // A signal ends the program the way Exit does, so that a rest's changes
  // to the desktop are put back first.
  void onTerminationRequest() override;

  // The values before anything is read: home mode, no rests while a
  // full-screen program is in front, the "default" marker for every sound and
  // durations 0 (which normalisation turns into the default lengths), the
  // opt-ins off and unset.
  void ResetSettings();
  // Marker paths become the files under the module directory; zero durations
  // become the default lengths. Nothing else is checked.
  void NormaliseSettings();

  // Chooses the profile directory, reads the settings file, normalises the
  // record and takes the day's first start from today's daily record, writing
  // that record when it is missing. moduleDirectory is the executable's folder,
  // ending in "/" (the program passes kpl::getModuleDir()). Without a profile
  // directory (no portable folder and no home folder) the defaults are used and
  // nothing is read or written.
  void LoadSettings(const kpl::String& moduleDirectory);
  // Why a save failed: the file it was writing and the system's reason.
  struct SaveFailure {
    kpl::String path;
    kpl::String reason;
  };
  // Writes the whole settings file from the record (after the settings
  // dialog). false when it could not, the old file then left as it was and
  // failure (when given) saying why; always false without a profile directory.
  bool SaveSettings(SaveFailure* failure = c_null);

  // The executable's folder given to LoadSettings, ending in "/".
  const kpl::String& moduleDirectory() const { return m_moduleDirectory; }

  // The values the work/rest cycle reads, as the record holds them now.
  RestCycleSettings cycleSettings() const;

  // The sound actions hand their work to the sound queue and return at once.
  // Each does nothing while the slot is empty, and their results are not
  // looked at. A stop or a new file replaces a file not yet started.
  void PlayOnce(const kpl::String& path);
  void PlayLooping(const kpl::String& path);
  void StopSound();
  // The desktop's tone, in its turn behind the sounds before it.
  void Beep(uintc frequencyHz, uintc durationMs);

  // Fills the slot from the sound component on the sound queue.
  void StartSound();
  // Releases the instance on the sound queue and waits at most
  // c_soundFinishLimit for the queue to end. False when the sound server held
  // it up: the instance is then never released (a call may still be inside
  // it), and the process must end without destroying what a job can reach.
  bool FinishSounds();
  // A FinishSounds that gave up; stays so until clear().
  bool soundAbandoned() const { return m_soundAbandoned; }
  // Another place for the sound work, for tests; any work queued before is finished first.
  void setSoundQueue(std::unique_ptr<SoundQueue> queue);

  // The sound slot: the instance, or null. Used by the sound queue's jobs, and
  // by others only while no job runs. The slot does not count references;
  // acquireSoundInstance and releaseSoundInstance fill and empty it.
  kpl::ISound* sound() const { return m_sound; }
  void setSound(kpl::ISound* instance) { m_sound = instance; }

  // Back to the values of construction; an instance in the slot is released.
  // For tests, which run many start-ups in one process.
  void clear();

  // The main window object, owned: deleted when the program shuts down.
  CkplToolDlg* m_mainWindow = c_null;
  kpl::String m_relaxMusic;
  kpl::String m_relaxNoticeMusic;
  kpl::String m_relaxEndMusic;
  kpl::TimeCount m_workTime;
  kpl::TimeCount m_relaxTime;
  kpl::Time m_startupTime;
  bool m_homeMode = false;
  bool m_relaxAtFullScreen = false;
  // Opt-ins beyond the classic settings, stored only once set (absent keys keep the file as it was).
  bool m_naturalBreaks = false;
  bool m_naturalBreaksChosen = false;  // in the file or in the second settings window: stored
  // "en" for the English interface; empty (unset) or anything else is Chinese.
  kpl::String m_language;
  // The language of this run alone (--lang), in place of m_language when not empty; never stored.
  kpl::String m_languageThisRun;
  // Where the settings file and the daily records live, ending in "/"; empty
  // when no folder is the user's.
  kpl::String m_profileDirectory;
  // Set by the Exit command: the next close request ends the program.
  bool m_exitRequested = false;
  // The session's control channel while this copy serves it: told of each rest's start and end.
  control::Listener* m_controlListener = c_null;

 private:
  void playFile(const kpl::String& path, std::int32_t repeat);

  kpl::String m_moduleDirectory;
  kpl::ISound* m_sound = c_null;
  std::unique_ptr<SoundQueue> m_soundQueue;
  bool m_soundAbandoned = false;
};

// The program's one application object.
CkplToolApp& theApp();
