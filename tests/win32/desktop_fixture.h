#pragma once
// The desktop services of a test, on the test's thread, whose loop the test
// pumps (win32test::pumpUntil) as the program's back end would run it.

#include <gtest/gtest.h>

#include "test_windows.h"
#include "win32_desktop.h"

namespace win32test {

class DesktopTest : public ::testing::Test {
 protected:
  platform::win32::Win32Desktop m_desktop;
};

inline ui::WindowId idOf(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace win32test
