// Message boxes are real MessageBoxW boxes: a CBT hook on the thread reads
// each box as it opens and presses one of its buttons, as a user would. The
// framework's data exchange reports its range messages through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/rest_window_resources.h"
#include "resources/settings_about_resources.h"
#include "ui/data_exchange.h"
#include "ui/message_box.h"
#include "win32_test_support.h"

namespace {

using win32test::handleOf;
using win32test::textOf;

// The message box of MessageBoxW: its text is the static control 0xFFFF.
struct SeenBox {
  std::wstring caption;
  std::wstring text;
  // In the order the hook looks for them: OK, Cancel, Yes, No. Expected lists must follow it.
  std::vector<int> buttons;
  bool topmost = false;
};

// A hook procedure has no parameter for the caller's data, so the answerer leaves it here. Per
// thread, as the hook is; null while no BoxAnswerer lives.
thread_local std::vector<SeenBox>* t_seen = nullptr;
thread_local int t_answer = IDOK;

// Runs as a window of this thread is about to be activated, with its handle in wParam. The class
// #32770 is shared by dialogs in general, so the static control 0xFFFF is what marks a message
// box.
LRESULT CALLBACK answerBoxes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && t_seen != nullptr) {
    auto box = reinterpret_cast<HWND>(wParam);
    if (win32test::classOf(box) == L"#32770" && GetDlgItem(box, 0xFFFF) != nullptr) {
      SeenBox seen{textOf(box), textOf(GetDlgItem(box, 0xFFFF)), {}, false};
      for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        if (GetDlgItem(box, id) != nullptr) seen.buttons.push_back(id);
      }
      seen.topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      t_seen->push_back(seen);
      // Pressed once the box runs its own loop.
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(t_answer, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(box, t_answer)));
    }
  }
  // The next hook's result is passed on, because a nonzero value from a CBT hook would prevent the
  // activation.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Answers each message box of the current thread with one fixed button while it lives. Only one
// may live at a time on a thread, as they would share t_seen and t_answer. It must exist before
// the box opens, since the call that opens a box returns only when the box is closed.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int answer)
      : m_hook(SetWindowsHookExW(WH_CBT, &answerBoxes, nullptr, GetCurrentThreadId())) {
    t_seen = &seen;
    t_answer = answer;
  }
  ~BoxAnswerer() {
    // Unhooked before t_seen is cleared; the list it points to dies with this object.
    UnhookWindowsHookEx(m_hook);
    t_seen = nullptr;
  }
  std::vector<SeenBox> seen;

 private:
  HHOOK m_hook;
};

TEST(Win32MessageBox, TheBoxHasTheRequestedButtonsAndReturnsThePressedOne) {
  const struct {
    uintc style;
    int press;
    int result;
    std::vector<int> buttons;
  } cases[] = {
      {ui::c_mbOk, IDOK, ui::c_idOk, {IDOK}},
      {ui::c_mbOkCancel | ui::c_mbIconQuestion, IDCANCEL, ui::c_idCancel, {IDOK, IDCANCEL}},
      {ui::c_mbYesNo, IDNO, ui::c_idNo, {IDYES, IDNO}},
      {ui::c_mbYesNo | ui::c_mbIconError, IDYES, ui::c_idYes, {IDYES, IDNO}},
  };
  for (const auto& c : cases) {
    // A new answerer for each case, so `seen` holds that case's box alone.
    BoxAnswerer answerer(c.press);
    EXPECT_EQ(ui::messageBox(nullptr, u"休息时间到了", u"提醒", c.style), c.result) << c.style;
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].caption, L"提醒");
    EXPECT_EQ(answerer.seen[0].text, L"休息时间到了");
    EXPECT_EQ(answerer.seen[0].buttons, c.buttons) << c.style;
  }
}

TEST(Win32MessageBox, ABoxOverATopmostWindowIsTopmostAndNamedAfterTheProgram) {
  win32test::Recorder reminder(resources::reminderTemplate());  // topmost
  ASSERT_TRUE(reminder.create());
  BoxAnswerer answerer(IDOK);
  EXPECT_EQ(ui::messageBox(&reminder, u"text"), ui::c_idOk);
  ASSERT_EQ(answerer.seen.size(), 1u);
  EXPECT_TRUE(answerer.seen[0].topmost);
  EXPECT_EQ(answerer.seen[0].caption, L"test_ui_win32") << "no caption: the program's name";
}

// The settings dialog's two fields with their ranges.
class Durations : public ui::Dialog {
 public:
  Durations() : Dialog(resources::settingsDialogTemplate()) {}
  uintc workMinutes = 52;
  uintc restMinutes = 8;

 protected:
  // The order of the calls decides which field is reported first: the work field is read and
  // range-checked before the rest field is looked at.
  void doDataExchange(ui::DataExchange& dx) override {
    dx.number(resources::c_idWorkMinutes, workMinutes);
    dx.range(workMinutes, 1, 1000000);
    dx.number(resources::c_idRestMinutes, restMinutes);
    dx.range(restMinutes, 1, 100000);
  }
};

TEST(Win32MessageBox, DataExchangeReportsTheFirstBadFieldThroughTheBoxAndFocusesIt) {
  BoxAnswerer answerer(IDOK);
  Durations dialog;
  std::wstring shown;
  std::vector<int> focused;
  // Posted first because doModal() blocks: the task runs inside the modal run, with the dialog's
  // controls in place.
  win32test::backend().post([&] {
    HWND window = handleOf(dialog);
    HWND work = GetDlgItem(window, resources::c_idWorkMinutes);
    HWND rest = GetDlgItem(window, resources::c_idRestMinutes);
    HWND ok = GetDlgItem(window, ui::c_idOk);
    shown = textOf(work) + L"/" + textOf(rest);
    const struct {
      const wchar_t* work;
      const wchar_t* rest;
    } failing[] = {{L"45 min", L"abc"}, {L"0", L"100001"}, {L"1000000", L"100001"}};
    // In the first pair "45 min" passes as a number and "abc" fails. In the second, 0 is below 1,
    // so the work field is reported and 100001 is not reached. In the third, 1000000 is just
    // allowed and 100001 is one above the rest field's limit.
    for (const auto& entry : failing) {
      SetWindowTextW(work, entry.work);
      SetWindowTextW(rest, entry.rest);
      SendMessageW(ok, BM_CLICK, 0, 0);  // a box opens and is answered inside this click
      // Read after the click returns, when the box is already closed and the focus is back in the
      // dialog.
      focused.push_back(GetDlgCtrlID(GetFocus()));
    }
    // The work field still holds 1000000, so both fields are now at their upper limits and this
    // click ends the dialog.
    SetWindowTextW(rest, L"100000");
    SendMessageW(ok, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.doModal(), ui::c_idOk);
  EXPECT_EQ(shown, L"52/8");
  // One box for each failing pair; the last click opened none.
  ASSERT_EQ(answerer.seen.size(), 3u);
  EXPECT_EQ(answerer.seen[0].text, L"Please enter a positive integer.");
  EXPECT_EQ(answerer.seen[1].text, L"Please enter an integer between 1 and 1000000.");
  EXPECT_EQ(answerer.seen[2].text, L"Please enter an integer between 1 and 100000.");
  EXPECT_EQ(focused, (std::vector<int>{resources::c_idRestMinutes, resources::c_idWorkMinutes,
                                       resources::c_idRestMinutes}))
      << "the failing field gets the focus";
  // The members hold the values of the accepted click.
  EXPECT_EQ(dialog.workMinutes, 1000000u);
  EXPECT_EQ(dialog.restMinutes, 100000u);
}

}  // namespace
