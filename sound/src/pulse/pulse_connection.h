#pragma once
// The connection of the Linux sound device to the desktop's sound server
// (PulseAudio, or PipeWire through its pulse service). Made on the first
// request, and made anew on a request after the server went away. Without a
// server the log says so once, until a connection succeeds again. Used on the
// worker thread only.

#include <pulse/context.h>

#include <functional>
#include <vector>

#include "kpl/types_kpl.h"

namespace kpl {

class PulseConnection {
 public:
  // What waits for the connection: the ready context, or null when there is no server.
  using Waiter = std::function<void(pa_context*)>;

  explicit PulseConnection(pa_mainloop_api* api);
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;
  // Disconnects; waiters still waiting are not called.
  ~PulseConnection();

  // Calls then at once when the connection is up, otherwise once connecting has
  // succeeded or failed; a broken connection is made anew first.
  void whenReady(Waiter then);

 private:
  void connect();
  void answerWaiting(pa_context* context);
  void dropContext();
  static void onState(pa_context* context, void* self);

  pa_mainloop_api* const m_api;
  pa_context* m_context = c_null;
  std::vector<Waiter> m_waiting;
  bool m_failureLogged = false;
};

}  // namespace kpl
