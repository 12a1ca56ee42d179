#pragma once
// A sound file being decoded by libsndfile (MP3, FLAC, Ogg Vorbis and Opus,
// WAV) into interleaved float samples. Only regular files are opened: a pipe
// or a device file would block the reader or never end.

#include <sndfile.h>

#include <memory>
#include <string>

#include "kpl/types_kpl.h"

namespace kpl {

class SoundFile {
 public:
  // Opens the file at path (UTF-8) and reads its header: an error number of
  // pulse_sound_errors.h, or 0 with *out set.
  static uintc open(const std::string& path, std::unique_ptr<SoundFile>* out);

  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;
  ~SoundFile();

  int rate() const { return m_info.samplerate; }
  int channels() const { return m_info.channels; }
  sf_count_t frames() const { return m_info.frames; }

  // Decodes up to count frames into samples (room for count * channels()).
  // With loop the end of the file goes on at its first frame, and *wrapped is
  // set. Fewer than count frames only at the end of the file (or a damaged
  // part of it) without loop.
  sf_count_t read(float* samples, sf_count_t count, bool loop, bool* wrapped);
  // Makes frame the next frame read.
  void seek(sf_count_t frame);

 private:
  SoundFile(SNDFILE* file, const SF_INFO& info) : m_file(file), m_info(info) {}

  SNDFILE* const m_file;
  const SF_INFO m_info;
};

}  // namespace kpl
