#pragma once
// Makes the Qt back end without showing Qt to the caller, so main() stays
// free of toolkit headers.

#include <memory>

#include "ui/backend.h"

namespace ui {

// The Qt back end (it owns the QApplication); null when the X display cannot
// be opened, where Qt itself would abort the process.
std::unique_ptr<Backend> createQtBackend(int& argc, char** argv);

}  // namespace ui
