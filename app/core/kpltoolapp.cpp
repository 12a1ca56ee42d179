/*
 * Runs the program from start to exit around one settings record and one sound slot. Startup loads
 * the record, picks the language and builds the main window, whose constructor queues the job that
 * fills the slot. Every later sound is a job on m_soundQueue, so callers return at once and the
 * slot is touched in queue order. At shutdown the window goes first and the queue is finished
 * after it, because closing windows may still post sound work.
 */
#include "kpltoolapp.h"

#include "kpl/log_kpl.h"
#include "kpl/path_kpl.h"
#include "kplsound/isound.h"
#include "kpltooldlg.h"
#include "resources/main_window_resources.h"
#include "resources/text_catalogue.h"
#include "sound_worker.h"
#include "soundinstance.h"
#include "ui/desktop_services.h"

CkplToolApp::CkplToolApp() : m_soundQueue(std::make_unique<SoundWorker>()) {}

CkplToolApp::~CkplToolApp() {
  // Null after ExitInstance or clear(), so this deletes a window only when neither ran since it
  // was made.
  delete m_mainWindow;
  // Jobs still queued use this object; the instance itself is released by Exit or clear().
  m_soundQueue->finish(c_soundFinishLimit);
}

bool CkplToolApp::InitInstance() {
  if (!ui::Application::InitInstance()) return false;
  kpl::logInfo("Quillrest %s starting", QUILLREST_VERSION);
  // Must come before the window is constructed: its constructor already reads m_profileDirectory
  // for the history and the grab consent.
  LoadSettings(kpl::getModuleDir());
  // Before the first window: templates and menus are translated as they are made.
  const kpl::String& language = m_languageThisRun.isEmpty() ? m_language : m_languageThisRun;
  resources::setLanguage(language == c_languageEnglish ? resources::Language::c_english
                                                       : resources::Language::c_chinese);
  // The window object sets the cycle up from the settings just loaded.
  m_mainWindow = new CkplToolDlg();
  setMainWindow(m_mainWindow);
  if (!m_mainWindow->create()) return false;
  m_mainWindow->show(ui::ShowMode::ShowNormal);
  // Takes the window off the screen and the taskbar again and adds the tray icon.
  m_mainWindow->HideToTray();
  m_mainWindow->updateWindow();
  return true;
}

int CkplToolApp::ExitInstance() {
  delete m_mainWindow;
  m_mainWindow = c_null;
  // After the window: the stop its rest windows asked for runs first.
  FinishSounds();
  return ui::Application::ExitInstance();
}

void CkplToolApp::onTerminationRequest() {
  if (m_mainWindow != c_null && m_mainWindow->isWindow()) {
    // Arrives as the tray menu's Exit would: OnExit dismisses the reminder, sets m_exitRequested
    // and posts the close that destroys the window.
    m_mainWindow->postMessage(ui::c_msgCommand, resources::c_idExit);
  } else {
    ui::Application::onTerminationRequest();
  }
}

// Leaves m_startupTime, m_languageThisRun and the two directories as they are.
void CkplToolApp::ResetSettings() {
  m_homeMode = true;
  m_relaxAtFullScreen = false;
  m_relaxMusic = c_defaultMarker;
  m_relaxNoticeMusic = c_defaultMarker;
  m_relaxEndMusic = c_defaultMarker;
  m_workTime.setSize(0);
  m_relaxTime.setSize(0);
  m_naturalBreaks = false;
  m_naturalBreaksChosen = false;
  m_language.clear();
}

namespace {

void replaceMarker(kpl::String& path, const kpl::String& moduleDirectory, const kpl::wchar* file) {
  // Only an exact match is replaced, and the two parts are simply joined, so the directory must
  // end in "/".
  if (path == CkplToolApp::c_defaultMarker) path = moduleDirectory + file;
}

void replaceZero(kpl::TimeCount& duration, uintc defaultSeconds) {
  // A stored 0 work time becomes 3120 seconds, while 2700 stays 2700.
  if (duration.size() == 0) duration.setSize(defaultSeconds);
}

}  // namespace

