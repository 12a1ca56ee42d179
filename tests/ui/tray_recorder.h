#pragma once
// What a Qt tray icon hands on to its owner, one note for each call.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/backend.h"

namespace uitest {

class TrayRecorder : public ui::TrayEvents {
 public:
  static constexpr int c_trayId = 128;

  std::vector<ui::TrayEvent> events;
  std::vector<ui::Point> positions;
  std::vector<int> commands;
  int hostsHeard = 0;
  std::function<void()> onHost;
  // Called with each event, after it is noted.
  std::function<void(ui::TrayEvent, ui::Point)> onEvent;

  void trayNotify(int iconId, ui::TrayEvent event, ui::Point at) override {
    EXPECT_EQ(iconId, c_trayId);
    events.push_back(event);
    positions.push_back(at);
    if (onEvent) onEvent(event, at);
  }
  void trayMenuCommand(int commandId) override { commands.push_back(commandId); }
  void trayHostCreated() override {
    ++hostsHeard;
    if (onHost) onHost();
  }
};

}  // namespace uitest
