/*
 * Chooses between a Chinese table and its English copy. In Chinese the caller gets its own table
 * back; in English englishCopy clones the table once, translates the title, and lets the caller's
 * lambda do the controls or menu items. Later calls with the same table get the same copy.
 */
#include "resources/in_language.h"

#include <map>
#include <memory>

#include "resources/text_catalogue.h"

namespace resources {

namespace {

// Made on first use and kept, keyed by the Chinese original (a static table too).
template <class Template, class Translate>
const Template& englishCopy(const Template& chinese, Translate translateRest) {
  // The key is the table's address, not its content, so a table passed in must stay at one address
  // for the whole run, as the function-local statics do.
  static std::map<const Template*, std::unique_ptr<Template>> copies;
  // operator[] inserts a null pointer for a table not seen before, which is what the test below
  // detects. The template itself lives on the heap, so references handed out stay valid as the map
  // grows.
  std::unique_ptr<Template>& copy = copies[&chinese];
  if (copy == nullptr) {
    copy = std::make_unique<Template>(chinese);
    copy->title = translate(copy->title);
    translateRest(*copy);
  }
  return *copy;
}

}  // namespace

const ui::DialogTemplate& inLanguage(const ui::DialogTemplate& chinese, const EnglishLayout& english) {
  if (language() == Language::c_chinese) return chinese;
  // The layout is applied only when the copy is made; on later calls for the same template
  // `english` has no effect.
  return englishCopy(chinese, [&english](ui::DialogTemplate& templ) {
    for (ui::ControlTemplate& control : templ.controls) control.text = translate(control.text);
    if (english.cx != 0) templ.cx = english.cx;
    if (english.cy != 0) templ.cy = english.cy;
    // Controls not listed keep their Chinese rectangle. at() throws on an index past the last
    // control instead of writing outside the list.
    for (const auto& [index, rect] : english.rects) templ.controls.at(index).rect = rect;
  });
}

const ui::MenuTemplate& inLanguage(const ui::MenuTemplate& chinese) {
  if (language() == Language::c_chinese) return chinese;
  return englishCopy(chinese, [](ui::MenuTemplate& menu) {
    for (ui::MenuItemTemplate& item : menu.items) item.text = translate(item.text);
  });
}

}  // namespace resources
