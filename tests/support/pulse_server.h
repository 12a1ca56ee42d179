#pragma once
// A private PulseAudio server with one null sink, and a recorder of that sink's
// monitor, so tests can hear what a program plays. Both are started and
// stopped by their PID.

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace kpl::test {

// pulseaudio with one null sink ("null", 44.1 kHz), listening on a socket in
// folder. Points this process at it through PULSE_SERVER while it lives.
class PulseServer {
 public:
  explicit PulseServer(const std::string& folder);
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;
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

// Records the null sink's monitor of the server PULSE_SERVER names, as mono
// signed 16-bit samples at rate, into a raw file at path.
class Recorder {
 public:
  explicit Recorder(const std::string& path, int rate = 44100);
  // Whether samples are arriving (waits a few seconds for them).
  bool waitRecording();
  // Ends the recording; the file is complete afterwards.
  void stop();
  // The samples the file holds.
  std::vector<std::int16_t> samples() const;
  int rate() const { return m_rate; }

 private:
  std::string m_path;
  int m_rate;
  ChildProcess m_process;
};

}  // namespace kpl::test
