/*
 * Moves values between a dialog's controls and variables, in the direction fixed at construction:
 * into the variables when saving, otherwise into the controls. The first failure shows a message,
 * and the calls after it do nothing, so one pass reports one error.
 */
#include "ui/data_exchange.h"

#include <cstdint>
#include <vector>

#include "ui/dialog_template.h"

#include "ui/dialog.h"
#include "ui/message_box.h"

namespace ui {
namespace {

bool isBlank(kpl::wchar ch) { return ch == u' ' || (ch >= u'\t' && ch <= u'\r'); }

}  // namespace

// Skips leading blanks, takes one sign and reads digits up to the first other character, so "
// 12ab" gives 12. Without a digit it returns false and leaves value alone.
bool readUnsigned(const kpl::String& text, uintc& value) {
  const uintc length = text.length();
  uintc pos = 0;
  while (pos < length && isBlank(text[pos])) ++pos;
  bool negative = false;
  if (pos < length && (text[pos] == u'+' || text[pos] == u'-')) {
    negative = text[pos] == u'-';
    ++pos;
  }
  const uintc firstDigit = pos;
  std::uint64_t magnitude = 0;
  bool overflow = false;
  for (; pos < length && text[pos] >= u'0' && text[pos] <= u'9'; ++pos) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[pos] - u'0');
    if (magnitude > UINT32_MAX) {
      overflow = true;
      // Held at the limit so that more digits cannot overflow the 64 bits either.
      magnitude = UINT32_MAX;
    }
  }
  if (pos == firstDigit) return false;
  const uintc number = static_cast<uintc>(magnitude);
  // A minus wraps around: "-1" gives 4294967295. A number too large gives that same maximum,
  // whatever its sign.
  value = overflow ? UINT32_MAX : (negative ? 0u - number : number);
  return true;
}

DataExchange::DataExchange(Dialog& dialog, bool saveAndValidate)
    : m_dialog(dialog), m_saving(saveAndValidate) {}

void DataExchange::fail(const kpl::String& message) {
  // Set before the message box opens, so the exchange already counts as failed while it is up.
  m_failed = true;
  messageBox(&m_dialog, message, kpl::String(), c_mbOk | c_mbIconWarning);
  m_dialog.setFocusItem(m_lastId);
}

void DataExchange::text(int id, kpl::String& value) {
  if (m_failed) return;
  m_lastId = id;
  if (m_saving) {
    value = m_dialog.itemText(id);
  } else {
    m_dialog.setItemText(id, value);
  }
}

void DataExchange::number(int id, uintc& value) {
  if (m_failed) return;
  m_lastId = id;
  if (!m_saving) {
    m_dialog.setItemNumber(id, value);
    return;
  }
  uintc read = 0;
  if (readUnsigned(m_dialog.itemText(id).mid(0, c_maxNumberText), read)) {
    value = read;
  } else {
    fail(c_notUnsignedMessage);
  }
}

void DataExchange::range(uintc value, uintc minimum, uintc maximum) {
  // Checks only when saving. It takes no control id: a failure puts the focus on the control
  // exchanged last, so call it right after that control's number().
  if (m_failed || !m_saving || (value >= minimum && value <= maximum)) return;
  kpl::String message(c_rangeMessage);
  message.replaceAll(u"%1", kpl::numToStr(minimum).data());
  message.replaceAll(u"%2", kpl::numToStr(maximum).data());
  fail(message);
}

void DataExchange::checkBox(int id, int& value) {
  if (m_failed) return;
  m_lastId = id;
  if (m_saving) {
    value = m_dialog.isChecked(id) ? 1 : 0;
  } else {
    m_dialog.setChecked(id, value != 0);
  }
}

void DataExchange::radioGroup(int firstId, int& value) {
  if (m_failed) return;
  m_lastId = firstId;
  const std::vector<int> ids = m_dialog.dialogTemplate().radioGroup(firstId);
  if (m_saving) {
    // Stays -1 when no button of the group is checked; otherwise value is the button's position in
    // the group, not its id.
    value = -1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (m_dialog.isChecked(ids[i])) {
        value = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  // Each button is set, so a value of -1 leaves the whole group unchecked.
  for (std::size_t i = 0; i < ids.size(); ++i) m_dialog.setChecked(ids[i], static_cast<int>(i) == value);
}

}  // namespace ui
