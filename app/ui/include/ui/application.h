#pragma once
// ui::Application: the program's application object. run() calls
// InitInstance; when that returns true the event loop runs until the main
// window is destroyed (or quit() is called); then ExitInstance gives the
// process's exit code.

namespace ui {

class Dialog;

class Application {
 public:
  // Becomes the application of the process unless one exists already.
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  // The one application, or null.
  static Application* instance();

  virtual bool InitInstance();
  // Default: the code the event loop ended with (0 when it did not run).
  virtual int ExitInstance();

  int run();
  // The system asks the program to end (a signal, the session closing); runs
  // from the event loop. Default: quit(0).
  virtual void onTerminationRequest();
  // Ends the event loop with the code.
  void quit(int exitCode);

  // The window whose destruction ends the event loop; cleared when it is destroyed.
  Dialog* mainWindow() const { return m_mainWindow; }
  void setMainWindow(Dialog* window) { m_mainWindow = window; }

 private:
  Dialog* m_mainWindow = nullptr;
  int m_exitCode = 0;
};

}  // namespace ui
