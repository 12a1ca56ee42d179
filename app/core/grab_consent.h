#pragma once
// In a GNOME Wayland session the rest screen (an XWayland window) covers the
// screen, but holds the keyboard only when mutter's two grab settings let this
// program grab. The program never changes them on its own: it asks the user
// once, and changes them only after a yes. The answer, yes or no, is kept in a
// small file of the program's own in the profile folder, so the question never
// comes back.

#include <string>

#include "kpl/string_kpl.h"
#include "ui/xwayland_grab_settings.h"

class GrabConsent {
 public:
  // The rule the program adds: the X11 resource name and class of its windows (Qt names both after
  // the executable), which mutter matches its rules against.
  static constexpr const char* c_programRule = "quillrest";
  // The answer's file in the profile folder.
  static constexpr const kpl::wchar* c_answerFile = u"xwayland-grabs.xml";

  enum class State {
    NotGnomeWayland,  // nothing to settle: X11 grabs hold by themselves
    Unreadable,       // a GNOME Wayland session whose grab settings cannot be read
    Allowed,          // the settings already let the program grab
    Ask,              // not allowed, never asked: the question is due
    Declined,         // the user said no; never asked again
    ChangedBack,      // the user said yes once, and the settings were changed back since
    NoProfile,        // not allowed, but no folder to keep an answer in: not asked
  };

  // settings: null outside a GNOME Wayland session. profileDirectory ends in
  // "/"; empty when no folder is the user's (then nothing is asked: a "no"
  // could not be kept, and the question would come at every start).
  GrabConsent(ui::XWaylandGrabSettings* settings, kpl::String profileDirectory);

  // Reads the settings and the remembered answer.
  State check();
  State state() const { return m_state; }

  // The user said yes: the program's rule is added to the rules (the others
  // kept as they are), grabs are allowed, and the answer is kept. false when
  // the settings could not be written: nothing is kept then, so the next start
  // asks again.
  bool agree();
  // The user said no: only the answer is written; the settings stay untouched.
  void decline();

 private:
  enum class Answer { none, agreed, declined };
  Answer readAnswer() const;
  void keepAnswer(Answer answer);

  ui::XWaylandGrabSettings* m_settings;
  kpl::String m_profileDirectory;
  ui::XWaylandGrabKeys m_keys;
  State m_state = State::NotGnomeWayland;
};

// True when mutter, given these keys, lets a window whose X11 resource name
// and class are `name` hold the keyboard: grabs allowed, no "!" rule matching
// it, and some other rule matching it.
bool keysLetGrab(const ui::XWaylandGrabKeys& keys, const std::string& name);
// The keys with grabs allowed and `rule` among the rules (appended when
// missing; a "!rule" that would deny it is dropped).
ui::XWaylandGrabKeys keysWithRule(const ui::XWaylandGrabKeys& keys, const std::string& rule);
// mutter's rule patterns: '*' any run of characters, '?' any one.
bool matchesPattern(const std::string& pattern, const std::string& text);

// The session report's line about GNOME; empty outside a GNOME Wayland session.
std::string gnomeSessionLine(GrabConsent::State state);
