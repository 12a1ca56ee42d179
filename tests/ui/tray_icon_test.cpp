/*
 * Drives a dialog's tray icon through the fake backend, in both directions. Calls on the icon are
 * checked in the fake's log and in the state of its tray peer; events raised on the fake are
 * checked in the notes the dialog writes. The dialog has to be created and the icon added before
 * either direction works.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_backend.h"
#include "kpl/assert_kpl.h"
#include "ui/dialog.h"
#include "ui/tray_icon.h"

namespace {

using ui::fake::FakeBackend;

const ui::DialogTemplate& ownerTemplate() {
  // Static, so that the returned reference stays valid after the call.
  static const ui::DialogTemplate templ{800, u"Owner", 100, 50, u"MS Shell Dlg", 8, 0, {}};
  return templ;
}

// Puts what reaches it into one list, so a test can check the order across kinds of call as well
// as their content.
class Owner : public ui::Dialog {
 public:
  Owner() : Dialog(ownerTemplate()), icon(*this, 128) {}
  ui::TrayIcon icon;
  std::vector<std::string> notes;

 protected:
  void onTrayNotify(int id, ui::TrayEvent event, ui::Point at) override {
    // The event goes in as its number: a move at 700,590 on icon 128 reads "128:512@700,590".
    notes.push_back(std::to_string(id) + ":" + std::to_string(static_cast<uintc>(event)) + "@" +
                    std::to_string(at.x) + "," + std::to_string(at.y));
  }
  void onCommand(int id) override { notes.push_back("command " + std::to_string(id)); }
  void onTrayHostCreated() override {
    notes.push_back("host");
    // Another tooltip than the tests' first "tip", so that a second add can be told from the
    // first.
    icon.add(ui::Icon{128}, u"again");
  }
};

TEST(TrayIcon, AddModifyRemove) {
  FakeBackend fake;
  Owner owner;
  owner.create();
  EXPECT_FALSE(owner.icon.setTooltip(u"early")) << "changing an icon that is not shown";
  EXPECT_FALSE(owner.icon.showBalloon(u"t", u"early"));
  EXPECT_FALSE(owner.icon.remove());
  ASSERT_TRUE(owner.icon.add(ui::Icon{128}, u"tip"));
  EXPECT_TRUE(owner.icon.setTooltip(u"a\nb"));
  EXPECT_TRUE(owner.icon.showBalloon(u"\u63D0\u9192", u"1\u5206\u949F..."));
  EXPECT_TRUE(owner.icon.remove());
  EXPECT_FALSE(owner.icon.isAdded());
  // The list is compared whole, so it also proves that the three refused calls before the add left
  // no entry. The 10000 in the balloon's entry is not given by this test.
  EXPECT_EQ(fake.ops("tray128"),
            (std::vector<std::string>{"add(128,\"tip\")", "tooltip(\"a\\nb\")",
                                      "balloon(\"提醒\",\"1分钟...\",10000)", "remove"}));
}

TEST(TrayIcon, LongTextsAreCutWithoutSplittingASurrogatePair) {
  // Lengths count UTF-16 units, of which U+1F600 takes two. After 126 units the pair would end at
  // 128, over the limit of 127, so 126 remain; after 125 it ends at exactly 127 and stays.
  const struct {
    kpl::String text;
    uintc limit;
    uintc length;
  } cases[] = {
      {kpl::String(200, u'x'), 127, 127},
      {kpl::String(127, u'x'), 127, 127},
      {kpl::String(126, u'x') + u"\U0001F600", 127, 126},  // the pair would be cut in half: it goes whole
      {kpl::String(125, u'x') + u"\U0001F600", 127, 127},
      {kpl::String(300, u'y'), 255, 255},
      {kpl::String(u""), 63, 0},
      {kpl::String(u"abc"), 0, 0},
  };
  // Static because a lambda without captures can reach it; set to 0 again since it keeps its value
  // if the test is repeated in one process.
  static int s_asserts = 0;
  s_asserts = 0;
  const kpl::AssertHandler previous =
      kpl::setAssertHandler([](const char*, const char*, int) { ++s_asserts; });
  for (const auto& c : cases) EXPECT_EQ(ui::cutText(c.text, c.limit).length(), c.length) << c.text.length();
  kpl::setAssertHandler(previous);
  EXPECT_EQ(s_asserts, 0) << "no cut reads outside its text";

  FakeBackend fake;
  Owner owner;
  owner.create();
  owner.icon.add(ui::Icon{128}, kpl::String(200, u'x'));
  // The same cut as seen through the icon, with its own limit for each text: 127 for the tooltip,
  // 63 for the balloon's title, 255 for its text.
  EXPECT_EQ(fake.tray(128)->tooltip.size(), 127u);
  owner.icon.showBalloon(kpl::String(100, u't'), kpl::String(400, u'b'));
  EXPECT_EQ(fake.tray(128)->balloonTitle.size(), 63u);
  EXPECT_EQ(fake.tray(128)->balloonText.size(), 255u);
}

TEST(TrayIcon, MouseAndHostRestartReachTheOwner) {
  FakeBackend fake;
  Owner owner;
  owner.create();
  EXPECT_FALSE(fake.trayEvent(128, ui::TrayEvent::LeftButtonDown)) << "no icon shown yet";
  owner.icon.add(ui::Icon{128}, u"tip");
  // The move below is raised without a point and is reported at this cursor position; the button
  // event brings its own.
  fake.setCursorPos({700, 590});
  EXPECT_TRUE(fake.trayEvent(128, ui::TrayEvent::MouseMove));
  EXPECT_TRUE(fake.trayEvent(128, ui::TrayEvent::RightButtonDown, {30, 5})) << "where the host says";
  fake.restartTrayHost();
  EXPECT_EQ(owner.notes, (std::vector<std::string>{"128:512@700,590", "128:516@30,5", "host"}));
  EXPECT_TRUE(fake.tray(128)->added) << "the owner added it again";
  EXPECT_EQ(fake.tray(128)->tooltip, "again");
  owner.destroy();
  fake.trayEvent(128, ui::TrayEvent::MouseMove);
  EXPECT_EQ(owner.notes.size(), 3u) << "a destroyed owner hears nothing";
}

const ui::MenuTemplate& ownerMenu() {
  static const ui::MenuTemplate menu{129, u"", {{32774, u"Exit"}, {32779, u"About"}}};
  return menu;
}

TEST(TrayIcon, AnItemChosenInTheHostsMenuArrivesAsTheOwnersCommand) {
  FakeBackend fake;
  Owner owner;
  owner.create();
  owner.icon.setMenu(ownerMenu());
  owner.icon.add(ui::Icon{128}, u"tip");
  // Compares addresses, which works because ownerMenu returns the same static object each time.
  ASSERT_EQ(fake.tray(128)->menu, &ownerMenu()) << "the peer learns the menu given before it existed";
  EXPECT_FALSE(fake.chooseTrayMenuItem(128, 32775)) << "not an item of the menu";
  ASSERT_TRUE(fake.chooseTrayMenuItem(128, 32774));
  EXPECT_TRUE(owner.notes.empty()) << "posted, as a choice in the owner's own popup is";
  fake.runPending();
  EXPECT_EQ(owner.notes, std::vector<std::string>{"command 32774"});
}

TEST(TrayIcon, TheIconGoesWithItsObject) {
  FakeBackend fake;
  {
    Owner owner;
    owner.create();
    owner.icon.add(ui::Icon{128}, u"tip");
  }
  EXPECT_FALSE(fake.tray(128)->added);
}

}  // namespace
