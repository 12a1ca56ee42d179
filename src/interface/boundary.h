#pragma once
// Nothing may be thrown across the runtime's C interface: a caller in another
// module, maybe not written in C++, could not catch it. The few things that can
// throw behind an export (allocation, a lock, a component's misbehaving
// function) become the export's failure result instead.

namespace kpl {

// The result of work, or fallback() when work throws.
template <typename Work, typename Fallback>
auto callAtBoundary(Work work, Fallback fallback) noexcept -> decltype(work()) {
  try {
    return work();
  } catch (...) {
    return fallback();
  }
}

}  // namespace kpl
