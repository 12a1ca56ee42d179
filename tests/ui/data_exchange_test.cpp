/*
 * Checks how text typed into a dialog becomes numbers, and how fields and controls are copied both
 * ways. A table drives ui::readUnsigned directly; the other tests open a FormDialog on a
 * FakeBackend, which types, clicks and records window operations. updateData(false) loads the
 * controls from the fields, updateData(true) saves them back, and both go through doDataExchange.
 * The FakeBackend is constructed before the dialog in each test that opens one.
 */
#include <gtest/gtest.h>

#include <string>

#include "fake_backend.h"
#include "ui/data_exchange.h"
#include "ui/dialog.h"

namespace {

using ui::fake::FakeBackend;
using ui::fake::toUtf8;

// A minus sign wraps modulo 2^32, so "-5" gives 4294967296 - 5 = 4294967291, while a magnitude
// beyond 32 bits saturates whatever its sign. Text after the digits is ignored, but at least one
// digit must follow the optional blanks and single sign.
TEST(ReadUnsigned, ReadsTheWayFormattedInputReadsAnUnsignedNumber) {
  const struct {
    const char16_t* text;
    bool ok;
    uintc value;
  } cases[] = {
      {u"52", true, 52},
      {u"  \t 8", true, 8},
      {u"+7", true, 7},
      {u"45 min", true, 45},
      {u"12abc", true, 12},
      {u"0", true, 0},
      {u"-0", true, 0},
      {u"-1", true, 4294967295u},
      {u"-5", true, 4294967291u},
      {u"4294967295", true, 4294967295u},
      // Beyond 32 bits: saturated, so it fails the range check instead of wrapping to a small number.
      {u"4294967297", true, 4294967295u},
      {u"-4294967297", true, 4294967295u},
      {u"000000000000000000000000000042", true, 42},
      {u"", false, 0},
      {u"   ", false, 0},
      {u"abc", false, 0},
      {u"-", false, 0},
      {u"+-3", false, 0},
      {u"- 3", false, 0},
      {u"\uFF11\uFF12", false, 0},  // full-width digits are not decimal digits
  };
  for (const auto& c : cases) {
    // A marker no case expects as its result, so the last check can show that a failed read leaves
    // the variable untouched.
    uintc value = 12345;
    const bool ok = ui::readUnsigned(kpl::String(c.text), value);
    EXPECT_EQ(ok, c.ok) << toUtf8(kpl::String(c.text));
    EXPECT_EQ(value, c.ok ? c.value : 12345u) << toUtf8(kpl::String(c.text));
  }
}

// Two numbers with ranges, a check box and a radio group: the shape of a settings dialog.
const ui::DialogTemplate& formTemplate() {
  static const ui::DialogTemplate templ{
      900,
      u"Form",
      200,
      200,
      u"MS Shell Dlg",
      8,
      ui::c_styleCaption | ui::c_styleSysMenu,
      {
          {20, ui::ControlKind::Edit, u"", {10, 10, 50, 14}, ui::c_ctlBorder},
          {21, ui::ControlKind::Edit, u"", {10, 30, 50, 14}, ui::c_ctlBorder},
          {22, ui::ControlKind::CheckBox, u"check", {10, 50, 50, 10}},
          {23, ui::ControlKind::RadioButton, u"first", {10, 70, 50, 10}, ui::c_ctlGroupStart},
          {24, ui::ControlKind::RadioButton, u"second", {70, 70, 50, 10}},
          {1, ui::ControlKind::DefaultPushButton, u"OK", {10, 90, 50, 14}},
          {2, ui::ControlKind::PushButton, u"Cancel", {70, 90, 50, 14}},
      }};
  return templ;
}

class FormDialog : public ui::Dialog {
 public:
  FormDialog() : Dialog(formTemplate()) {}
  // These starting values all pass the ranges below and differ from what the accepted save cases
  // store, so a field that was not written shows up.
  uintc first = 52;
  uintc second = 8;
  int checked = 1;
  int choice = 1;

