#pragma once
// Notices a suspend between two looks: the growth of the time the system has
// spent suspended, read from a source that tests replace.

#include <cstdint>
#include <functional>

#include "kpl/time_kpl.h"

class SuspendWatch {
 public:
  using Source = std::function<std::uint64_t()>;

  // Starts from the source's value now (the system's by default).
  explicit SuspendWatch(Source source = Source());

  // The whole seconds suspended since the previous call (or the start).
  kpl::TimeCount take();

 private:
  Source m_source;
  std::uint64_t m_lastMs;
};
