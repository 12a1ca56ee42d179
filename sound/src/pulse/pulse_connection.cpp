/*
 * Hands a PulseAudio context to callbacks, connecting only when one is requested. Requests queue
 * while connecting, and the state callback answers the whole queue with the ready context or null.
 * A failed context stays in place until the next request replaces it.
 */
#include "pulse_connection.h"

#include <pulse/error.h>

#include <utility>

#include "kpl/log_kpl.h"

namespace kpl {

PulseConnection::PulseConnection(pa_mainloop_api* api) : m_api(api) {}

PulseConnection::~PulseConnection() { dropContext(); }

void PulseConnection::dropContext() {
  if (m_context == c_null) return;
  // Disconnecting moves the context to its terminated state; with the callback still set, onState
  // would answer the queued waiters with null, including the one connect() is about to serve.
  pa_context_set_state_callback(m_context, c_null, c_null);
  pa_context_disconnect(m_context);
  pa_context_unref(m_context);
  m_context = c_null;
}

void PulseConnection::whenReady(Waiter then) {
  const pa_context_state_t state = m_context != c_null ? pa_context_get_state(m_context) : PA_CONTEXT_FAILED;
  if (state == PA_CONTEXT_READY) {
    then(m_context);
    return;
  }
  // Queued before connecting, because connect() can fail at once and answers only waiters already
  // in the list.
  m_waiting.push_back(std::move(then));
  if (!PA_CONTEXT_IS_GOOD(state)) connect();
}

void PulseConnection::connect() {
  dropContext();
  m_context = pa_context_new(m_api, "Quillrest");
  if (m_context == c_null) {
    answerWaiting(c_null);
    return;
  }
  pa_context_set_state_callback(m_context, onState, this);
  // No autospawn: a program that finds no server stays silent rather than start one.
  if (pa_context_connect(m_context, c_null, PA_CONTEXT_NOAUTOSPAWN, c_null) < 0) onState(m_context, this);
}

void PulseConnection::answerWaiting(pa_context* context) {
  // A waiter may call whenReady again and grow m_waiting, so the loop runs over a list of its own.
  std::vector<Waiter> waiting;
  waiting.swap(m_waiting);
  for (Waiter& then : waiting) then(context);
}

void PulseConnection::onState(pa_context* context, void* self) {
  auto* connection = static_cast<PulseConnection*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      connection->m_failureLogged = false;
      connection->answerWaiting(context);
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      if (!connection->m_failureLogged) {
        logWarning("[%s]: no sound server, sounds stay silent: %s", "kpl::PulseConnection",
                   pa_strerror(pa_context_errno(context)));
        connection->m_failureLogged = true;
      }
      connection->answerWaiting(c_null);
      break;
    default:
      break;
  }
}

}  // namespace kpl
