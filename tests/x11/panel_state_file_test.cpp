// The file that keeps hidden panels across a crash: what is written is read
// back, anything else reads as nothing, and without XDG_RUNTIME_DIR there is none.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "panel_state_file.h"

namespace x11test {
namespace {

using ui::x11::PanelStateFile;
using ui::x11::SavedPanel;

// Writes, reads and removes the panel state file in a temporary folder of its own. The file's path
// is derived from XDG_RUNTIME_DIR and the display name, so SetUp points that variable at a fresh
// folder before a test asks for a path or makes a PanelStateFile. TearDown puts the variable back
// and deletes the folder with whatever the test left in it.
class PanelStateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    if (saved != nullptr) m_savedRuntime = saved;
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char folder[] = "/tmp/panel-state-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = folder;
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
  }
  void TearDown() override {
    if (m_savedRuntime.empty()) {
      unsetenv("XDG_RUNTIME_DIR");
    } else {
      setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
    }
    std::filesystem::remove_all(m_folder);
  }

  std::string m_folder;
  std::string m_savedRuntime;
};

TEST_F(PanelStateFileTest, WhatIsWrittenIsReadBackOwnedByThisProcess) {
  const std::string path = ui::x11::panelStateFilePath(":7");
  EXPECT_EQ(path, m_folder + "/quillrest/panels-:7");
  const PanelStateFile file(":7");
  EXPECT_FALSE(file.read().has_value()) << "no file yet";
  // The second panel covers the edges of the format: a negative coordinate and an empty list of
  // states.
  const std::vector<SavedPanel> panels{
      {0x1a00003, 1000, 776, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}},
      {0x2200001, -20, 0, {}},
  };
  ASSERT_TRUE(file.write(panels));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask drops the file type bits; what remains must give access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::optional<ui::x11::PanelState> read = file.read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->owner, getpid());
  ASSERT_EQ(read->panels.size(), panels.size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(read->panels[i].window, panels[i].window) << i;
    EXPECT_EQ(read->panels[i].x, panels[i].x) << i;
    EXPECT_EQ(read->panels[i].y, panels[i].y) << i;
    EXPECT_EQ(read->panels[i].state, panels[i].state) << i;
  }
  EXPECT_TRUE(ui::x11::isProcessAlive(read->owner));
  file.remove();
  EXPECT_FALSE(file.read().has_value());
  EXPECT_EQ(stat(path.c_str(), &info), -1);
}

TEST_F(PanelStateFileTest, AnythingElseReadsAsNothing) {
  const PanelStateFile file(":7");
  // std::ofstream does not create missing folders, so without this write the loop's files could
  // not be opened.
  ASSERT_TRUE(file.write({}));  // makes the folder
  const char* const contents[] = {
      "",
      "something else\nowner 1\n",
      "quillrest-panels 1\n",                         // no owner
      "quillrest-panels 1\nowner 12\npanel 5 x 7\n",  // a broken line
      "quillrest-panels 2\nowner 12\npanel 5 6 7\n",  // a later format
  };
  for (const char* text : contents) {
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // read() runs.
    std::ofstream(ui::x11::panelStateFilePath(":7"), std::ios::trunc) << text;
    EXPECT_FALSE(file.read().has_value()) << text;
  }
}

TEST_F(PanelStateFileTest, WithoutARuntimeFolderNothingIsKept) {
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ui::x11::panelStateFilePath(":7"), "");
  const PanelStateFile file(":7");
  EXPECT_FALSE(file.write({{1, 2, 3, {}}}));
  EXPECT_FALSE(file.read().has_value());
  file.remove();  // harmless
}

TEST(ProcessAlive, DeadAndMissingProcessesAreNotAlive) {
  EXPECT_TRUE(ui::x11::isProcessAlive(getpid()));
  // kill() takes 0 and -1 to mean groups of processes, so neither may pass for the id of a living
  // one.
  EXPECT_FALSE(ui::x11::isProcessAlive(0));
  EXPECT_FALSE(ui::x11::isProcessAlive(-1));
}

}  // namespace
}  // namespace x11test
