/*
 * Runs a private pulseaudio process and a parecord process that writes the null sink's monitor to
 * a raw file. The server's constructor sets PULSE_SERVER in this process, and a Recorder inherits
 * it, so the server has to be constructed first and should have passed waitReady. A recording then
 * goes through waitRecording, stop and samples, in that order, with the file at m_path as the only
 * link between parecord and the test.
 */
#include "support/pulse_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/wait_until.h"

namespace kpl::test {

namespace {

// A successful connect is the proof of readiness; the connection is closed at once.
bool accepts(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the array holds leaves the zeroed last byte as terminator.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

std::string variable(const char* name, const std::string& value) { return std::string(name) + "=" + value; }

std::vector<std::string> pulseCommand(const std::string& socket) {
  return {"pulseaudio",
          "--daemonize=no",
          "--system=no",  // as root it would otherwise insist on system mode
          "-n",           // no default.pa: only the two modules below
          "--exit-idle-time=-1",
          "--use-pid-file=no",
          "--log-target=stderr",
          "-L",
          "module-null-sink sink_name=null rate=44100",
          "-L",
          "module-native-protocol-unix auth-anonymous=1 socket=" + socket};
}

// Nothing of the user's session: the server keeps to folder.
ChildOptions pulseOptions(const std::string& folder) {
  const char* path = std::getenv("PATH");
  ChildOptions options;
  // With envAlone set this list is the child's whole environment, so PATH has to be passed on
  // explicitly.
  options.env = {variable("PATH", path != nullptr ? path : "/usr/bin:/bin"), variable("HOME", folder),
                 variable("XDG_RUNTIME_DIR", folder), variable("PULSE_RUNTIME_PATH", folder),
                 variable("XDG_CONFIG_HOME", folder + "/config")};
  options.envAlone = true;
  options.logPath = folder + "/pulseaudio.log";
  return options;
}

ChildOptions recorderOptions(const std::string& path) {
  ChildOptions options;
  options.logPath = path + ".log";
  return options;
}

}  // namespace

PulseServer::PulseServer(const std::string& folder)
    : m_folder(folder),
      m_socket(folder + "/native"),
      m_process(pulseCommand(m_socket), pulseOptions(folder)) {
  setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
}

PulseServer::~PulseServer() {
  thaw();  // a stopped process would keep SIGTERM pending for ever
  m_process.stop(SIGTERM, std::chrono::milliseconds(10000));
  unsetenv("PULSE_SERVER");
}

bool PulseServer::waitReady() {
  // The poll also ends early when the server dies; the second isRunning call tells that case from
  // a successful connection.
  return waitUntil([this] { return !m_process.isRunning() || accepts(m_socket); }) && m_process.isRunning();
}

// A stopped child has not ended, so isRunning still reports true while the server is frozen.
void PulseServer::freeze() { m_process.signal(SIGSTOP); }

void PulseServer::thaw() { m_process.signal(SIGCONT); }

std::string PulseServer::log() const {
  std::ifstream in(m_folder + "/pulseaudio.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Recorder::Recorder(const std::string& path, int rate)
    : m_path(path),
      m_rate(rate),
      m_process({"parecord", "--raw", "--device=null.monitor", "--latency-msec=20", "--channels=1",
                 "--rate=" + std::to_string(rate), "--format=s16le", path},
                recorderOptions(path)) {}

bool Recorder::waitRecording() {
  // Samples are flowing once the file holds some 90 ms of them.
  return waitUntil(
      [this] {
        struct stat info {};
        // 8192 bytes are 4096 mono 16-bit samples, about 93 ms at the default 44100 Hz; a lower
        // rate needs longer to get there.
        return stat(m_path.c_str(), &info) == 0 && info.st_size > 8192;
      },
      std::chrono::milliseconds(5000));
}

void Recorder::stop() {
  // SIGINT lets parecord write out what it holds.
  m_process.stop(SIGINT, std::chrono::milliseconds(10000));
}

std::vector<std::int16_t> Recorder::samples() const {
  std::ifstream in(m_path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Integer division drops an incomplete last sample: 5 bytes give 2 samples.
  std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
  return out;
}

}  // namespace kpl::test
