#pragma once
// The in-memory form of an XML element: a name, a text, attributes ordered by
// name, and child elements in insertion order, each held through a
// kpl::Pointer. Elements are addressed by element paths: segments separated
// by '>', each a name with an optional 1-based index among same-named
// children, as in "net>proxy[2]>port".

#include <map>
#include <memory>
#include <vector>

#include "kpl/object_kpl.h"
#include "kpl/pointer_kpl.h"
#include "kpl/string_kpl.h"

namespace kpl {

class XmlElement;

// One value per attribute name, ordered by name.
using XmlAttributes = std::map<String, String>;
using XmlElementHolder = Pointer<XmlElement>;
using XmlChildren = std::vector<XmlElementHolder>;

// An element name holds none of ':', '>', '[', ']' and ' '; the empty name is valid.
bool isValidElementName(const String& name);
// An attribute name holds none of '=', '>', '<' and ' '; the empty name is valid.
bool isValidAttributeName(const String& name);

class XmlElement : public Object {
 public:
  XmlElement();
  XmlElement(const XmlElement&) = delete;
  XmlElement& operator=(const XmlElement&) = delete;
  ~XmlElement() override;

  String name() const;
  // false, and the name unchanged, for a name that is not a valid element name.
  bool setName(const String& name);
  String text() const;
  // The text as it is; escaping is the writer's.
  void setText(const String& text);

  uintc childCount() const;
  const XmlChildren& children() const;
  XmlAttributes& attributes();
  const XmlAttributes& attributes() const;

  // Appends a copy of the holder, which must hold an element. A holder that
  // does not own its element is appended with a warning: the caller keeps the
  // element alive for as long as the tree refers to it.
  bool addChild(const XmlElementHolder& child);
  // Appends a new owned element with that name and returns it; null, and
  // nothing appended, for a name that is not a valid element name.
  XmlElement* addChild(const String& name);

  // The element at the path below this one; this element for the empty path;
  // null when it does not exist or the path has no segment.
  XmlElement* findPath(const String& path);
  // The element at the path, appending the elements that are missing; null,
  // and nothing appended, when a segment's name is not a valid element name or
  // its index is above c_maxPathIndex.
  XmlElement* makePath(const String& path);

  // The highest index makePath creates elements for; a profile written by hand
  // never needs more than a few thousand elements of one name.
  static constexpr uintc c_maxPathIndex = 10000;

 private:
  struct Property;

  std::unique_ptr<Property> m_property;
};

// Cuts a text into the pieces between occurrences of a delimiter; runs of the
// delimiter count as one, and delimiters at either end are ignored.
class Token : public Object {
 public:
  Token(const String& text, const String& delimiter);
  ~Token() override;

  // The next piece; the empty text when there is none.
  String next();

 private:
  struct Property;

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
