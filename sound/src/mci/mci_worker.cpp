#include "mci_worker.h"

#include <mmsystem.h>

#include <system_error>
#include <utility>

namespace kpl {

namespace {

// Posted to the worker's window when jobs wait.
constexpr UINT kRunJobs = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"QuillrestSoundWorker";

// Each window keeps its worker as user data and, in its one extra slot, the
// device it is for (0 for the worker's own).
constexpr int kDeviceSlot = 0;

bool registerClass(WNDPROC proc) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = proc;
  windowClass.cbWndExtra = sizeof(LONG_PTR);
  windowClass.hInstance = GetModuleHandleW(c_null);
  windowClass.lpszClassName = kWindowClass;
  // A second device of the process finds the class registered already.
  return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND makeWindow(MciWorker* worker, uintc id) {
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, c_null,
                                GetModuleHandleW(c_null), c_null);
  if (window == c_null) return c_null;
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(worker));
  SetWindowLongPtrW(window, kDeviceSlot, static_cast<LONG_PTR>(id));
  return window;
}

}  // namespace

MciWorker::MciWorker(NotifyHandler onNotify) : m_onNotify(std::move(onNotify)) {
  std::promise<HWND> made;
  std::future<HWND> window = made.get_future();
  m_thread = std::thread([this, &made] { run(&made); });
  m_window = window.get();
  if (m_window == c_null) {
    m_thread.join();
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                            "sound worker window");
  }
}

MciWorker::~MciWorker() {
  post([] { PostQuitMessage(0); });
  m_thread.join();
}

void MciWorker::post(std::function<void()> job) {
  m_jobs.push(std::move(job));
  // One message may stand for several jobs: each run takes all that wait.
  PostMessageW(m_window, kRunJobs, 0, 0);
}

HWND MciWorker::newNotifyWindow(uintc id) { return makeWindow(this, id); }

LRESULT CALLBACK MciWorker::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* worker = reinterpret_cast<MciWorker*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (worker != c_null && message == kRunJobs) {
    worker->m_jobs.runPushed();
    return 0;
  }
  if (worker != c_null && message == MM_MCINOTIFY) {
    // Nothing may be thrown through the system's dispatch.
    try {
      worker->m_onNotify(wParam, static_cast<uintc>(GetWindowLongPtrW(window, kDeviceSlot)));
    } catch (...) {
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void MciWorker::run(std::promise<HWND>* made) {
  HWND window = registerClass(windowProc) ? makeWindow(this, 0) : c_null;
  made->set_value(window);  // made is gone once the constructor has the window
  if (window == c_null) return;
  MSG message;
  while (GetMessageW(&message, c_null, 0, 0) > 0) DispatchMessageW(&message);
  DestroyWindow(window);
}

}  // namespace kpl
