/*
 * Reads window properties, the root's children and window titles into standard containers, so that
 * callers never handle Xlib's memory. The list readers go through readLongs(), which checks type
 * and format and gives an empty vector on failure, so callers can't tell a missing property from
 * an empty one. readTitle() tries the UTF-8 name first and then the older one. The atoms from
 * XAtoms::intern() serve as names and as values to compare with.
 */
#include "x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace ui::x11 {

// Interns all names in a single round trip. The table pairs each name with the member that
// receives its atom, so a new atom needs only a member and a table row.
XAtoms XAtoms::intern(Display* display) {
  struct Entry {
    const char* name;
    Atom XAtoms::*member;
  };
  static const Entry entries[] = {
      {"_NET_CLIENT_LIST", &XAtoms::netClientList},
      {"_NET_ACTIVE_WINDOW", &XAtoms::netActiveWindow},
      {"_NET_WM_NAME", &XAtoms::netWmName},
      {"_NET_WM_PID", &XAtoms::netWmPid},
      {"_NET_WM_STATE", &XAtoms::netWmState},
      {"_NET_WM_STATE_FULLSCREEN", &XAtoms::netWmStateFullscreen},
      {"_NET_WM_STATE_ABOVE", &XAtoms::netWmStateAbove},
      {"_NET_WM_STATE_HIDDEN", &XAtoms::netWmStateHidden},
      {"_NET_WM_WINDOW_TYPE", &XAtoms::netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DOCK", &XAtoms::netWmWindowTypeDock},
      {"_NET_WM_WINDOW_TYPE_DESKTOP", &XAtoms::netWmWindowTypeDesktop},
      {"_NET_SUPPORTING_WM_CHECK", &XAtoms::netSupportingWmCheck},
      {"UTF8_STRING", &XAtoms::utf8String},
  };
  constexpr int count = sizeof(entries) / sizeof(entries[0]);
  char* names[count];
  for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(entries[i].name);
  Atom atoms[count];
  // False creates atoms that do not exist yet, so they are valid even when a window manager that
  // uses them starts later.
  XInternAtoms(display, names, count, False, atoms);
  XAtoms result{};
  for (int i = 0; i < count; ++i) result.*(entries[i].member) = atoms[i];
  return result;
}

std::vector<unsigned long> readLongs(Display* display, Window window, Atom property, Atom type) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> result;
  // 4096 items cover any client list a desktop has.
  const int status = XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                                        &actualFormat, &count, &bytesAfter, &data);
  // A missing property also returns Success, but with type None; one of another type reports its
  // real type and no items. Both end as an empty result.
  if (status == Success && data && actualType == type && actualFormat == 32) {
    // Xlib hands format-32 items back as longs.
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    result.assign(items, items + count);
  }
  if (data) XFree(data);
  return result;
}

// Window and Atom are unsigned long in Xlib, so the vector can be returned without converting its
// items.
std::vector<Window> readWindows(Display* display, Window window, Atom property) {
  return readLongs(display, window, property, XA_WINDOW);
}

std::vector<Window> rootChildren(Display* display, Window root) {
  Window rootReturn = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> result;
  // Without children the list is null although the call succeeds, which is why both are tested.
  if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children) {
    result.assign(children, children + count);
  }
  if (children) XFree(children);
  return result;
}

std::vector<Atom> readAtoms(Display* display, Window window, Atom property) {
  return readLongs(display, window, property, XA_ATOM);
}

// Only the first item counts; nullopt keeps a missing property apart from a stored 0.
std::optional<unsigned long> readCardinal(Display* display, Window window, Atom property) {
  const std::vector<unsigned long> items = readLongs(display, window, property, XA_CARDINAL);
  if (items.empty()) return std::nullopt;
  return items.front();
}

bool hasAtom(Display* display, Window window, Atom property, Atom value) {
  const std::vector<Atom> atoms = readAtoms(display, window, property);
  return std::find(atoms.begin(), atoms.end(), value) != atoms.end();
}

namespace {

std::optional<std::string> readUtf8Name(Display* display, Window window, const XAtoms& atoms) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  std::optional<std::string> result;
  // The length is in 32-bit units even for a property of bytes: 1024 units ask for up to 4096
  // bytes.
  const int status = XGetWindowProperty(display, window, atoms.netWmName, 0, 1024, False, atoms.utf8String,
                                        &actualType, &actualFormat, &count, &bytesAfter, &data);
  if (status == Success && data && actualType == atoms.utf8String && actualFormat == 8) {
    result.emplace(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return result;
}

std::optional<std::string> readIcccmName(Display* display, Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || !property.value) return std::nullopt;
  std::optional<std::string> result;
  char** list = nullptr;
  int count = 0;
  // Negative results are failures; a positive one counts characters that could not be converted,
  // and the text is still used.
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && list) {
    std::string joined;
    // The property may hold several strings; they are joined without a separator.
    for (int i = 0; i < count; ++i) joined += list[i];
    result = joined;
    XFreeStringList(list);
  }
  // The value was allocated by Xlib apart from the converted list, so it is freed even when the
  // conversion fails.
  XFree(property.value);
  return result;
}

}  // namespace

std::optional<std::string> readTitle(Display* display, Window window, const XAtoms& atoms) {
  std::optional<std::string> title = readUtf8Name(display, window, atoms);
  // Tests whether a name was read, not whether it has text: an empty UTF-8 name is a title and
  // stops the fallback.
  return title ? title : readIcccmName(display, window);
}

}  // namespace ui::x11
