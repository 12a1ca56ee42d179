/*
 * Holds the process-wide pointers to the back end and the desktop services. They are null until
 * set and are not owned here: whoever sets one keeps the object alive and sets null before it
 * ends.
 */
#include "ui/backend.h"

namespace ui {
namespace {
Backend* g_backend = c_null;
DesktopServices* g_desktopServices = c_null;
}  // namespace

void setBackend(Backend* backend) { g_backend = backend; }
Backend* currentBackend() { return g_backend; }

void setDesktopServices(DesktopServices* services) { g_desktopServices = services; }
DesktopServices* currentDesktopServices() { return g_desktopServices; }

std::unique_ptr<Bitmap> grabDesktop() { return g_backend != c_null ? g_backend->grabDesktop() : c_null; }

}  // namespace ui
