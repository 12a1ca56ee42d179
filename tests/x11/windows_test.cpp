// Finding, minimising and raising other programs' windows by title.

// Google Test goes first: Xlib macros (None, Bool, Status) break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <map>
#include <set>

#include "desktop_fixture.h"

namespace x11test {
namespace {

using ui::c_noWindow;

// Puts real windows on the desktop, either xterm processes or ones made through m_probe, then asks
// desktop() to find, minimise or raise them and checks the outcome through m_probe. The window
// manager and the X server act in their own time, so results that may lag are polled: title
// lookups with pumpUntil, states and stacking with waitUntil. Checks made without polling rely on
// an earlier step having already settled the matter.
class WindowsTest : public DesktopTest {};

TEST_F(WindowsTest, FindsARealProgramByItsExactTitleOnly) {
  ChildProcess xterm({"xterm", "-T", "Lab Editor", "-geometry", "40x10+30+30"});
  // The lookups below run once each without polling, so the window has to exist before they start.
  const Window expected = m_probe.waitForClient("Lab Editor", xterm.pid());
  ASSERT_NE(expected, None);

  struct Case {
    std::u16string title;
    bool found;
  };
  // Each refused title differs from the real one in a single way: cut short, in lower case, with a
  // trailing space, or empty.
  const Case cases[] = {{u"Lab Editor", true},
                        {u"Lab Edit", false},
                        {u"lab editor", false},
                        {u"Lab Editor ", false},
                        {u"", false}};
  for (const Case& c : cases) {
    const ui::WindowId got = desktop().findWindowByTitle(c.title);
    EXPECT_EQ(got, c.found ? expected : c_noWindow) << "title of " << c.title.size() << " units";
  }
}

TEST_F(WindowsTest, ReadsEveryKindOfTitle) {
  struct Case {
    const char* what;
    DesktopProbe::WindowSpec spec;
    std::u16string title;
  };
  DesktopProbe::WindowSpec utf8;
  utf8.netWmName = "任务管理器 😀";
  DesktopProbe::WindowSpec latin1;
  // Byte 0xe9 alone is an unfinished sequence in UTF-8, so this title comes out right only if it
  // is read as Latin-1 and turned into U+00E9.
  latin1.wmName = "Caf\xe9";  // STRING is Latin-1
  DesktopProbe::WindowSpec both;
  both.netWmName = "Wide name";
  both.wmName = "Narrow name";
  DesktopProbe::WindowSpec unmanaged;
  // The window manager does not manage override-redirect windows, so a search limited to its
  // client list would miss this one.
  unmanaged.overrideRedirect = true;
  unmanaged.wmName = "kplAskDlg";
  const Case cases[] = {
      {"UTF-8 _NET_WM_NAME with a surrogate pair", utf8, u"任务管理器 😀"},
      {"Latin-1 WM_NAME", latin1, u"Caf\u00e9"},
      {"_NET_WM_NAME wins over WM_NAME", both, u"Wide name"},
      {"override-redirect window", unmanaged, u"kplAskDlg"},
  };
  for (const Case& c : cases) {
    const Window w = m_probe.createWindow(c.spec);
    EXPECT_TRUE(pumpUntil([&] { return desktop().findWindowByTitle(c.title) == w; })) << c.what;
    m_probe.destroyWindow(w);
    // Asked once, with no polling: the window must be gone from the answers as soon as
    // destroyWindow has returned.
    EXPECT_EQ(desktop().findWindowByTitle(c.title), c_noWindow) << c.what << " after it is gone";
  }
}

TEST_F(WindowsTest, FindsEveryWindowWithOneOfTheTitlesInOnePass) {
  // Named by the test; the second "Task Manager" has its title as WM_NAME only.
  const struct {
    const char* name;
    std::string title;
    bool wmNameOnly;
  } specs[] = {{"System Monitor", "System Monitor", false},
               {"Task Manager", "Task Manager", false},
               {"Task Manager 2", "Task Manager", true},
               {"Task Managers", "Task Managers", false},
               {"task manager", "task manager", false}};
  // Keyed by the test's own name rather than the title, because two of the windows share the title
  // "Task Manager".
  std::map<std::string, Window> windows;
  for (const auto& spec : specs) {
    // Only one of the two properties is set, so "Task Manager 2" can be found through WM_NAME
    // alone and the others through _NET_WM_NAME alone.
    DesktopProbe::WindowSpec window;
    (spec.wmNameOnly ? window.wmName : window.netWmName) = spec.title;
    windows[spec.name] = m_probe.createWindow(window);
  }
  // A mistyped name makes at() throw instead of quietly adding an entry for a window that does not
  // exist.
  auto ids = [&](std::vector<std::string> names) {
    std::set<ui::WindowId> result;
    for (const std::string& name : names) result.insert(windows.at(name));
    return result;
  };
  struct Case {
    std::vector<std::u16string> titles;
    std::set<ui::WindowId> found;
  };
  const Case cases[] = {
      {{u"Task Manager"}, ids({"Task Manager", "Task Manager 2"})},
      {{u"System Monitor", u"Task Manager"}, ids({"System Monitor", "Task Manager", "Task Manager 2"})},
      {{u"Windows Task Manager", u"System Monitor"}, ids({"System Monitor"})},
      {{u"Task"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ui::WindowId> got = desktop().findWindowsByTitles(c.titles);
    // The set makes the order of the answer irrelevant but also swallows repeats: a window
    // returned twice would still compare equal here, and only the size check that follows notices
    // it.
    EXPECT_EQ(std::set<ui::WindowId>(got.begin(), got.end()), c.found) << c.titles.size() << " titles";
    EXPECT_EQ(got.size(), c.found.size()) << "each window once";
  }
  // The titles are kept between calls; the window manager's news of the client list renews them.
  m_probe.destroyWindow(windows.at("Task Manager"));
  const std::vector<ui::WindowId> left{windows.at("Task Manager 2")};
  EXPECT_TRUE(pumpUntil([&] { return desktop().findWindowsByTitles({u"Task Manager"}) == left; }))
      << "a vanished window is not found";
  // Takes a title that is already in use, so the expected answer grows from one window to two.
  // They are compared as vectors, so here the order counts too: the older window first.
  DesktopProbe::WindowSpec late;
  late.netWmName = "System Monitor";
  const Window monitor = m_probe.createWindow(late);
  EXPECT_TRUE(pumpUntil([&] {
    return desktop().findWindowsByTitles({u"System Monitor"}) ==
           std::vector<ui::WindowId>{windows.at("System Monitor"), monitor};
  })) << "a window that comes later is found";
}

TEST_F(WindowsTest, MinimisesAWindowFoundByTitle) {
  ChildProcess xterm({"xterm", "-T", "Windows Task Manager", "-geometry", "40x10+30+30"});
  const Window w = m_probe.waitForClient("Windows Task Manager", xterm.pid());
  ASSERT_NE(w, None);
  // Starting from NormalState makes the later IconicState a change that the call brought about.
  ASSERT_TRUE(waitUntil([&] { return m_probe.wmState(w) == NormalState; }));

  // A true result is not taken as proof that the window is minimised; the state is polled
  // afterwards.
  EXPECT_TRUE(desktop().minimizeWindow(desktop().findWindowByTitle(u"Windows Task Manager")));
  EXPECT_TRUE(waitUntil([&] { return m_probe.wmState(w) == IconicState; }));
  EXPECT_TRUE(m_probe.hasNetWmState(w, "_NET_WM_STATE_HIDDEN"));
  EXPECT_FALSE(m_probe.isViewable(w));
}

TEST_F(WindowsTest, RaisesAWindowAboveTheOthersAndKeepsItThere) {
  ChildProcess lower({"xterm", "-T", "Lower", "-geometry", "40x10+30+30"});
  const Window low = m_probe.waitForClient("Lower", lower.pid());
  ChildProcess upper({"xterm", "-T", "Upper", "-geometry", "40x10+60+60"});
  const Window up = m_probe.waitForClient("Upper", upper.pid());
  ASSERT_NE(low, None);
  ASSERT_NE(up, None);
  // The last entry of the stacking list is the topmost window. Upper must be there first, or
  // raising Lower would prove nothing; the emptiness test guards back(), which is undefined on an
  // empty vector.
  ASSERT_TRUE(waitUntil([&] { return !m_probe.stacking().empty() && m_probe.stacking().back() == up; }));

  EXPECT_TRUE(desktop().raiseTopmost(low));
  EXPECT_TRUE(waitUntil([&] { return m_probe.stacking().back() == low; }));
  EXPECT_TRUE(m_probe.hasNetWmState(low, "_NET_WM_STATE_ABOVE"));
  // Activating the other window no longer puts it on top.
  m_probe.activate(up);
  // Without waiting for the activation to take effect, the stacking check could pass merely
  // because nothing had happened yet.
  ASSERT_TRUE(waitUntil([&] { return m_probe.activeWindow() == up; }));
  EXPECT_EQ(m_probe.stacking().back(), low);
}

TEST_F(WindowsTest, RaisesAnOverrideRedirectWindow) {
  DesktopProbe::WindowSpec spec;
  spec.overrideRedirect = true;
  spec.wmName = "kplAskDlg";
  const Window ask = m_probe.createWindow(spec);
  DesktopProbe::WindowSpec cover = spec;
  // A copy of spec, so both windows are override-redirect and differ only in title.
  cover.wmName = "cover";
  const Window over = m_probe.createWindow(cover);
  // Reads the root window's children, since the window manager's own stacking list leaves out
  // windows it does not manage.
  auto topChild = [&] { return m_probe.rootStacking().back(); };
  // The X server places a new window above its siblings, so the one created last starts on top and
  // covers the other.
  ASSERT_EQ(topChild(), over);
  EXPECT_TRUE(desktop().raiseTopmost(desktop().findWindowByTitle(u"kplAskDlg")));
  EXPECT_TRUE(waitUntil([&] { return topChild() == ask; }));
  m_probe.destroyWindow(ask);
  m_probe.destroyWindow(over);
}

TEST_F(WindowsTest, VanishedOrMissingWindowsAreReportedNotFatal) {
  DesktopProbe::WindowSpec spec;
  spec.wmName = "Short lived";
  const Window w = m_probe.createWindow(spec);
  m_probe.destroyWindow(w);
  // Covers an id that was valid until its window was destroyed as well as the id that stands for
  // no window. Xlib's default error handler would end the process on a request for the former.
  for (ui::WindowId window : {ui::WindowId(w), c_noWindow}) {
    EXPECT_FALSE(desktop().minimizeWindow(window));
    EXPECT_FALSE(desktop().raiseTopmost(window));
  }
}

}  // namespace
}  // namespace x11test
