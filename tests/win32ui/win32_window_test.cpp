// Real dialogs from the program's own templates: layout in dialog units as
// Windows converts them, texts, control order and ids, window styles, the
// keyboard (Tab, Enter, Escape, the hotkey key) and the control accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/main_window_resources.h"
#include "resources/rest_window_resources.h"
#include "resources/settings_about_resources.h"
#include "ui/desktop_services.h"
#include "ui/dialog_units.h"
#include "win32_test_support.h"

namespace {

using win32test::classOf;
using win32test::handleOf;
using win32test::pressKey;
using win32test::Recorder;
using win32test::textOf;

// Holds the function that supplies the template, not the template itself, so nothing is fetched
// until a test calls get(). The name labels failures, as one loop runs through all the templates.
struct NamedTemplate {
  const char* name;
  const ui::DialogTemplate& (*get)();
};

const NamedTemplate c_programTemplates[] = {
    {"main window 102", &resources::mainWindowTemplate},  {"lock screen 130", &resources::lockScreenTemplate},
    {"question 131", &resources::questionWindowTemplate}, {"reminder 132", &resources::reminderTemplate},
    {"settings 135", &resources::settingsDialogTemplate}, {"about 100", &resources::aboutBoxTemplate},
};

// The rectangle goes in as dialog units and is converted in place with the dialog's own font. With
// an average character 6 pixels wide and 13 high, x 10 becomes 10 * 6 / 4 = 15 and y 16 becomes 16
// * 13 / 8 = 26.
RECT dialogRect(HWND dialog, const ui::DialogRect& units) {
  RECT rect{units.x, units.y, units.x + units.cx, units.y + units.cy};
  MapDialogRect(dialog, &rect);
  return rect;
}

RECT clientRectOf(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  // GetWindowRect answers in screen pixels, while template positions count from the dialog's
  // client area. The null source window means the screen, and the RECT is passed as its two corner
  // points.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Check boxes, radio buttons and group boxes are all styles of the Button class in Windows, so the
// default covers them. An icon is a Static control, like a label.
std::wstring expectedClass(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::Edit:
      return L"Edit";
    case ui::ControlKind::Label:
    case ui::ControlKind::Icon:
      return L"Static";
    default:
      return L"Button";
  }
}

// The base units measured the classic way from the dialog's own font.
ui::BaseUnits measuredBaseUnits(HWND dialog) {
  HDC dc = GetDC(dialog);
  // A fresh device context carries the system font, so the dialog's own must be selected before
  // measuring, or the base units would belong to another font.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(ui::c_averageWidthSample), 52, &letters);
  // The old font goes back before the context is released; the dialog's font belongs to the dialog
  // and is not deleted here.
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return ui::BaseUnits{ui::averageCharWidth(letters.cx), metrics.tmHeight};
}

// Compares three results for the same templates: the windows really created, Windows' conversion
// through MapDialogRect, and the framework's arithmetic on the measured font. Agreement of the
// first two alone would not show that the framework computes the same pixels.
TEST(Win32Layout, TheProgramsTemplatesBecomeDialogsInDialogUnits) {
  for (const NamedTemplate& named : c_programTemplates) {
    const ui::DialogTemplate& templ = named.get();
    Recorder dlg(templ);
    ASSERT_TRUE(dlg.create()) << named.name;
    HWND window = handleOf(dlg);
    EXPECT_EQ(classOf(window), L"#32770") << named.name;
    EXPECT_EQ(textOf(window), reinterpret_cast<const wchar_t*>(templ.title)) << named.name;

    RECT client;
    GetClientRect(window, &client);
    // A template's size is that of the client area, without caption and borders, so it is compared
    // with GetClientRect. That rectangle starts at 0, 0, which makes right and bottom the width
    // and height.
    const RECT want = dialogRect(window, ui::DialogRect{0, 0, templ.cx, templ.cy});
    EXPECT_EQ(client.right, want.right - want.left) << named.name;
    EXPECT_EQ(client.bottom, want.bottom - want.top) << named.name;
    // The framework's own conversion, from the font the template names, agrees with Windows'.
    const ui::Size ours = ui::dialogSizeToPixels(templ, measuredBaseUnits(window));
    EXPECT_EQ(ours.cx, client.right) << named.name;
    EXPECT_EQ(ours.cy, client.bottom) << named.name;

    // Walks the child windows in step with the template's controls, which checks their order as
    // well as their number. A child missing stops the test inside the loop; one too many is left
    // in `child` after it.
    HWND child = GetWindow(window, GW_CHILD);
    for (const ui::ControlTemplate& control : templ.controls) {
      ASSERT_NE(child, nullptr) << named.name << ": fewer controls than the template";
      // Both ids are cut to 16 bits because a dialog template may store an id as a WORD: -1 and
      // 65535 then compare as equal.
      EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(child)), static_cast<WORD>(control.id)) << named.name;
      EXPECT_EQ(classOf(child), expectedClass(control.kind)) << named.name << " " << control.id;
      const RECT at = clientRectOf(child);
      // Windows converts a control's position and its size, each on its own.
      const RECT origin = dialogRect(window, ui::DialogRect{control.rect.x, control.rect.y, 0, 0});
      const RECT extent = dialogRect(window, ui::DialogRect{0, 0, control.rect.cx, control.rect.cy});
      // Rounding makes the separate conversion matter. With an average width of 6, x 5 and cx 5
      // both become 8 (7.5 rounded up), so the right edge is 16; converting the edge 10 in one go
      // would give 15.
      const RECT place{origin.left, origin.top, origin.left + extent.right, origin.top + extent.bottom};
      const ui::Rect ourPlace = ui::dialogRectToPixels(control.rect, measuredBaseUnits(window));
      EXPECT_EQ(ourPlace, (ui::Rect{place.left, place.top, place.right, place.bottom}))
          << named.name << " " << control.id;
      EXPECT_EQ(at.left, place.left) << named.name << " " << control.id;
      EXPECT_EQ(at.top, place.top) << named.name << " " << control.id;
      if (control.kind != ui::ControlKind::Icon) {  // an icon control takes the icon's size
        EXPECT_EQ(at.right, place.right) << named.name << " " << control.id;
        EXPECT_EQ(at.bottom, place.bottom) << named.name << " " << control.id;
        EXPECT_EQ(textOf(child), reinterpret_cast<const wchar_t*>(control.text)) << named.name;
      }
      // Reads the control's own style bit. IsWindowVisible would also be false for a control in a
      // hidden dialog, and some of these dialogs stay hidden.
      const bool visible = (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0;
      EXPECT_EQ(visible, (control.flags & ui::c_ctlHidden) == 0) << named.name << " " << control.id;
      child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << named.name << ": more controls than the template";
    EXPECT_EQ(IsWindowVisible(window) != FALSE, (templ.style & ui::c_styleVisible) != 0)
        << named.name << ": hidden unless the template says visible";
  }
}

// For each template, lists bits that must be set and bits that must be clear, in the plain and the
// extended style. Bits in neither list are left unchecked, since Windows adds some of its own.
TEST(Win32Layout, TemplateStylesBecomeWindowStyles) {
  const struct {
    const char* name;
    const ui::DialogTemplate& (*get)();
    DWORD styleOn, styleOff, exOn, exOff;
  } cases[] = {
      {"main window", &resources::mainWindowTemplate,
       WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME, 0, WS_EX_APPWINDOW,
       WS_EX_TOPMOST | WS_EX_TOOLWINDOW},
      // A thin border without a caption: WS_BORDER without WS_DLGFRAME (the two make WS_CAPTION).
      {"lock screen", &resources::lockScreenTemplate, WS_POPUP | WS_BORDER, WS_DLGFRAME, 0, WS_EX_TOPMOST},
      {"question", &resources::questionWindowTemplate, WS_POPUP | WS_BORDER | DS_SETFOREGROUND, WS_DLGFRAME,
       WS_EX_APPWINDOW, 0},
      {"reminder", &resources::reminderTemplate, WS_POPUP, WS_CAPTION | WS_BORDER,
       WS_EX_TOPMOST | WS_EX_NOACTIVATE, WS_EX_APPWINDOW},
      {"settings", &resources::settingsDialogTemplate, WS_CAPTION | WS_SYSMENU, WS_MINIMIZEBOX, 0,
       WS_EX_TOPMOST},
  };
  for (const auto& c : cases) {
    Recorder dlg(c.get());
    ASSERT_TRUE(dlg.create()) << c.name;
    const auto style = static_cast<DWORD>(GetWindowLongW(handleOf(dlg), GWL_STYLE));
    const auto ex = static_cast<DWORD>(GetWindowLongW(handleOf(dlg), GWL_EXSTYLE));
    // Compares with the whole mask because some names stand for several bits: WS_CAPTION is
    // WS_BORDER and WS_DLGFRAME together, and a test for non-zero would pass with a border alone.
    EXPECT_EQ(style & c.styleOn, c.styleOn) << c.name;
    EXPECT_EQ(style & c.styleOff, 0u) << c.name;
    EXPECT_EQ(ex & c.exOn, c.exOn) << c.name;
    EXPECT_EQ(ex & c.exOff, 0u) << c.name;
  }
}

// The controls that Tab visits in the settings dialog, from its first field.
TEST(Win32Keyboard, TabVisitsTheSettingsInTemplateOrder) {
  Recorder dlg(resources::settingsDialogTemplate());
  ASSERT_TRUE(dlg.create());
  dlg.show(ui::ShowMode::Show);
  // Tab enters a radio group at its checked button, so one is checked first to make that stop
  // predictable.
  dlg.setChecked(resources::c_idCompany, true);
  dlg.setFocusItem(resources::c_idWorkMinutes);
  std::vector<int> visited;
  // Six presses for five stops: the sixth has to come back to the field where the walk began. The
  // focus is asked for anew before every press because the last one moved it.
  for (int i = 0; i < 6; ++i) {
    pressKey(GetFocus(), VK_TAB);
    visited.push_back(GetDlgCtrlID(GetFocus()));
  }
  // The radio group is one stop, at its checked button; then round to the start.
  EXPECT_EQ(visited, (std::vector<int>{resources::c_idRestMinutes, resources::c_idCompany,
                                       resources::c_idRelaxAtFullScreen, ui::c_idOk, ui::c_idCancel,
                                       resources::c_idWorkMinutes}));
}

// The dialog manager turns Enter into the default button's command and Escape into Cancel. It does
// so without such buttons too, which the lock screen cases show: they still note "ok" and
// "cancel".
TEST(Win32Keyboard, EnterAndEscapeGiveTheDefaultButtonAndCancel) {
  const struct {
    const char* name;
    const ui::DialogTemplate& (*get)();
    int focus;  // 0: the window itself
    UINT key;
    std::vector<std::string> notes;
  } cases[] = {
      {"settings, Enter in a field",
       &resources::settingsDialogTemplate,
       resources::c_idWorkMinutes,
       VK_RETURN,
       {"ok"}},
      {"settings, Escape",
       &resources::settingsDialogTemplate,
       resources::c_idRestMinutes,
       VK_ESCAPE,
       {"cancel"}},
      {"question, Enter in the answer",
       &resources::questionWindowTemplate,
       resources::c_idAnswer,
       VK_RETURN,
       {"ok"}},
      {"lock screen without buttons, Enter", &resources::lockScreenTemplate, 0, VK_RETURN, {"ok"}},
      {"lock screen without buttons, Escape", &resources::lockScreenTemplate, 0, VK_ESCAPE, {"cancel"}},
      {"main window, Enter", &resources::mainWindowTemplate, ui::c_idOk, VK_RETURN, {"ok"}},
  };
  for (const auto& c : cases) {
    // A new dialog per case keeps the notes of one key from mixing with the next. The whole list
    // is compared, so an extra "close" beside "cancel" would fail.
    Recorder dlg(c.get());
    ASSERT_TRUE(dlg.create()) << c.name;
    dlg.show(ui::ShowMode::Show);
    if (c.focus != 0) dlg.setFocusItem(c.focus);
    // With no control to focus, the key goes to the dialog window itself.
    HWND target = c.focus != 0 ? GetDlgItem(handleOf(dlg), c.focus) : handleOf(dlg);
    pressKey(target, c.key);
    EXPECT_EQ(dlg.notes, c.notes) << c.name;
  }
}

// Of the four presses the third alone may leave a note: the first comes before registration, the
// second lacks Alt and the fourth follows unregisterHotkey. One "hotkey 7" in the whole list
// proves all four.
TEST(Win32Keyboard, TheHotkeyKeyReachesTheWindowWithTheFocusOnlyWithItsModifiers) {
  Recorder dlg(resources::questionWindowTemplate());
  ASSERT_TRUE(dlg.create());
  dlg.show(ui::ShowMode::Show);
  dlg.setFocusItem(resources::c_idAnswer);
  HWND answer = GetDlgItem(handleOf(dlg), resources::c_idAnswer);
  pressKey(answer, 'U', ui::c_modControl | ui::c_modAlt);  // not yet a hotkey key
  dlg.registerHotkey(7, ui::c_modControl | ui::c_modAlt, 'U');
  pressKey(answer, 'U', ui::c_modControl);  // the modifiers must match exactly
  pressKey(answer, 'U', ui::c_modControl | ui::c_modAlt);
  dlg.unregisterHotkey(7);
  pressKey(answer, 'U', ui::c_modControl | ui::c_modAlt);
  EXPECT_EQ(dlg.notes, (std::vector<std::string>{"hotkey 7"}));
}

TEST(Win32Controls, ItemTextsTitleChecksAndRadioGroups) {
  Recorder dlg(resources::settingsDialogTemplate());
  ASSERT_TRUE(dlg.create());
  // The text mixes Chinese, a line break and a character beyond 16 bits, U+1F600, which UTF-16
  // stores as two units. It must come back unchanged from an edit field and from button captions
  // alike.
  const kpl::String text(u"已工作:1 minutes\n距离休息:\U0001F600");
  for (int id : {resources::c_idWorkMinutes, resources::c_idHome, resources::c_idRelaxAtFullScreen}) {
    EXPECT_TRUE(dlg.setItemText(id, text)) << id;
    EXPECT_EQ(dlg.itemText(id), text) << id;
  }
  // The dialog has no control 99: setting its text reports false, and reading it gives an empty
  // string.
  EXPECT_FALSE(dlg.setItemText(99, u"x"));
  EXPECT_TRUE(dlg.itemText(99).isEmpty());
  dlg.setTitle(u"kplAskDlg");
  EXPECT_EQ(dlg.title(), u"kplAskDlg");
  EXPECT_NE(FindWindowW(nullptr, L"kplAskDlg"), nullptr) << "other programs find it by its title";

  dlg.setChecked(resources::c_idRelaxAtFullScreen, true);
  EXPECT_TRUE(dlg.isChecked(resources::c_idRelaxAtFullScreen));
  dlg.setChecked(resources::c_idHome, true);
  dlg.setChecked(resources::c_idCompany, true);
  EXPECT_FALSE(dlg.isChecked(resources::c_idHome)) << "radio buttons of one group exclude each other";
  dlg.setChecked(resources::c_idCompany, false);
  EXPECT_FALSE(dlg.isChecked(resources::c_idCompany)) << "a group can be left with none checked";
}

TEST(Win32Windows, ShowPositionTopmostAndTaskbarButton) {
  // Another window is put in the foreground first, so that the later check can tell whether the
  // reminder took the foreground away.
  Recorder active(resources::mainWindowTemplate());
  ASSERT_TRUE(active.create());
  active.show(ui::ShowMode::Show);
  active.setForeground();
  Recorder dlg(resources::reminderTemplate());
  ASSERT_TRUE(dlg.create());
  HWND window = handleOf(dlg);
  EXPECT_TRUE(dlg.isVisible()) << "a visible template is shown by the framework";
  const ui::Rect client = dlg.clientRect();
  // setPos takes the outer size of the window. The reminder has neither caption nor border, so its
  // client size is also its outer size and the window keeps its dimensions while it moves.
  dlg.setPos(ui::ZOrder::Topmost, 100, 50, client.width(), client.height(), 0);
  EXPECT_EQ(dlg.windowRect(), (ui::Rect{100, 50, 100 + client.width(), 50 + client.height()}));
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetForegroundWindow(), handleOf(active)) << "the reminder never takes the focus";
  // The two flags make the zero position and size count for nothing, so this call changes the
  // stacking order alone.
  dlg.setPos(ui::ZOrder::NoTopmost, 0, 0, 0, 0, ui::c_posNoMove | ui::c_posNoSize);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(dlg.windowRect().left, 100) << "no move";

