#include "x_error_trap.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace ui::x11 {

namespace {

struct Record {
  Display* display;
  unsigned long firstSerial;  // errors of requests from here on count for the open trap
  bool trapping;
  int firstError;
};

std::mutex s_mutex;
std::vector<Record> s_records;
XErrorHandler s_previous = nullptr;

Record* findRecord(Display* display) {
  auto it = std::find_if(s_records.begin(), s_records.end(),
                         [display](const Record& r) { return r.display == display; });
  return it == s_records.end() ? nullptr : &*it;
}

int handleError(Display* display, XErrorEvent* error) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (Record* record = findRecord(display)) {
      if (record->trapping && record->firstError == Success && error->serial >= record->firstSerial) {
        record->firstError = error->error_code;
      }
      return 0;
    }
    previous = s_previous;
  }
  return previous ? previous(display, error) : 0;
}

}  // namespace

void XErrorTrap::adopt(Display* display) {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (findRecord(display)) return;
  if (s_records.empty()) s_previous = XSetErrorHandler(&handleError);
  s_records.push_back(Record{display, 0, false, Success});
}

void XErrorTrap::forget(Display* display) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_records.erase(std::remove_if(s_records.begin(), s_records.end(),
                                 [display](const Record& r) { return r.display == display; }),
                  s_records.end());
  if (s_records.empty()) {
    // Hand the process back to the earlier handler, unless someone replaced ours meanwhile.
    XErrorHandler current = XSetErrorHandler(s_previous);
    if (current != &handleError) XSetErrorHandler(current);
    s_previous = nullptr;
  }
}

XErrorTrap::XErrorTrap(Display* display) : m_display(display) {
  adopt(display);
  std::lock_guard<std::mutex> lock(s_mutex);
  Record* record = findRecord(display);
  record->firstSerial = NextRequest(display);
  record->trapping = true;
  record->firstError = Success;
}

XErrorTrap::~XErrorTrap() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (Record* record = findRecord(m_display)) record->trapping = false;
}

int XErrorTrap::sync() {
  XSync(m_display, False);
  std::lock_guard<std::mutex> lock(s_mutex);
  Record* record = findRecord(m_display);
  return record ? record->firstError : Success;
}

}  // namespace ui::x11
