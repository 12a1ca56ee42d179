#pragma once
// One open sound device of the GStreamer back end: a playbin for one file URI,
// prerolled to PAUSED. Nothing runs a main loop for it: every operation first
// reads what the pipeline reported on its bus (end of stream, errors). Its
// operations may wait for the sound server; GstSoundDevice calls them on its
// worker thread only.
//
// Looping is gapless: when playbin is about to finish the file it gets the
// same URI again as its next stream.

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <string>

#include "kpl/types_kpl.h"
#include "sound_device.h"

namespace kpl {

class GstPlayer {
 public:
  // Builds a pipeline for uri and prerolls it: an error number, or 0 with *out set.
  static uintc create(const std::string& uri, std::unique_ptr<GstPlayer>* out);

  GstPlayer(const GstPlayer&) = delete;
  GstPlayer& operator=(const GstPlayer&) = delete;
  ~GstPlayer();

  uintc play(bool repeat);
  uintc stop();
  uintc pause();
  uintc resume();

  SoundDevice::Mode mode();
  uintc position(uintc* milliseconds);
  uintc length(uintc* milliseconds);

 private:
  GstPlayer(std::string uri, GstElement* playbin, GstElement* sink);

  // Reads what the pipeline posted since the last call.
  void pollBus();
  // Takes the pipeline to PAUSED and waits for it to preroll.
  uintc preroll();
  // Whether a prerolled pipeline has audio to play and somewhere to play it.
  uintc checkPlayable();
  // A fresh start of the pipeline at startNs, dropping a queued next loop.
  uintc rearm(gint64 startNs);
  uintc seekTo(gint64 startNs);
  // Waits for the pending state change or seek to complete.
  uintc waitAsyncDone();
  uintc setState(GstState state);
  uintc errorOf(GstMessage* message) const;
  gint64 currentPositionNs() const;

  static void onAboutToFinish(GstElement* playbin, gpointer self);

  const std::string m_uri;
  GstElement* m_playbin;
  GstElement* m_sink;  // owned by m_playbin
  GstBus* m_bus;
  SoundDevice::Mode m_mode = SoundDevice::Mode::stopped;
  bool m_atEnd = false;   // a single play ran to the end
  bool m_failed = false;  // the pipeline posted an error while playing
  gint64 m_durationNs = -1;
  // Written by the streaming thread that announces the end of the current file.
  std::atomic<bool> m_looping{false};
  std::atomic<bool> m_drained{false};  // the current file has been read to its end
  std::atomic<bool> m_queued{false};   // its next loop is queued
};

}  // namespace kpl
