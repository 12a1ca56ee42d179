// The message loop: posted tasks and messages, modal runs (their owner
// disabled meanwhile), the end of the session and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/main_window_resources.h"
#include "resources/settings_about_resources.h"
#include "win32_test_support.h"

namespace {

using win32test::backend;
using win32test::drainLoop;
using win32test::handleOf;
using win32test::Recorder;

// The nested task is posted while "first" runs, when "second" is already queued, so it comes last.
// Tasks and window messages are recorded in separate lists; their order relative to each other is
// not checked.
TEST(Win32Loop, PostedTasksAndMessagesArriveLaterInOrder) {
  Recorder dlg(resources::mainWindowTemplate());
  ASSERT_TRUE(dlg.create());
  std::vector<std::string> order;
  backend().post([&] {
    order.push_back("first");
    backend().post([&] { order.push_back("posted from a task"); });
  });
  backend().post([&] { order.push_back("second"); });
  dlg.postMessage(ui::c_msgApp + 102);
  dlg.postMessage(ui::c_msgCommand, 32775);
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(dlg.notes.empty());
  drainLoop();
  // Drained twice so that a task posted during the first drain gets its turn even if that drain
  // does not reach it.
  drainLoop();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "posted from a task"}));
  // c_msgApp is 32768 here, so c_msgApp + 102 is noted as 32870.
  EXPECT_EQ(dlg.notes, (std::vector<std::string>{"app 32870", "command 32775"}));
  // Posted while the window still exists and destroyed before the loop runs, so the message is
  // pending when its window goes.
  dlg.postMessage(ui::c_msgApp + 102);
  dlg.destroy();
  drainLoop();
  EXPECT_EQ(dlg.notes.size(), 2u) << "a message to a destroyed window is dropped";
}

TEST(Win32Modal, AModalRunReturnsWhatEndedItWithItsOwnerDisabled) {
  Recorder owner(resources::mainWindowTemplate());
  ASSERT_TRUE(owner.create());
  owner.show(ui::ShowMode::Show);
  const struct {
    const char* action;
    int result;
  } cases[] = {{"click OK", ui::c_idOk},
               {"Escape", ui::c_idCancel},
               {"close box", ui::c_idCancel},
               {"endDialog 42", 42}};
  for (const auto& c : cases) {
    Recorder about(resources::aboutBoxTemplate());
    // A std::string, so that the comparisons below compare text and not pointers.
    const std::string action = c.action;
    // Starts as true, so the check for false after the run also proves that the posted task ran.
    bool ownerEnabled = true;
    // Posted before doModal(), which returns only when the box has ended; the task therefore runs
    // inside the modal run and is what ends it.
    backend().post([&] {
      HWND window = handleOf(about);
      EXPECT_TRUE(IsWindowVisible(window)) << action;
      ownerEnabled = IsWindowEnabled(handleOf(owner)) != FALSE;
      if (action == "click OK") SendMessageW(GetDlgItem(window, ui::c_idOk), BM_CLICK, 0, 0);
      if (action == "Escape") win32test::pressKey(GetDlgItem(window, ui::c_idOk), VK_ESCAPE);
      if (action == "close box") SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (action == "endDialog 42") about.endDialog(42);
    });
    EXPECT_EQ(about.doModal(&owner), c.result) << action;
    EXPECT_FALSE(ownerEnabled) << action;
    EXPECT_TRUE(IsWindowEnabled(handleOf(owner))) << action << ": enabled again";
    EXPECT_FALSE(about.isWindow()) << action;
  }
}

// No button and no endDialog() gives a result here, so the run reports c_idCancel, as it does for
// Escape.
TEST(Win32Modal, AWindowDestroyedInsideItsModalRunEndsItAndFreesItsOwner) {
  Recorder owner(resources::mainWindowTemplate());
  ASSERT_TRUE(owner.create());
  Recorder about(resources::aboutBoxTemplate());
  backend().post([&] { about.destroy(); });
  EXPECT_EQ(about.doModal(&owner), ui::c_idCancel);
  EXPECT_TRUE(IsWindowEnabled(handleOf(owner)));
}

// The first part quits a plain loop with 7. In the second the modal run takes the quit as a
// cancel, and its code 3 is kept for the next runEventLoop().
TEST(Win32Loop, QuitEndsTheLoopEvenFromAModalRun) {
  backend().post([] { backend().quit(7); });
  EXPECT_EQ(backend().runEventLoop(), 7);

  Recorder about(resources::aboutBoxTemplate());
  backend().post([] { backend().quit(3); });
  EXPECT_EQ(about.doModal(), ui::c_idCancel);
  EXPECT_EQ(backend().runEventLoop(), 3) << "the quit reaches the loop outside";
}

// WM_QUERYENDSESSION only asks; WM_ENDSESSION tells the outcome in wParam, and only TRUE may run
// the handler.
TEST(Win32Loop, TheSessionsEndRunsTheTerminationHandlerOrQuits) {
  HWND hidden = backend().hiddenWindow();
  EXPECT_EQ(SendMessageW(hidden, WM_QUERYENDSESSION, 0, 0), TRUE) << "the session may end";
  int handled = 0;
  backend().setTerminationHandler([&] {
    ++handled;
    backend().quit(5);
  });
  SendMessageW(hidden, WM_ENDSESSION, FALSE, 0);  // the end was called off
  EXPECT_EQ(handled, 0);
  // SendMessageW returns after the message was handled, so the handler has run without any loop.
  // Its quit(5) is kept until runEventLoop() starts below.
  SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(handled, 1) << "at once: the process may end when the message returns";
  EXPECT_EQ(backend().runEventLoop(), 5);

  // Also drops the lambda, which refers to the local `handled` and must not outlive this test.
  backend().setTerminationHandler(nullptr);
  SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(backend().runEventLoop(), 0) << "without a handler the loop ends with 0";
}

}  // namespace
