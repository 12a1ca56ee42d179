#include "kpltoolapp.h"

#include "kpl/log_kpl.h"
#include "kpl/path_kpl.h"
#include "kplsound/isound.h"
#include "kpltooldlg.h"
#include "resources/main_window_resources.h"
#include "soundinstance.h"

CkplToolApp::CkplToolApp() = default;

CkplToolApp::~CkplToolApp() { delete m_mainWindow; }

bool CkplToolApp::InitInstance() {
  if (!ui::Application::InitInstance()) return false;
  kpl::logInfo("Quillrest %s starting", QUILLREST_VERSION);
  LoadSettings(kpl::getModuleDir());
  // The window object sets the cycle up from the settings just loaded.
  m_mainWindow = new CkplToolDlg();
  setMainWindow(m_mainWindow);
  if (!m_mainWindow->create()) return false;
  m_mainWindow->show(ui::ShowMode::ShowNormal);
  m_mainWindow->HideToTray();
  m_mainWindow->updateWindow();
  return true;
}

int CkplToolApp::ExitInstance() {
  delete m_mainWindow;
  m_mainWindow = c_null;
  return ui::Application::ExitInstance();
}

void CkplToolApp::onTerminationRequest() {
  if (m_mainWindow != c_null && m_mainWindow->isWindow()) {
    m_mainWindow->postMessage(ui::c_msgCommand, resources::c_idExit);
  } else {
    ui::Application::onTerminationRequest();
  }
}

void CkplToolApp::ResetSettings() {
  m_homeMode = true;
  m_relaxAtFullScreen = false;
  m_relaxMusic = c_defaultMarker;
  m_relaxNoticeMusic = c_defaultMarker;
  m_relaxEndMusic = c_defaultMarker;
  m_workTime.setSize(0);
  m_relaxTime.setSize(0);
}

namespace {

void replaceMarker(kpl::String& path, const kpl::String& moduleDirectory, const kpl::wchar* file) {
  if (path == CkplToolApp::c_defaultMarker) path = moduleDirectory + file;
}

void replaceZero(kpl::TimeCount& duration, uintc defaultSeconds) {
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

RestCycleSettings CkplToolApp::cycleSettings() const {
  RestCycleSettings settings;
  settings.workTime = m_workTime;
  settings.relaxTime = m_relaxTime;
  settings.startupTime = m_startupTime;
  settings.homeMode = m_homeMode;
  settings.relaxAtFullScreen = m_relaxAtFullScreen;
  return settings;
}

void CkplToolApp::PlayOnce(const kpl::String& path) {
  if (m_sound == c_null) return;
  m_sound->open(path.data());
  m_sound->play(0);
}

void CkplToolApp::PlayLooping(const kpl::String& path) {
  if (m_sound == c_null) return;
  m_sound->open(path.data());
  m_sound->play(1);
}

void CkplToolApp::StopSound() {
  if (m_sound == c_null) return;
  m_sound->close();
}

void CkplToolApp::clear() {
  delete m_mainWindow;
  m_mainWindow = c_null;
  releaseSoundInstance(*this);
  m_relaxMusic.clear();
  m_relaxNoticeMusic.clear();
  m_relaxEndMusic.clear();
  m_workTime.setSize(0);
  m_relaxTime.setSize(0);
  m_startupTime = kpl::Time();
  m_homeMode = false;
  m_relaxAtFullScreen = false;
  m_profileDirectory.clear();
  m_exitRequested = false;
  m_moduleDirectory.clear();
}

CkplToolApp& theApp() {
  // Constructed on first use, destroyed at process exit.
  static CkplToolApp app;
  return app;
}
