/*
 * Settles whether the program may hold the keyboard under GNOME Wayland and remembers what the
 * user said. check() looks at the live settings first and at the stored answer only when they do
 * not allow the grab. agree() builds on the keys that check() read into m_keys, so check() has to
 * run before it. Each outcome is kept in m_state, which gnomeSessionLine turns into text for the
 * log.
 */
#include "grab_consent.h"

#include <algorithm>
#include <utility>

#include "kpl/log_kpl.h"
#include "kpl/path_kpl.h"
#include "kpl/profilefile_kpl.h"

namespace {

constexpr const kpl::wchar* c_rootName = u"xwaylandGrabs";
constexpr const kpl::wchar* c_answerKey = u"answer";
constexpr const kpl::wchar* c_agreed = u"agreed";
constexpr const kpl::wchar* c_declined = u"declined";

bool isDenial(const std::string& rule) { return !rule.empty() && rule[0] == '!'; }

}  // namespace

bool matchesPattern(const std::string& pattern, const std::string& text) {
  // Iterative glob: on a mismatch after a '*', that star takes one more character.
  std::size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string::npos) {
      // With "a*c" on "abcc" the first c matches too early and leaves text over; the star then
      // takes "bc" and the last c matches.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over here means the text was too short: "ab?" does not match "ab".
  return p == pattern.size();
}

bool keysLetGrab(const ui::XWaylandGrabKeys& keys, const std::string& name) {
  if (!keys.allowGrabs) return false;
  bool allowed = false;
  for (const std::string& rule : keys.accessRules) {
    if (isDenial(rule)) {
      if (matchesPattern(rule.substr(1), name)) return false;
    } else if (matchesPattern(rule, name)) {
      // No early return: a later denial still wins, so "quillrest" followed by "!quill*" gives
      // false.
      allowed = true;
    }
  }
  return allowed;
}

ui::XWaylandGrabKeys keysWithRule(const ui::XWaylandGrabKeys& keys, const std::string& rule) {
  ui::XWaylandGrabKeys result;
  result.allowGrabs = true;
  for (const std::string& existing : keys.accessRules) {
    // For the rule "quillrest", the list "!quillrest", "foo" becomes "foo", "quillrest". The order
    // of the rules kept does not change.
    if (existing != "!" + rule) result.accessRules.push_back(existing);
  }
  if (std::find(result.accessRules.begin(), result.accessRules.end(), rule) == result.accessRules.end()) {
    result.accessRules.push_back(rule);
  }
  return result;
}

GrabConsent::GrabConsent(ui::XWaylandGrabSettings* settings, kpl::String profileDirectory)
    : m_settings(settings), m_profileDirectory(std::move(profileDirectory)) {}

GrabConsent::State GrabConsent::check() {
  if (m_settings == c_null) return m_state = State::NotGnomeWayland;
  if (!m_settings->read(m_keys)) return m_state = State::Unreadable;
  if (keysLetGrab(m_keys, c_programRule)) return m_state = State::Allowed;
  // Reached only when the keys do not allow the grab, so a stored yes gives ChangedBack instead of
  // a new question.
  switch (readAnswer()) {
    case Answer::agreed:
      return m_state = State::ChangedBack;
    case Answer::declined:
      return m_state = State::Declined;
    case Answer::none:
      break;
  }
  return m_state = m_profileDirectory.isEmpty() ? State::NoProfile : State::Ask;
}

bool GrabConsent::agree() {
  // The settings are written before the answer is kept. A stored yes without them would read as
  // ChangedBack at the next start, and the question would not return. On failure m_state stays as
  // check() left it.
  if (m_settings == c_null || !m_settings->write(keysWithRule(m_keys, c_programRule))) {
    kpl::logWarning("GNOME refused the keyboard grab settings; the question comes again at the next start");
    return false;
  }
  keepAnswer(Answer::agreed);
  m_state = State::Allowed;
  return true;
}

void GrabConsent::decline() {
  keepAnswer(Answer::declined);
  m_state = State::Declined;
}

GrabConsent::Answer GrabConsent::readAnswer() const {
  kpl::ProfileFile file;
  // A file that does not load counts as no answer, as does a text that is neither of the two known
  // words.
  if (!file.load(m_profileDirectory + c_answerFile)) return Answer::none;
  const kpl::String answer = file.getValue(kpl::String(), kpl::String(c_answerKey), kpl::String());
  if (answer == c_agreed) return Answer::agreed;
  if (answer == c_declined) return Answer::declined;
  return Answer::none;
}

void GrabConsent::keepAnswer(Answer answer) {
  kpl::ProfileFile file;
  // The chain stops at the first step that fails; the folder comes first because saveAs writes
  // into it.
  const bool saved = kpl::createDir(m_profileDirectory) && file.create(kpl::String(c_rootName)) &&
                     file.setValue(kpl::String(), kpl::String(c_answerKey),
                                   kpl::String(answer == Answer::agreed ? c_agreed : c_declined)) &&
                     file.saveAs(m_profileDirectory + c_answerFile);
  if (!saved) kpl::logWarning("the answer about GNOME's keyboard grabs could not be kept; it is asked again");
}

std::string gnomeSessionLine(GrabConsent::State state) {
  switch (state) {
    case GrabConsent::State::NotGnomeWayland:
      return std::string();
    case GrabConsent::State::Unreadable:
      return "GNOME: rests hold the keyboard: no (mutter's grab settings cannot be read)";
    case GrabConsent::State::Allowed:
      return "GNOME: rests hold the keyboard: yes (grab keys set)";
    case GrabConsent::State::Ask:
      return "GNOME: rests hold the keyboard: not yet: asking the user";
    case GrabConsent::State::Declined:
      return "GNOME: rests hold the keyboard: no: declined";
    case GrabConsent::State::ChangedBack:
      return "GNOME: rests hold the keyboard: no: the grab keys were changed back after the user agreed";
    case GrabConsent::State::NoProfile:
      return "GNOME: rests hold the keyboard: no: not asked, for want of a folder to keep the answer in";
  }
  // The switch names every State and has no default, so a compiler can warn when a new one is left
  // out. Only a value outside the enum gets here.
  return std::string();
}