void CkplToolApp::NormaliseSettings() {
  replaceMarker(m_relaxMusic, m_moduleDirectory, c_relaxMusicFile);
  replaceMarker(m_relaxNoticeMusic, m_moduleDirectory, c_relaxNoticeMusicFile);
  replaceMarker(m_relaxEndMusic, m_moduleDirectory, c_relaxEndMusicFile);
  replaceZero(m_workTime, c_defaultWorkTime);
  replaceZero(m_relaxTime, c_defaultRelaxTime);
}

// A copy: later changes to the record do not show in a result already handed out.
RestCycleSettings CkplToolApp::cycleSettings() const {
  RestCycleSettings settings;
  settings.workTime = m_workTime;
  settings.relaxTime = m_relaxTime;
  settings.startupTime = m_startupTime;
  settings.homeMode = m_homeMode;
  settings.relaxAtFullScreen = m_relaxAtFullScreen;
  settings.naturalBreaks = m_naturalBreaks;
  return settings;
}

void CkplToolApp::PlayOnce(const kpl::String& path) { playFile(path, 0); }

void CkplToolApp::PlayLooping(const kpl::String& path) { playFile(path, 1); }

void CkplToolApp::playFile(const kpl::String& path, std::int32_t repeat) {
  // The path is captured by value because the caller's string may be gone when the job runs. The
  // slot is tested inside the job, so a file requested right after StartSound still finds the
  // instance that the earlier job put there.
  m_soundQueue->post(SoundQueue::Kind::c_music, [this, path, repeat] {
    if (m_sound == c_null) return;
    m_sound->open(path.data());
    m_sound->play(repeat);
  });
}

void CkplToolApp::StopSound() {
  m_soundQueue->post(SoundQueue::Kind::c_music, [this] {
    if (m_sound != c_null) m_sound->close();
  });
}

void CkplToolApp::Beep(uintc frequencyHz, uintc durationMs) {
  ui::DesktopServices* services = ui::currentDesktopServices();
  if (services == c_null) return;
  // A step rather than music, so a later file or stop does not replace it.
  m_soundQueue->post(SoundQueue::Kind::c_step,
                     [services, frequencyHz, durationMs] { services->beep(frequencyHz, durationMs); });
}

void CkplToolApp::StartSound() {
  m_soundQueue->post(SoundQueue::Kind::c_step, [this] { acquireSoundInstance(*this); });
}

bool CkplToolApp::FinishSounds() {
  m_soundQueue->post(SoundQueue::Kind::c_step, [this] { releaseSoundInstance(*this); });
  // The flag is only ever set here, so after one timeout later calls return false too, even if
  // their own wait succeeds.
  if (!m_soundQueue->finish(c_soundFinishLimit)) m_soundAbandoned = true;
  return !m_soundAbandoned;
}

void CkplToolApp::setSoundQueue(std::unique_ptr<SoundQueue> queue) {
  // Jobs in the old queue capture this object, so they are given time to end before the queue is
  // replaced.
  m_soundQueue->finish(c_soundFinishLimit);
  m_soundQueue = std::move(queue);
}

void CkplToolApp::clear() {
  delete m_mainWindow;
  m_mainWindow = c_null;
  FinishSounds();
  // FinishSounds has ended the previous queue, so the next start needs a new one; this also drops
  // a queue given to setSoundQueue.
  m_soundQueue = std::make_unique<SoundWorker>();
  m_soundAbandoned = false;
  m_relaxMusic.clear();
  m_relaxNoticeMusic.clear();
  m_relaxEndMusic.clear();
  m_workTime.setSize(0);
  m_relaxTime.setSize(0);
  m_startupTime = kpl::Time();
  // False as at construction, unlike ResetSettings, which turns home mode on.
  m_homeMode = false;
  m_relaxAtFullScreen = false;
  m_naturalBreaks = false;
  m_naturalBreaksChosen = false;
  m_language.clear();
  m_languageThisRun.clear();
  resources::setLanguage(resources::Language::c_chinese);
  m_profileDirectory.clear();
  m_exitRequested = false;
  m_controlListener = c_null;
  m_moduleDirectory.clear();
}

CkplToolApp& theApp() {
  // Constructed on first use, destroyed at process exit.
  static CkplToolApp app;
  return app;
}
