#include "program_log.h"

#include <unistd.h>

#include <cstdlib>

#include "journal_sink.h"
#include "kpl/log_stream_kpl.h"
#include "log_routes.h"

namespace {

// Hands each line to the sinks of the chosen routes.
class RoutedLogSink final : public kpl::LogSink {
 public:
  explicit RoutedLogSink(LogRoutes routes) : m_routes(routes) {}
  void write(kpl::LogLevel level, const char* text) override {
    if (m_routes.toStderr) kpl::stderrLogSink().write(level, text);
    if (m_routes.toJournal) m_journal.write(level, text);
  }

 private:
  const LogRoutes m_routes;
  JournalLogSink m_journal;
};

}  // namespace

void startProgramLog(kpl::LogLevel level) {
  kpl::setLogLevel(level);
  // Never destroyed: other threads and static destructors may log until the process ends.
  static RoutedLogSink* const sink =
      new RoutedLogSink(chooseLogRoutes(c_journalSocket, std::getenv("JOURNAL_STREAM"), STDERR_FILENO));
  kpl::setLogSink(sink);
}
