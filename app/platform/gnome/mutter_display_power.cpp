/*
 * Switches the display by setting a mutter property over D-Bus without blocking. The constructor
 * starts the bus connection; setOn sends at once or, before the bus is there, leaves its wish in
 * pending, which the connect callback sends. They share Connection, owned by MutterDisplayPower
 * and held weakly by the callback.
 */
#include "mutter_display_power.h"

#include <gio/gio.h>

#include <optional>

#include "kpl/log_kpl.h"

namespace platform::gnome {

namespace {

constexpr int c_powerOn = 0;
constexpr int c_powerOff = 3;

}  // namespace

struct MutterDisplayPower::Connection {
  GDBusConnection* bus = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  // Empty means nothing was asked yet, which differs from a wish for off.
  std::optional<bool> pending;

  ~Connection() {
    // Ends a connect still under way; its callback then finds the weak reference expired and logs
    // nothing.
    g_cancellable_cancel(cancellable);
    g_object_unref(cancellable);
    if (bus != nullptr) g_object_unref(bus);
  }

  void send(bool on) {
    // Takes no cancellable and no user data: a switch already sent is not cancelled when this
    // object goes, and its answer touches nothing of it.
    g_dbus_connection_call(bus, "org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                           "org.freedesktop.DBus.Properties", "Set",
                           g_variant_new("(ssv)", "org.gnome.Mutter.DisplayConfig", "PowerSaveMode",
                                         g_variant_new_int32(on ? c_powerOn : c_powerOff)),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &Connection::answered, nullptr);
  }

  static void answered(GObject* source, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply != nullptr) g_variant_unref(reply);
    if (error != nullptr) {
      kpl::logWarning("mutter did not switch the display: %s", error->message);
      g_error_free(error);
    }
  }
};

MutterDisplayPower::MutterDisplayPower() : m_connection(std::make_shared<Connection>()) {
  // The callback gets a weak reference of its own: this object may be gone when it comes.
  auto* request = new std::weak_ptr<Connection>(m_connection);
  g_bus_get(
      G_BUS_TYPE_SESSION, m_connection->cancellable,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Frees the weak reference on every way out of the callback.
        std::unique_ptr<std::weak_ptr<Connection>> owned(static_cast<std::weak_ptr<Connection>*>(data));
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_finish(result, &error);
        const std::shared_ptr<Connection> connection = owned->lock();
        if (bus == nullptr) {
          if (connection != nullptr)
            kpl::logWarning("no session bus for mutter's display power: %s", error->message);
          g_error_free(error);
          return;
        }
        if (connection == nullptr) {
          // The finish call gave a reference of our own; with no Connection left to take it over,
          // it is dropped here.
          g_object_unref(bus);
          return;
        }
        connection->bus = bus;
        if (connection->pending) connection->send(*connection->pending);
        connection->pending.reset();
      },
      request);
}

MutterDisplayPower::~MutterDisplayPower() = default;

void MutterDisplayPower::setOn(bool on) {
  if (m_connection->bus == nullptr) {
    m_connection->pending = on;
    return;
  }
  m_connection->send(on);
}

}  // namespace platform::gnome
