#pragma once
// Time zones for TZ as both C libraries read them, glibc and the Windows one:
// POSIX rules, not names of the zone database, which Windows does not have.
// Windows reads the names and offsets and ignores the rules after them.

namespace kpl::test {

// China: eight hours ahead, no summer time.
constexpr const char* c_zoneShanghai = "CST-8";
// Central Europe: one hour ahead, two in summer.
constexpr const char* c_zoneBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace kpl::test
