#pragma once
// Where the program's log lines go on a Linux desktop: stderr, the systemd
// journal, or both; never twice into the journal.

// The socket the journal takes entries on, where systemd runs it.
constexpr const char* c_journalSocket = "/run/systemd/journal/socket";

struct LogRoutes {
  bool toStderr;
  bool toJournal;
};

// True when journalSocket names a socket: the session has a journal to write to.
bool hasJournal(const char* journalSocket);

// True when descriptor is the stream that systemd named in JOURNAL_STREAM
// ("device:inode", null when unset): what goes there reaches the journal already.
bool isJournalStream(const char* journalStream, int descriptor);

// With a journal, lines go to it with their priority, and to stderr as well
// unless stderr is the journal itself; without one, to stderr alone.
LogRoutes chooseLogRoutes(const char* journalSocket, const char* journalStream, int stderrDescriptor);
