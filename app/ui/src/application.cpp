#include "ui/application.h"

#include "kpl/assert_kpl.h"
#include "ui/backend.h"

namespace ui {
namespace {
Application* g_application = nullptr;
}

// A second object (a test's second start of the program) leaves the running
// one in place; run() claims the slot for whichever object runs the loop.
Application::Application() {
  if (g_application == nullptr) g_application = this;
}

Application::~Application() {
  if (g_application == this) g_application = nullptr;
}

Application* Application::instance() { return g_application; }

bool Application::InitInstance() { return true; }

int Application::ExitInstance() { return m_exitCode; }

int Application::run() {
  g_application = this;
  m_exitCode = 0;
  Backend* backend = currentBackend();
  if (KPL_ASSERT(backend != nullptr) && InitInstance()) {
    backend->setTerminationHandler([this] { onTerminationRequest(); });
    m_exitCode = backend->runEventLoop();
    backend->setTerminationHandler(nullptr);
  }
  return ExitInstance();
}

void Application::onTerminationRequest() { quit(0); }

void Application::quit(int exitCode) {
  if (Backend* backend = currentBackend()) backend->quit(exitCode);
}

}  // namespace ui
