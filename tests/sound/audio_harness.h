#pragma once
// What the sound tests need around the real back end: a private PulseAudio
// server with a null sink, a recorder of that sink's monitor, and a measure of
// where the recording holds sound. Every process is started and stopped by its
// PID; a missing tool fails the test.

#include <sys/types.h>

#include <string>
#include <vector>

namespace kpl::test {

// The path of tool on PATH, or the empty string.
std::string findTool(const std::string& tool);

// Runs argv to its end; its exit status, or -1 when it could not run.
int runTool(const std::vector<std::string>& argv);

class ChildProcess {
 public:
  // Starts argv with env as its whole environment, output into logPath.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::string& logPath);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return m_pid > 0; }
  bool running();
  // Sends signal and returns.
  void signal(int signal);
  // Sends signal and waits for the process to end.
  void stop(int signal);

 private:
  pid_t m_pid = -1;
};

// pulseaudio with one null sink ("null"), listening on a socket in folder.
// Points this process at it through PULSE_SERVER.
class PulseServer {
 public:
  explicit PulseServer(const std::string& folder);
  ~PulseServer();
  // Whether the server accepts connections (waits a few seconds for it).
  bool waitReady();
  // Stops the server where it is, so that its clients wait for answers that do
  // not come, and lets it go on again.
  void freeze();
  void thaw();
  std::string log() const;

 private:
  std::string m_folder;
  std::string m_socket;
  ChildProcess m_process;
};

// Records the null sink's monitor into a mono 44.1 kHz WAV file.
class Recorder {
 public:
  explicit Recorder(const std::string& wavPath);
  // Whether samples are arriving (waits a few seconds for them).
  bool waitRecording();
  // Ends the recording; the file is complete afterwards.
  void stop();

 private:
  std::string m_path;
  ChildProcess m_process;
};

// A stretch of the recording that holds sound, in seconds.
struct SoundRun {
  double start;
  double seconds;
};

// The stretches of sound in wavPath (converted with sox), found in windows of
// 5 ms: a window holds sound when its RMS is above threshold. Empty when the
// file cannot be read.
std::vector<SoundRun> soundRuns(const std::string& wavPath, double threshold = 0.05);

}  // namespace kpl::test
