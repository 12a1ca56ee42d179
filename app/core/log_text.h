#pragma once
// The program's texts (paths, error reasons) as UTF-8 for the log, on one
// line: line ends inside become spaces, those at the end go.

#include <string>

#include "kpl/string_kpl.h"

std::string logText(const kpl::String& text);
