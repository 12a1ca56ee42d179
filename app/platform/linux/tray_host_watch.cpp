/*
 * Filters the native events of Qt's xcb connection for the message of a new tray host and passes
 * the news to the back end. It only listens, so Qt still handles each event itself.
 */
#include "tray_host_watch.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "qt_backend.h"

namespace platform::qt_x11 {
namespace {

// Waits for the server's reply; 0, which is no valid atom, stands for a failure.
std::uint32_t internAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  if (reply == nullptr) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

TrayHostWatch::TrayHostWatch(ui::qt::QtBackend& backend, xcb_connection_t* connection) : m_backend(backend) {
  m_managerAtom = internAtom(connection, "MANAGER");
  m_trayAtom = internAtom(connection, "_NET_SYSTEM_TRAY_S0");
  qApp->installNativeEventFilter(this);
}

TrayHostWatch::~TrayHostWatch() {
  // The application may already be gone by now, and the filter with it.
  if (qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool TrayHostWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (m_managerAtom == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks an event sent by another client: 0xA1 becomes 0x21, which is
  // XCB_CLIENT_MESSAGE.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  // In a MANAGER message the second data word names the selection that got an owner.
  if (client->type == m_managerAtom && client->format == 32 && client->data.data32[1] == m_trayAtom) {
    // Qt re-embeds its icons on this same message; tell the owners afterwards.
    m_backend.post([backend = &m_backend] { backend->announceTrayHost(); });
  }
  return false;
}

}  // namespace platform::qt_x11
