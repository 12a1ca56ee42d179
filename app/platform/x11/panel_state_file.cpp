/*
 * Keeps a small text record on disk: a header line, an owner line with the writer's process id,
 * then one line per panel. The path is worked out once, in the constructor, and an empty path
 * makes write() fail, read() return nothing and remove() do nothing. write() and read() share the
 * format, so a change to one needs the same change in the other. isProcessAlive() lets a caller
 * judge whether the owner that read() reports still runs.
 */
#include "panel_state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ui::x11 {
namespace {

constexpr const char* c_header = "quillrest-panels 1";

// write() may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted by
// a signal is simply repeated.
bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string panelStateFilePath(const std::string& displayName) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return std::string();
  // ":1" stays ":1"; a path-like display name ("/tmp/launch-x/org.x:0") becomes one file name.
  std::string name = displayName;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::string(runtime) + "/quillrest/panels-" + name;
}

PanelStateFile::PanelStateFile(const std::string& displayName) : m_path(panelStateFilePath(displayName)) {}

bool PanelStateFile::write(const std::vector<SavedPanel>& panels) const {
  if (m_path.empty()) return false;
  const std::string folder = m_path.substr(0, m_path.rfind('/'));
  // Creates one level only, so the runtime directory itself must exist; a folder left from an
  // earlier run is fine.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  std::ostringstream text;
  text << c_header << "\nowner " << getpid() << "\n";
  for (const SavedPanel& panel : panels) {
    text << "panel " << panel.window << " " << panel.x << " " << panel.y;
    // Spaces separate the names, so a name must not contain one: read() would split it in two.
    for (const std::string& atom : panel.state) text << " " << atom;
    text << "\n";
  }
  // Written beside it and renamed over it: a reader finds the old file or the new one, never half of one.
  const std::string temporary = m_path + ".tmp-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // Synced before the rename, so that the final name does not come to stand for data still
  // unwritten.
  const bool written = writeAll(fd, text.str()) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temporary.c_str(), m_path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<PanelState> PanelStateFile::read() const {
  if (m_path.empty()) return std::nullopt;
  std::ifstream in(m_path);
  std::string line;
  if (!std::getline(in, line) || line != c_header) return std::nullopt;
  PanelState state;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "owner") {
      fields >> state.owner;
    } else if (kind == "panel") {
      SavedPanel panel;
      // One malformed panel line rejects the whole file, not just that panel.
      if (!(fields >> panel.window >> panel.x >> panel.y)) return std::nullopt;
      for (std::string atom; fields >> atom;) panel.state.push_back(atom);
      state.panels.push_back(std::move(panel));
    }
  }
  // Without a valid owner line the owner stays 0, and the file counts as unreadable.
  if (state.owner <= 0) return std::nullopt;
  return state;
}

void PanelStateFile::remove() const {
  if (!m_path.empty()) unlink(m_path.c_str());
}

// Signal 0 only tests for existence, and EPERM means the process exists but may not be signalled.
// Zero and negative ids are excluded because kill() takes them for process groups.
bool isProcessAlive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace ui::x11
