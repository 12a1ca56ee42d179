/*
 * Makes real top-level windows whose messages go to a spy first and to the system's default
 * handling after that. A window belongs to the calling thread or to a thread with its own message
 * loop, and both kinds share one creation path and one window procedure. A mutex and a condition
 * variable guard the exchange with the separate thread: it reports when it is ready and when it
 * has stopped, and is told when to go on. The calling thread's own windows get posted messages
 * only while that thread pumps.
 */
#include "test_windows.h"

namespace win32test {

namespace {

constexpr wchar_t c_testClass[] = L"QuillrestTestWindow";
// Posted to a window thread's window to make that thread hang.
constexpr UINT c_msgHang = WM_APP + 1;
constexpr std::chrono::seconds c_longestHang(10);

// wchar_t is 16 bits wide on Windows, so the units match. The pointer is valid only while `text`
// lives unchanged.
const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The spy's address arrives with WM_NCCREATE; messages sent before that find null and get the
// default handling. The spy must stay at that address until the window is destroyed.
LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  const auto* spy = reinterpret_cast<const MessageSpy*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (spy != nullptr && *spy && (*spy)(window, message, wParam, lParam)) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

void registerClass(const wchar_t* name) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &testWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = name;
  // A second registration of the same name fails harmlessly.
  RegisterClassExW(&windowClass);
}

HWND createWindow(const WindowSpec& spec, const MessageSpy* spy) {
  const wchar_t* className = spec.className.empty() ? c_testClass : wide(spec.className);
  registerClass(className);
  const HWND window =
      CreateWindowExW(0, className, wide(spec.title), WS_OVERLAPPEDWINDOW, 40, 40, 240, 160, nullptr, nullptr,
                      GetModuleHandleW(nullptr), const_cast<MessageSpy*>(spy));
  // Shown without activation, so that tests can check that a window was not activated.
  if (window != nullptr && spec.shown) ShowWindow(window, SW_SHOWNOACTIVATE);
  return window;
}

}  // namespace

// m_spy is declared before m_window and so is copied first: creating the window already sends
// messages to it.
TestWindow::TestWindow(const WindowSpec& spec) : m_spy(spec.spy), m_window(createWindow(spec, &m_spy)) {}

TestWindow::~TestWindow() { destroy(); }

void TestWindow::destroy() {
  if (m_window != nullptr) DestroyWindow(m_window);
  m_window = nullptr;
}

// The thread gets its own copy of `spec`, as the caller's may be a temporary. m_thread is the last
// member, so the state that run() uses exists before the thread starts.
WindowThread::WindowThread(const WindowSpec& spec) : m_thread([this, spec] { run(spec); }) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait(lock, [this] { return m_ready; });
}

// The hang is released first, or the thread would not read WM_QUIT until the hang's time limit ran
// out.
WindowThread::~WindowThread() {
  release();
  PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
  m_thread.join();
}

void WindowThread::run(const WindowSpec& spec) {
  // Lives on run()'s stack, which is long enough: the window is destroyed before run() returns.
  const MessageSpy hangOnRequest = [this, &spec](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == c_msgHang) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_inHang = true;
      m_changed.notify_all();
      // A call that waits on this thread ends after the limit, and the test sees it.
      m_changed.wait_for(lock, c_longestHang, [this] { return !m_hung; });
      m_inHang = false;
      return true;
    }
    return spec.spy && spec.spy(window, message, wParam, lParam);
  };
  const HWND window = createWindow(spec, &hangOnRequest);
  MSG message{};
  // Makes the thread's queue before anyone posts to it.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_window = window;
    m_threadId = GetCurrentThreadId();
    m_ready = true;
  }
  m_changed.notify_all();
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (window != nullptr) DestroyWindow(window);
}

void WindowThread::hang() {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Set before the post, or the window thread could find it false and leave the hang at once.
  m_hung = true;
  PostMessageW(m_window, c_msgHang, 0, 0);
  m_changed.wait(lock, [this] { return m_inHang; });
}

bool WindowThread::isHanging() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  // m_inHang, not m_hung: after the time limit m_hung is still true although the thread runs
  // again.
  return m_inHang;
}

void WindowThread::release() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_hung = false;
  }
  m_changed.notify_all();
}

void pumpPending() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The condition is tested before the deadline, so one that already holds succeeds even with a
// limit of 0.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pumpPending();
    // Wakes for the next message, or looks again after a moment.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

}  // namespace win32test
