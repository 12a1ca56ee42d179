#pragma once
// Templates and menus in the language of the moment. The Chinese ones are the
// tables as they have always been; the English ones are copies with every text
// taken from the catalogue, made once and kept for the program's life (a
// dialog keeps a reference to its template), with English's own sizes where
// its longer texts need them.

#include <cstddef>
#include <utility>
#include <vector>

#include "ui/dialog_template.h"

namespace resources {

// What English changes in a template's layout; nothing else moves.
struct EnglishLayout {
  int cx = 0;  // client size; 0 keeps the Chinese one
  int cy = 0;
  // Controls by their place in the template, with their English rectangles.
  std::vector<std::pair<std::size_t, ui::DialogRect>> rects;
};

const ui::DialogTemplate& inLanguage(const ui::DialogTemplate& chinese, const EnglishLayout& english = {});
const ui::MenuTemplate& inLanguage(const ui::MenuTemplate& chinese);

}  // namespace resources
