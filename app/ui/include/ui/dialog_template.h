#pragma once
// Dialog, menu and icon resources as plain data. A window class names its
// template; the back end builds the window from it. Rectangles are in dialog
// units, which scale with the template's font (see dialog_units.h), so a
// layout keeps its proportions whatever font the desktop substitutes.

#include <vector>

#include "kpl/types_kpl.h"
#include "ui/messages.h"

namespace ui {

// A rectangle in dialog units: position and size.
struct DialogRect {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

enum class ControlKind {
  PushButton,
  DefaultPushButton,  // the button that Enter presses
  Label,              // static text
  Edit,               // one-line text field
  GroupBox,
  RadioButton,  // automatic: checking one clears the others of its group
  CheckBox,     // automatic
  Icon,         // static picture of the icon resource named by iconId
};

// Control flags, combined with |.
enum ControlFlag : uintc {
  c_ctlHidden = 0x1,       // created invisible
  c_ctlGroupStart = 0x2,   // first control of a radio group
  c_ctlBorder = 0x4,       // edit with a border
  c_ctlAutoHScroll = 0x8,  // edit scrolls horizontally instead of stopping at its width
};

// A control id for controls that the program never addresses.
constexpr int c_idStatic = -1;

struct ControlTemplate {
  int id = c_idStatic;
  ControlKind kind = ControlKind::Label;
  const kpl::wchar* text = u"";
  DialogRect rect;
  uintc flags = 0;
  int iconId = 0;  // for ControlKind::Icon
};

// Window style flags of a template, combined with |. Frames (thin border,
// modal frame) are drawn by the desktop's window manager on X11 and kept
// here for the templates' sake; a shown window that may take the focus comes
// to the front there anyway, so c_styleSetForeground changes nothing on X11.
enum DialogStyle : uintc {
  c_styleCaption = 0x1,  // title bar (without it: a borderless popup)
  c_styleSysMenu = 0x2,  // window menu and close box
  c_styleMinimizeBox = 0x4,
  c_styleThinBorder = 0x8,
  c_styleModalFrame = 0x10,
  c_styleVisible = 0x20,      // shown as soon as it is created
  c_styleTopmost = 0x40,      // above all ordinary windows
  c_styleAppWindow = 0x80,    // has a taskbar button even when owned
  c_styleToolWindow = 0x100,  // never has a taskbar button
  c_styleSetForeground = 0x200,
  // The window never takes the focus or the keyboard (corner notices).
  c_styleNoActivate = 0x400,
  // While shown, the window takes the whole keyboard and the pointer of the
  // desktop, so keys that would switch or close windows reach it instead
  // (lock screens). The newest such window holds them; when it goes, the one
  // before takes them back. A grab another program keeps is tried again each
  // time the window is raised topmost.
  c_styleKeyboardGrab = 0x800,
};

struct DialogTemplate {
  int id = 0;
  const kpl::wchar* title = u"";
  int cx = 0;  // client size in dialog units
  int cy = 0;
  const kpl::wchar* fontFace = u"MS Shell Dlg";
  int fontPointSize = 8;
  uintc style = 0;
  std::vector<ControlTemplate> controls;

  // The control with this id, or null.
  const ControlTemplate* findControl(int controlId) const;
  // The ids of the radio buttons of the group that holds controlId, in
  // template order: a group runs from a button marked c_ctlGroupStart (or the
  // first of the template) up to the next such button or non-radio control.
  std::vector<int> radioGroup(int controlId) const;
  // The id of the first default push button; 1 (OK) when there is none.
  int defaultButtonId() const;
};

struct MenuItemTemplate {
  int id = 0;
  const kpl::wchar* text = u"";
};

// A popup menu: its title (shown nowhere on most desktops) and its items.
struct MenuTemplate {
  int id = 0;
  const kpl::wchar* title = u"";
  std::vector<MenuItemTemplate> items;
};

// An icon resource, by its id; the back end owns the images.
struct Icon {
  int id = 0;
  bool operator==(const Icon& other) const { return id == other.id; }
};

}  // namespace ui