  dlg.setTaskbarButton(false);
  // Both bits are masked and compared with one of them, so the call must set the one and also
  // clear the other; with both set the check fails.
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
  dlg.setTaskbarButton(true);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & (WS_EX_APPWINDOW | WS_EX_TOOLWINDOW), WS_EX_APPWINDOW);
  dlg.show(ui::ShowMode::Hide);
  EXPECT_FALSE(dlg.isVisible());
}

TEST(Win32Windows, IconCloseBoxAndWindowMenu) {
  Recorder dlg(resources::mainWindowTemplate());
  ASSERT_TRUE(dlg.create());
  HWND window = handleOf(dlg);
  dlg.setIcon(ui::Icon{resources::c_idAppIcon});
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0) << "icon resource 128 is in the program";
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

  ASSERT_TRUE(dlg.hasSystemMenu());
  dlg.appendSystemMenuItem(0, u"");
  // Windows uses the low four bits of a system command for itself, so an added item needs an id
  // with those bits clear, and one below the system's own, which start at 0xF000. 0x10 meets both.
  dlg.appendSystemMenuItem(0x10, u"关于 kplTool(&A)...");
  // FALSE asks for the window's current menu with the items just added; TRUE would reset it to the
  // standard one.
  HMENU menu = GetSystemMenu(window, FALSE);
  wchar_t item[64] = L"";
  GetMenuStringW(menu, 0x10, item, 64, MF_BYCOMMAND);
  EXPECT_STREQ(item, L"关于 kplTool(&A)...");

  dlg.show(ui::ShowMode::Show);
  SendMessageW(window, WM_SYSCOMMAND, 0x10, 0);
  // Recorder notes the command and then passes it to Dialog::onSysCommand, so the window really is
  // minimised.
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window)) << "the framework's answer to the minimise box";
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box; its Cancel command comes posted
  win32test::drainLoop();
  // 0x10 is 16 and SC_MINIMIZE, 0xF020, is 61472. SC_CLOSE leaves no "syscommand" note: it arrives
  // as "close", and the posted Cancel follows once the loop has run.
  EXPECT_EQ(dlg.notes, (std::vector<std::string>{"syscommand 16", "syscommand 61472", "close", "cancel"}));
}

TEST(Win32Windows, TheCursorPositionIsInScreenPixels) {
  // Windows keeps the cursor on a screen, so the last point needs a desktop larger than 1000 by
  // 700 pixels to be read back unchanged.
  for (const POINT at : {POINT{300, 200}, POINT{0, 0}, POINT{1000, 700}}) {
    ASSERT_TRUE(SetCursorPos(at.x, at.y));
    EXPECT_EQ(win32test::backend().cursorPos(), (ui::Point{at.x, at.y}));
  }
}

}  // namespace
