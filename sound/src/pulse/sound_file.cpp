#include "sound_file.h"

#include <fcntl.h>
#include <pulse/sample.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pulse_sound_errors.h"

namespace kpl {

namespace {

uintc errorOfOpen(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kSoundFileNotFound;
    default:
      return kSoundCannotRead;
  }
}

uintc errorOfDecoder(int error) {
  return error == SF_ERR_SYSTEM ? kSoundCannotRead : kSoundUnsupportedFormat;
}

// Whether the stream libpulse would get can carry the file's samples.
bool isPlayable(const SF_INFO& info) {
  return info.channels > 0 && info.channels <= static_cast<int>(PA_CHANNELS_MAX) && info.samplerate > 0 &&
         info.samplerate <= static_cast<int>(PA_RATE_MAX) && info.frames >= 0;
}

}  // namespace

uintc SoundFile::open(const std::string& path, std::unique_ptr<SoundFile>* out) {
  if (path.empty()) return kSoundFileNotFound;
  // Non-blocking, so that opening a pipe without a writer returns at once and
  // is refused below instead of holding the worker.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errorOfOpen(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return kSoundNotAFile;
  }
  SF_INFO info{};
  // libsndfile owns fd from here, also when it refuses the file.
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (file == c_null) return errorOfDecoder(sf_error(c_null));
  if (!isPlayable(info)) {
    sf_close(file);
    return kSoundUnsupportedFormat;
  }
  out->reset(new SoundFile(file, info));
  return 0;
}

SoundFile::~SoundFile() { sf_close(m_file); }

sf_count_t SoundFile::read(float* samples, sf_count_t count, bool loop, bool* wrapped) {
  sf_count_t done = 0;
  bool atStart = false;  // a read from the first frame gave nothing: an empty file would loop for ever
  while (done < count) {
    const sf_count_t got = sf_readf_float(m_file, samples + done * channels(), count - done);
    done += got > 0 ? got : 0;
    if (got > 0) {
      atStart = false;
      continue;
    }
    if (!loop || atStart) break;
    seek(0);
    atStart = true;
    *wrapped = true;
  }
  return done;
}

void SoundFile::seek(sf_count_t frame) { sf_seek(m_file, frame, SEEK_SET); }

}  // namespace kpl
