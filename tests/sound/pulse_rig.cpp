/*
 * Builds sounds and ears for the Linux tests out of command-line tools, with everything they write
 * kept in one temporary folder. Tones are generated on demand into that folder and their paths
 * handed back in UTF-16 for the device to open. startHearing must come before heard, because it
 * creates the server and the recorder that heard stops and reads. The samples then go through
 * soundRuns, which turns them into the stretches of sound the tests measure.
 */
#include "pulse_rig.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "sound_waits.h"
#include "support/child_process.h"

namespace kpl::test {

namespace {

// Each byte becomes one UTF-16 unit without decoding, so the path has to be ASCII.
std::u16string wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

}  // namespace

const RigTraits& rigTraits() {
  static const RigTraits traits{
      {ToneFormat::wav, ToneFormat::mp3, ToneFormat::flac, ToneFormat::ogg}, 0.02, 150.0, 0.0};
  return traits;
}

std::unique_ptr<SoundRig> newSoundRig() { return std::make_unique<PulseRig>(); }

PulseRig::PulseRig() {
  char pattern[] = "/tmp/kplsound-test-XXXXXX";
  // mkdtemp fills in the X's of pattern in place. On failure folder stays empty, which
  // startHearing reports and the destructor checks before removing anything.
  if (mkdtemp(pattern) != nullptr) folder = pattern;
}

PulseRig::~PulseRig() {
  // The recorder ends before the server it records from, and the folder goes last because the
  // recording lies in it.
  recorder.reset();
  server.reset();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

std::string PulseRig::missingTools() {
  std::string missing;
  for (const char* tool : {"pulseaudio", "parecord", "sox", "lame"}) {
    if (findTool(tool).empty()) missing += std::string(missing.empty() ? "" : " ") + tool;
  }
  return missing;
}

std::string PulseRig::makeTone(const std::string& name, double seconds, ToneFormat format) {
  const std::string wav = folder + "/" + name + ".wav";
  const std::string path = folder + "/" + name + "." + extensionOf(format);
  // MP3 from lame, which marks its padding so that the decoder drops it; sox
  // writes the others itself.
  const std::string made = format == ToneFormat::mp3 ? wav : path;
  // A sine at half of full scale has an RMS of about 0.35, far above the 0.05 at which soundRuns
  // counts a window as sound.
  EXPECT_EQ(0, runTool({"sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", made, "synth",
                        std::to_string(seconds), "sine", "440", "vol", "0.5"}));
  if (format == ToneFormat::mp3) {
    EXPECT_EQ(0, runTool({"lame", "--quiet", wav, path}));
  }
  return path;
}

std::u16string PulseRig::tone(double seconds, ToneFormat format) {
  const std::string name = toneName(seconds, format);
  // toneName gives a name such as "tone-1500.mp3", and makeTone adds the extension itself, so the
  // name is cut at the dot.
  return wide(makeTone(name.substr(0, name.find('.')), seconds, format));
}

std::u16string PulseRig::shippedSound(const std::string& file) {
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  return wide((exe.parent_path() / "resource" / file).string());
}

std::string PulseRig::startHearing() {
  const std::string missing = missingTools();
  if (!missing.empty()) return missing + " missing: run scripts/install-deps.sh";
  if (folder.empty()) return "no temporary folder";
  server.reset(new PulseServer(folder));
  if (!server->waitReady()) return "pulseaudio did not start:\n" + server->log();
  recorder.reset(new Recorder(folder + "/recording.raw"));
  if (!recorder->waitRecording()) return "parecord records nothing";
  return "";
}

std::vector<SoundRun> PulseRig::heard() {
  sleepFor(0.4);
  // Stopping comes before the samples are read, so anything played later is not part of the
  // result.
  recorder->stop();
  return soundRuns(recorder->samples(), recorder->rate());
}

}  // namespace kpl::test
