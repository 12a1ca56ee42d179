/*
 * Sorts X errors by the serial number of the request that caused them. Each adopted display has a
 * Record with its open traps and the request ranges of closed ones; handleError() looks there and
 * swallows, notes or logs the error. Xlib calls the handler from inside whatever call happens to
 * read the connection, so s_mutex guards the records and must not be held across a call that waits
 * for the server.
 */
#include "x_error_trap.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "kpl/log_kpl.h"

namespace ui::x11 {

namespace {

// The requests of a closed trap that the server may not have answered yet.
struct ClosedRange {
  unsigned long first;
  unsigned long end;  // one past the last
};

struct OpenTrap {
  const XErrorTrap* trap;
  unsigned long firstSerial;
  int firstError;
};

struct Record {
  Display* display;
  std::vector<OpenTrap> open;  // outermost first
  std::vector<ClosedRange> closed;
};

std::mutex s_mutex;
std::vector<Record> s_records;
XErrorHandler s_previous = nullptr;

// The pointer is good only while s_mutex is held and s_records is unchanged.
Record* findRecord(Display* display) {
  auto it = std::find_if(s_records.begin(), s_records.end(),
                         [display](const Record& r) { return r.display == display; });
  return it == s_records.end() ? nullptr : &*it;
}

// True when the error belongs to an open or closed trap; notes it in the open one.
bool trapError(Record& record, const XErrorEvent& error) {
  const auto inClosed = [&error](const ClosedRange& r) {
    return error.serial >= r.first && error.serial < r.end;
  };
  // Closed ranges go first, because an enclosing trap would claim their serials too. With an outer
  // trap open from 10 and a closed range of 12 to 15, error 13 is dropped here, while error 11
  // goes to the outer trap.
  if (std::any_of(record.closed.begin(), record.closed.end(), inClosed)) return true;
  // From the innermost outwards: the first trap that started at or before the failed request owns
  // the error.
  for (auto it = record.open.rbegin(); it != record.open.rend(); ++it) {
    if (error.serial >= it->firstSerial) {
      if (it->firstError == Success) it->firstError = error.error_code;
      return true;
    }
  }
  return false;
}

void logError(Display* display, const XErrorEvent& error) {
  char text[128] = {};
  XGetErrorText(display, error.error_code, text, sizeof text);
  kpl::logError("[%s]: X error %d (%s) of request %d.%d on resource 0x%lx", "ui::x11::XErrorTrap",
                error.error_code, text, error.request_code, error.minor_code, error.resourceid);
}

int handleError(Display* display, XErrorEvent* error) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (Record* record = findRecord(display)) {
      if (!trapError(*record, *error)) logError(display, *error);
      return 0;
    }
    previous = s_previous;
  }
  // Called after the lock is released, so the earlier handler may itself end up in this code.
  return previous ? previous(display, error) : 0;
}

void adoptLocked(Display* display) {
  if (findRecord(display)) return;
  // Installed for the first display only; a second time would store our own handler as the
  // previous one and make it call itself.
  if (s_records.empty()) s_previous = XSetErrorHandler(&handleError);
  s_records.push_back(Record{display, {}, {}});
}

OpenTrap* findOpen(Record& record, const XErrorTrap* trap) {
  auto it = std::find_if(record.open.begin(), record.open.end(),
                         [trap](const OpenTrap& t) { return t.trap == trap; });
  return it == record.open.end() ? nullptr : &*it;
}

}  // namespace

void XErrorTrap::adopt(Display* display) {
  std::lock_guard<std::mutex> lock(s_mutex);
  adoptLocked(display);
}

void XErrorTrap::forget(Display* display) {
  std::lock_guard<std::mutex> lock(s_mutex);
  // Traps still open on this display lose their record; their sync() then returns Success and
  // their destructor does nothing.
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
  std::lock_guard<std::mutex> lock(s_mutex);
  adoptLocked(display);
  // NextRequest is the serial the next request will get, so requests already sent stay outside
  // this trap.
  findRecord(display)->open.push_back(OpenTrap{this, NextRequest(display), Success});
}

XErrorTrap::~XErrorTrap() {
  std::lock_guard<std::mutex> lock(s_mutex);
  Record* record = findRecord(m_display);
  if (record == nullptr) return;
  OpenTrap* open = findOpen(*record, this);
  if (open == nullptr) return;
  const unsigned long first = open->firstSerial;
  record->open.erase(record->open.begin() + (open - record->open.data()));
  // Forget the ranges the server has answered by now; keep this one if it has not.
  const unsigned long answered = LastKnownRequestProcessed(m_display);
  record->closed.erase(std::remove_if(record->closed.begin(), record->closed.end(),
                                      [answered](const ClosedRange& r) { return r.end <= answered + 1; }),
                       record->closed.end());
  // Closing does not wait for the server. With first 100 and end 103 the requests are 100 to 102:
  // if 102 is answered nothing is kept, if only 101 is, the range stays to catch a late error.
  const unsigned long end = NextRequest(m_display);
  if (end > first && end > answered + 1) record->closed.push_back(ClosedRange{first, end});
}

int XErrorTrap::sync() {
  // Must come before the lock: XSync runs handleError() on this thread, which takes the same
  // mutex.
  XSync(m_display, False);
  std::lock_guard<std::mutex> lock(s_mutex);
  Record* record = findRecord(m_display);
  const OpenTrap* open = record != nullptr ? findOpen(*record, this) : nullptr;
  return open != nullptr ? open->firstError : Success;
}

}  // namespace ui::x11
