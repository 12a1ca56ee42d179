#pragma once
// A compact text form of an element tree for comparisons in tests:
// name, then [k=v ...] for attributes, 'text' for a text, {children} for children.

#include <string>

#include "file_test_support.h"
#include "kpl/xmlelement_kpl.h"

namespace kpl_test {

inline std::string dump(const kpl::XmlElement* element) {
  if (element == nullptr) return "<none>";
  std::string out = utf8(element->name());
  if (!element->attributes().empty()) {
    out += "[";
    bool first = true;
    for (const auto& [name, value] : element->attributes()) {
      out += (first ? "" : " ") + utf8(name) + "=" + utf8(value);
      first = false;
    }
    out += "]";
  }
  if (!element->text().isEmpty()) out += "'" + utf8(element->text()) + "'";
  if (element->childCount() > 0) {
    out += "{";
    bool first = true;
    for (const kpl::XmlElementHolder& child : element->children()) {
      out += (first ? "" : ",") + dump(child.pointer());
      first = false;
    }
    out += "}";
  }
  return out;
}

}  // namespace kpl_test