 protected:
  void doDataExchange(ui::DataExchange& dx) override {
    // The order matters: each range check follows the number it belongs to, and a failure keeps
    // the later fields from being stored. With "0" and "abc", first becomes 0, its range check
    // fails, and second stays 8 without a message of its own.
    dx.number(20, first);
    dx.range(first, 1, 1000000);
    dx.number(21, second);
    dx.range(second, 1, 100000);
    dx.checkBox(22, checked);
    // choice counts from the button that starts the group: 0 is control 23, 1 is control 24, and
    // -1 means neither.
    dx.radioGroup(23, choice);
  }
};

TEST(DataExchange, LoadingPutsTheFieldsIntoTheControls) {
  FakeBackend fake;
  FormDialog dlg;
  ASSERT_TRUE(dlg.create());
  const ui::fake::WindowState& state = fake.state(dlg);
  EXPECT_EQ(state.texts.at(20), "52");
  EXPECT_EQ(state.texts.at(21), "8");
  EXPECT_TRUE(dlg.isChecked(22));
  EXPECT_FALSE(dlg.isChecked(23));
  EXPECT_TRUE(dlg.isChecked(24));
  dlg.choice = -1;
  dlg.updateData(false);
  EXPECT_FALSE(dlg.isChecked(23));
  EXPECT_FALSE(dlg.isChecked(24));
}

// The two values are what the fields hold after the save, not what was typed. A text that is no
// number leaves its field at the starting value, 52 or 8, whereas a number out of range is stored
// before it is rejected. focus is 0 for accepted input, where it is not looked at.
struct SaveCase {
  const char16_t* first;
  const char16_t* second;
  const char* message;  // empty: accepted
  int focus;
  uintc first_value;
  uintc second_value;
};

TEST(DataExchange, SavingValidatesAndReportsOnlyTheFirstFailingField) {
  const std::string positive = "Please enter a positive integer.";
  const SaveCase cases[] = {
      {u"90", u"10", "", 0, 90, 10},
      {u"45 min", u" 3", "", 0, 45, 3},
      {u"1000000", u"100000", "", 0, 1000000, 100000},
      {u"", u"10", "Please enter a positive integer.", 20, 52, 8},
      {u"abc", u"", "Please enter a positive integer.", 20, 52, 8},
      {u"0", u"abc", "Please enter an integer between 1 and 1000000.", 20, 0, 8},
      {u"-1", u"5", "Please enter an integer between 1 and 1000000.", 20, 4294967295u, 8},
      {u"1000001", u"5", "Please enter an integer between 1 and 1000000.", 20, 1000001, 8},
      {u"5", u"", "Please enter a positive integer.", 21, 5, 8},
      {u"5", u"100001", "Please enter an integer between 1 and 100000.", 21, 5, 100001},
  };
  for (const SaveCase& c : cases) {
    FakeBackend fake;
    FormDialog dlg;
    ASSERT_TRUE(dlg.create());
    fake.type(dlg, 20, c.first);
    fake.type(dlg, 21, c.second);
    fake.check(dlg, 22);  // clears the check box
    fake.check(dlg, 23);  // moves the radio choice to the first button
    // Drops the operations recorded by creating and typing, so that only those of updateData are
    // compared.
    fake.clearRecords();
    const bool ok = dlg.updateData(true);
    const std::string label = toUtf8(kpl::String(c.first)) + " / " + toUtf8(kpl::String(c.second));
    EXPECT_EQ(ok, *c.message == '\0') << label;
    EXPECT_EQ(dlg.first, c.first_value) << label;
    EXPECT_EQ(dlg.second, c.second_value) << label;
    if (ok) {
      EXPECT_TRUE(fake.ops("900").empty()) << fake.dump();
      EXPECT_EQ(dlg.checked, 0) << label;
      EXPECT_EQ(dlg.choice, 0) << label;
    } else {
      // One message box, with the exclamation icon; the field gets the focus; later fields keep their values.
      EXPECT_EQ(fake.ops("900"),
                (std::vector<std::string>{"messageBox(\"" + std::string(c.message) + "\",\"\",0x30)=1",
                                          "focus(" + std::to_string(c.focus) + ")"}))
          << label;
      EXPECT_EQ(dlg.checked, 1) << label;
      EXPECT_EQ(dlg.choice, 1) << label;
    }
  }
}

TEST(DataExchange, NumbersAreReadFromTheFirst63Characters) {
  FakeBackend fake;
  FormDialog dlg;
  ASSERT_TRUE(dlg.create());
  fake.type(dlg, 20, kpl::String(63, u' ') + u"7");  // the digit lies beyond the 63 characters read
  // Here the digit is the 63rd character, the last one that is read. It only counts in the second
  // save, because the first one stops at control 20.
  fake.type(dlg, 21, kpl::String(62, u' ') + u"7");
  EXPECT_FALSE(dlg.updateData(true));
  EXPECT_EQ(fake.count("900", "messageBox(\"Please enter a positive integer.\",\"\",0x30)=1"), 1);
  fake.type(dlg, 20, u"9");
  EXPECT_TRUE(dlg.updateData(true));
  EXPECT_EQ(dlg.second, 7u);
}

TEST(DataExchange, NoRadioButtonCheckedGivesMinusOne) {
  FakeBackend fake;
  FormDialog dlg;
  // Set before create(), so loading leaves both buttons unchecked and the save has to bring back
  // the same -1 without failing.
  dlg.choice = -1;
  ASSERT_TRUE(dlg.create());
  ASSERT_TRUE(dlg.updateData(true));
  EXPECT_EQ(dlg.choice, -1);
}

}  // namespace
