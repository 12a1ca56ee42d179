#pragma once
// Windows the tests make: on the test's own thread, and on a thread of their
// own with its own message loop (as another program's would be), which the
// test can make hang. And the message pump that stands in for the program's
// loop.

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace win32test {

// Sees each message of a test window first; true when it handled it.
using MessageSpy = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;

struct WindowSpec {
  std::u16string title;
  // A class of the tests' own unless named (taskbars are found by class).
  std::u16string className;
  bool shown = true;
  MessageSpy spy;
};

// A top-level window of the calling thread, destroyed with the object.
class TestWindow {
 public:
  explicit TestWindow(const WindowSpec& spec);
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();

  HWND handle() const { return m_window; }
  void destroy();

 private:
  MessageSpy m_spy;
  HWND m_window = nullptr;
};

// A top-level window on a thread of its own that runs a message loop.
class WindowThread {
 public:
  explicit WindowThread(const WindowSpec& spec);
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;
  // Releases a hang, ends the loop and waits for the thread.
  ~WindowThread();

  HWND handle() const { return m_window; }
  // The thread stops handling messages until release(), as a hung program
  // does, or for ten seconds at most; returns once it has stopped.
  void hang();
  // Still stopped: a call that waited on the thread finds it no longer is.
  bool isHanging();
  void release();

 private:
  void run(const WindowSpec& spec);

  std::mutex m_mutex;
  std::condition_variable m_changed;
  HWND m_window = nullptr;
  bool m_ready = false;
  bool m_hung = false;
  bool m_inHang = false;
  DWORD m_threadId = 0;
  std::thread m_thread;
};

// Dispatches the calling thread's messages until `condition` holds; false
// when it still does not after `limit`.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
// Dispatches whatever the calling thread's queue holds now, and what that posts.
void pumpPending();

}  // namespace win32test
