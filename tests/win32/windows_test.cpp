// Finding top-level windows by exact title, minimising them and keeping them
// on top, also those of a thread that does not answer.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop_fixture.h"

namespace win32test {
namespace {

using WindowsTest = DesktopTest;

// One window is on this thread and one on another, and both must be found. The other five titles
// differ by a missing ending, by case, by a trailing space or by being empty, and must find
// nothing.
TEST_F(WindowsTest, FindsATitleExactlyAndWithTheSameCaseOnly) {
  const TestWindow here({u"Quillrest Probe Editor", {}, true, {}});
  const WindowThread elsewhere({u"Quillrest Probe 任务管理器", {}, true, {}});
  struct Case {
    std::u16string title;
    HWND expected;
  };
  const Case cases[] = {
      {u"Quillrest Probe Editor", here.handle()},
      {u"Quillrest Probe 任务管理器", elsewhere.handle()},
      {u"Quillrest Probe Edit", nullptr},
      {u"quillrest probe editor", nullptr},
      {u"Quillrest Probe Editor ", nullptr},
      {u"Quillrest Probe", nullptr},
      {u"", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_desktop.findWindowByTitle(c.title), idOf(c.expected))
        << "title of " << c.title.size() << " units";
  }
}

// Two windows share a title and both must be reported, the hidden one too. The third title asked
// for has no window and adds nothing; the window named Three exists but is not asked for, so it
// must not appear.
TEST_F(WindowsTest, FindsSeveralTitlesInOnePassHiddenWindowsIncluded) {
  const TestWindow first({u"Quillrest Probe One", {}, true, {}});
  const TestWindow second({u"Quillrest Probe One", {}, false, {}});
  const WindowThread third({u"Quillrest Probe Two", {}, true, {}});
  const TestWindow other({u"Quillrest Probe Three", {}, true, {}});
  std::vector<ui::WindowId> found = m_desktop.findWindowsByTitles(
      {u"Quillrest Probe One", u"Quillrest Probe Two", u"Quillrest Probe Missing"});
  // Both lists are sorted because the order in which windows are found is not part of what is
  // checked.
  std::sort(found.begin(), found.end());
  std::vector<ui::WindowId> expected{idOf(first.handle()), idOf(second.handle()), idOf(third.handle())};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(m_desktop.findWindowsByTitles({}).empty());
}

// Where the window lives: the caller's thread, another thread with a loop
// (another program's), or one that hangs while asked.
enum class Owner { thisThread, otherThread, hungThread };

// Exactly one of the two pointers is set by makeWindow(); handle() relies on that, as it
// dereferences `elsewhere` whenever `here` is null.
struct OwnedWindow {
  std::unique_ptr<TestWindow> here;
  std::unique_ptr<WindowThread> elsewhere;
  HWND handle() const { return here != nullptr ? here->handle() : elsewhere->handle(); }
};

OwnedWindow makeWindow(Owner owner, const std::u16string& title) {
  OwnedWindow window;
  if (owner == Owner::thisThread) {
    window.here = std::make_unique<TestWindow>(WindowSpec{title, {}, true, {}});
  } else {
    window.elsewhere = std::make_unique<WindowThread>(WindowSpec{title, {}, true, {}});
    // hang() returns only once the thread has stopped, so the caller gets a window that is already
    // unresponsive.
    if (owner == Owner::hungThread) window.elsewhere->hang();
  }
  return window;
}

const char* nameOf(Owner owner) {
  switch (owner) {
    case Owner::thisThread:
      return "this thread";
    case Owner::otherThread:
      return "another thread";
    case Owner::hungThread:
      return "a thread that hangs";
  }
  return "";
}

constexpr Owner c_owners[] = {Owner::thisThread, Owner::otherThread, Owner::hungThread};

// What is asked of the window, and how the window shows it was done.
struct Action {
  const char* what;
  bool (ui::DesktopServices::*call)(ui::WindowId);
  // Reads the window's state from the system, so it needs no answer from the thread that owns the
  // window.
  bool (*done)(HWND);
};

const Action c_actions[] = {
    {"minimise", &ui::DesktopServices::minimizeWindow, [](HWND window) { return IsIconic(window) != FALSE; }},
    {"raise to topmost", &ui::DesktopServices::raiseTopmost,
     [](HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }},
};

// Runs each action on each kind of owner. The call must return true at once, even for a hung
// window; the effect is awaited afterwards, when the owner can handle messages again.
TEST_F(WindowsTest, ActsOnAWindowWithoutWaitingOnItOrActivatingIt) {
  for (const Action& action : c_actions) {
    for (Owner owner : c_owners) {
      SCOPED_TRACE(std::string(action.what) + " on a window of " + nameOf(owner));
      OwnedWindow window = makeWindow(owner, u"Quillrest Probe Target");
      ASSERT_NE(window.handle(), nullptr);
      EXPECT_TRUE((m_desktop.*action.call)(idOf(window.handle())));
      if (owner == Owner::hungThread) {
        // A call that waited on the window would come back only after the hang had reached its
        // ten-second limit, and isHanging() would then be false.
        EXPECT_TRUE(window.elsewhere->isHanging()) << "waited on the window";
      }
      // Lets a hung thread get to what was asked of it; for a thread that does not hang this
      // changes nothing.
      if (window.elsewhere != nullptr) window.elsewhere->release();
      // Pumping matters for a window of this thread, whose posted messages are handled nowhere
      // else.
      EXPECT_TRUE(pumpUntil([&] { return action.done(window.handle()); }));
      EXPECT_NE(GetForegroundWindow(), window.handle()) << "activated";
      // Done already: nothing more to do, and the window is still there.
      EXPECT_TRUE((m_desktop.*action.call)(idOf(window.handle())));
    }
  }
}

TEST_F(WindowsTest, AWindowThatIsGoneIsNeitherMinimisedNorRaised) {
  TestWindow window({u"Quillrest Probe Gone", {}, true, {}});
  // Taken before destroy(), after which handle() is null and the id of the former window could not
  // be had.
  const ui::WindowId id = idOf(window.handle());
  window.destroy();
  EXPECT_FALSE(m_desktop.minimizeWindow(id));
  EXPECT_FALSE(m_desktop.raiseTopmost(id));
  EXPECT_FALSE(m_desktop.minimizeWindow(ui::c_noWindow));
  EXPECT_FALSE(m_desktop.raiseTopmost(ui::c_noWindow));
}

}  // namespace
}  // namespace win32test
