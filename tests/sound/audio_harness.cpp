/*
 * Runs the external audio programs the sound tests depend on and measures what they recorded.
 * Everything starts through spawn, and ChildProcess keeps the PID until the process has been
 * reaped. PulseServer puts its socket address into PULSE_SERVER, which a Recorder inherits, so the
 * server must be constructed first and be ready before recording starts. A test then waits for
 * samples, stops the Recorder to complete the WAV file, and passes that file to soundRuns.
 */
#include "audio_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace kpl::test {

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 200;  // 5 ms

// The pointers refer into texts, which must outlive them and stay unchanged. The closing null is
// the end marker that posix_spawn expects of both argv and envp.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Polls done() every 20 ms for up to seconds.
template <typename Done>
bool waitFor(double seconds, Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so it is tried at least once and a condition that
  // already holds costs no sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

pid_t spawn(std::vector<std::string> argv, std::vector<std::string>* env, const std::string& logPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string log = logPath.empty() ? "/dev/null" : logPath;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: stdout must already point at the log when
  // stderr is duplicated from it. Both then share one file offset and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> args = pointersTo(argv);
  std::vector<char*> envp;
  if (env != nullptr) envp = pointersTo(*env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env != nullptr ? envp.data() : environ) !=
      0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool accepts(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the array holds leaves the last zero of the cleared struct as
  // terminator.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return ok;
}

std::string variable(const char* name, const std::string& value) { return std::string(name) + "=" + value; }

}  // namespace

std::string findTool(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + tool;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

int runTool(const std::vector<std::string>& argv) {
  const pid_t pid = spawn(argv, nullptr, std::string());
  if (pid <= 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A process ended by a signal has no exit status and is reported as -1 too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                           const std::string& logPath) {
  std::vector<std::string> environment = env;
  // An empty env means that the child inherits this process's environment, not that it gets none.
  // The copy is needed because spawn wants mutable strings.
  m_pid = spawn(argv, env.empty() ? nullptr : &environment, logPath);
}

ChildProcess::~ChildProcess() { stop(SIGTERM); }

bool ChildProcess::running() {
  if (m_pid <= 0) return false;
  int status = 0;
  // With WNOHANG waitpid returns 0 while the child still runs. Once it returns the PID the child
  // is reaped and the number may be reused, so m_pid is cleared to keep later signals from
  // reaching a stranger.
  if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_pid = -1;
    return false;
  }
  return true;
}

void ChildProcess::signal(int signal) {
  if (m_pid > 0) kill(m_pid, signal);
}

void ChildProcess::stop(int signal) {
  // Makes a second stop harmless, such as the destructor's after an explicit one. It also keeps -1
  // away from kill, which would take it as every process it may signal.
  if (m_pid <= 0) return;
  kill(m_pid, signal);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}

namespace {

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

// Home, runtime and configuration folders all lie under the test's folder, which keeps the server
// off the user's own PulseAudio files.
std::vector<std::string> pulseEnvironment(const std::string& folder) {
  const char* path = std::getenv("PATH");
  return {variable("PATH", path != nullptr ? path : "/usr/bin:/bin"), variable("HOME", folder),
          variable("XDG_RUNTIME_DIR", folder), variable("PULSE_RUNTIME_PATH", folder),
          variable("XDG_CONFIG_HOME", folder + "/config")};
}

}  // namespace

// m_process is declared after m_socket and so is initialised after it, which lets the command line
// use the finished socket path.
PulseServer::PulseServer(const std::string& folder)
    : m_folder(folder),
      m_socket(folder + "/native"),
      m_process(pulseCommand(m_socket), pulseEnvironment(folder), folder + "/pulseaudio.log") {
  setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
}

PulseServer::~PulseServer() {
  thaw();  // a stopped process would keep SIGTERM pending for ever
  m_process.stop(SIGTERM);
  unsetenv("PULSE_SERVER");
}

bool PulseServer::waitReady() {
  // The wait also ends when the server dies, so a failed start does not use up the ten seconds.
  // The last running() tells the two outcomes apart.
  return m_process.started() && waitFor(10.0, [this] { return !m_process.running() || accepts(m_socket); }) &&
         m_process.running();
}

void PulseServer::freeze() { m_process.signal(SIGSTOP); }

void PulseServer::thaw() { m_process.signal(SIGCONT); }

std::string PulseServer::log() const {
  std::ifstream in(m_folder + "/pulseaudio.log");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Recorder::Recorder(const std::string& wavPath)
    : m_path(wavPath),
      m_process({"parecord", "--device=null.monitor", "--latency-msec=20", "--channels=1", "--rate=44100",
                 "--format=s16le", "--file-format=wav", wavPath},
                {}, wavPath + ".log") {}

bool Recorder::waitRecording() {
  // Samples are flowing once the file has grown well past its header.
  return waitFor(5.0, [this] {
    // 8192 bytes are about 93 ms of 16-bit mono sound at 44100 Hz.
    struct stat info {};
    return stat(m_path.c_str(), &info) == 0 && info.st_size > 8192;
  });
}

void Recorder::stop() {
  // SIGINT lets parecord write what it holds and finish the header.
  m_process.stop(SIGINT);
}

std::vector<SoundRun> soundRuns(const std::string& wavPath, double threshold) {
  const std::string rawPath = wavPath + ".raw";
  if (runTool({"sox", wavPath, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-r",
               std::to_string(kRate), rawPath}) != 0) {
    return {};
  }
  std::ifstream in(rawPath, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof(sample))) samples.push_back(sample);

  std::vector<SoundRun> runs;
  bool inRun = false;
  // Windows are 220 samples long and do not overlap; a shorter rest at the end is ignored. At a
  // threshold of 0.05 a window is loud when its RMS exceeds about 1638 of 32768.
  for (std::size_t begin = 0; begin + kWindow <= samples.size(); begin += kWindow) {
    double sum = 0;
    for (std::size_t i = begin; i < begin + kWindow; ++i) sum += double(samples[i]) * samples[i];
    const bool loud = std::sqrt(sum / kWindow) / 32768.0 > threshold;
    const double at = double(begin) / kRate;
    if (loud && !inRun) runs.push_back({at, 0});
    // Each loud window moves the end of the current run to its own end, and a single quiet window
    // closes the run. If only the windows at samples 440 and 660 are loud, the run starts at
    // 440/44100, about 0.00998 s, and lasts 440/44100 s, up to sample 880.
    if (loud) runs.back().seconds = at + double(kWindow) / kRate - runs.back().start;
    inRun = loud;
  }
  return runs;
}

}  // namespace kpl::test
