#pragma once
// The interface language that the command line asks for, for one run.

#include <string>

#include "kpl/string_kpl.h"

// "en" or "zh" for the value of --lang; empty for none, or for any other
// language, which leaves the setting in charge.
kpl::String languageOption(const std::string& value);
