#pragma once
// The one thread of the Windows sound device. Every MCI command is sent from
// it: a device driver may take seconds to answer (DirectShow builds its graph
// on open, a driver may wait for the audio service), and none of that may hold
// the caller. It runs the jobs callers post, in the order they were posted,
// from the message loop of a message-only window, and makes one more such
// window for each device to receive its MM_MCINOTIFY messages: the window tells
// which device a notification is for, where the message's own device id may
// not (Wine's digital video device sends 0).

#include <windows.h>

#include <functional>
#include <future>
#include <thread>

#include "job_queue.h"
#include "kpl/types_kpl.h"

namespace kpl {

class MciWorker {
 public:
  // Called on the worker for every MM_MCINOTIFY: the notification's flags
  // (MCI_NOTIFY_SUCCESSFUL, ...) and the device whose window it came to.
  using NotifyHandler = std::function<void(WPARAM flags, uintc deviceId)>;

  // Starts the thread and waits until its window exists; throws
  // std::system_error when either cannot be made.
  explicit MciWorker(NotifyHandler onNotify);
  MciWorker(const MciWorker&) = delete;
  MciWorker& operator=(const MciWorker&) = delete;
  // Lets everything posted run, then ends the thread.
  ~MciWorker();

  // Runs job on the worker thread after everything posted before it.
  void post(std::function<void()> job);
  // A window for the notifications of device id, or null when none can be
  // made; on the worker only.
  HWND newNotifyWindow(uintc id);

 private:
  void run(std::promise<HWND>* made);
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const NotifyHandler m_onNotify;
  JobQueue m_jobs;
  HWND m_window = c_null;
  std::thread m_thread;  // last: starts once the members above exist
};

}  // namespace kpl
