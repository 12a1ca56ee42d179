#pragma once
// Moving values between a dialog's fields and its controls. Loading
// (saveAndValidate false) writes the fields into the controls; saving reads
// them back and validates. The first field that fails is reported in a
// message box and gets the focus; every later exchange of that pass does
// nothing, so the fields after it keep their values.

#include "kpl/string_kpl.h"

namespace ui {

class Dialog;

class DataExchange {
 public:
  // Texts of the standard messages.
  static constexpr const kpl::wchar* c_notUnsignedMessage = u"Please enter a positive integer.";
  static constexpr const kpl::wchar* c_rangeMessage = u"Please enter an integer between %1 and %2.";
  // How much of an edit's text a number is read from.
  static constexpr uintc c_maxNumberText = 63;

  DataExchange(Dialog& dialog, bool saveAndValidate);

  bool isSaving() const { return m_saving; }
  bool failed() const { return m_failed; }

  void text(int id, kpl::String& value);
  // An unsigned decimal number, read as readUnsigned reads it.
  void number(int id, uintc& value);
  // When saving: value (the field just exchanged) must lie in [minimum, maximum].
  void range(uintc value, uintc minimum, uintc maximum);
  // 1 checked, 0 not.
  void checkBox(int id, int& value);
  // The radio group that begins with firstId: the index of the checked
  // button, -1 when none is.
  void radioGroup(int firstId, int& value);

 private:
  void fail(const kpl::String& message);

  Dialog& m_dialog;
  bool m_saving;
  bool m_failed = false;
  int m_lastId = 0;
};

// Reads text the way formatted input reads "%u": white space is skipped, one
// optional sign is taken, then decimal digits; whatever follows them is
// ignored. A negative number wraps modulo 2^32. A magnitude beyond 32 bits
// gives 4294967295 whatever the sign, so that it fails any sensible range
// check instead of wrapping to a small number. false when there are no digits.
bool readUnsigned(const kpl::String& text, uintc& value);

}  // namespace ui
