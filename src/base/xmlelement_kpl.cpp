/*
 * Keeps a tree of named elements, each with a text, attributes and an ordered list of children,
 * and reaches into it by paths such as a>b[2]. Token cuts a path at each ">", parseSegment turns a
 * piece into a name and an index, and findChild resolves one step at a time from the current
 * element. findPath stops with null at the first step that has no match, whereas makePath adds the
 * children that are missing.
 */
#include "kpl/xmlelement_kpl.h"

#include "kpl/log_kpl.h"

namespace kpl {

namespace {

bool containsAny(const String& text, const wchar* refused) {
  for (const wchar* ch = refused; *ch != 0; ++ch) {
    if (text.find(*ch) != String::npos) return true;
  }
  return false;
}

// One step of an element path: a name and the 1-based index among the
// children of that name (0 and 1 both select the first).
struct PathSegment {
  String name;
  uintc index = 0;
};

// "item[3]" gives the name "item" and index 3: open is 4, close is 6, and one character is taken
// from 5. Without a "]" the index stays 0, which selects the first child.
PathSegment parseSegment(const String& segment) {
  PathSegment result;
  const uintc open = segment.find(u'[');
  result.name = segment.mid(0, open);
  if (open == String::npos) return result;
  const uintc close = segment.find(u']', open + 1);
  if (close != String::npos) result.index = StringC::strToUInt(segment.mid(open + 1, close - open - 1));
  return result;
}

std::vector<PathSegment> parsePath(const String& path) {
  std::vector<PathSegment> segments;
  Token token(path, u">");
  // An empty piece means that the text is used up, because next() skips runs of ">": "a>>b" gives
  // a and b.
  for (String piece = token.next(); !piece.isEmpty(); piece = token.next()) {
    segments.push_back(parseSegment(piece));
  }
  return segments;
}

uintc wantedOf(const PathSegment& segment) { return segment.index == 0 ? 1 : segment.index; }

// The child the segment selects, or null; seen tells how many children of its
// name were passed on the way.
XmlElement* findChild(const XmlElement& parent, const PathSegment& segment, uintc& seen) {
  const uintc wanted = wantedOf(segment);
  seen = 0;
  for (const XmlElementHolder& child : parent.children()) {
    // The count goes up only for a matching name: among the children a, b, a the step a[2] selects
    // the third.
    if (child->name() == segment.name && ++seen == wanted) return child.pointer();
  }
  return c_null;
}

}  // namespace

// The characters ">", "[" and "]" belong to the path syntax, so a name holding one could not be
// reached by a path. An empty name passes.
bool isValidElementName(const String& name) { return !containsAny(name, u":>[] "); }

bool isValidAttributeName(const String& name) { return !containsAny(name, u"=>< "); }

struct XmlElement::Property {
  String name;
  String text;
  XmlAttributes attributes;
  XmlChildren children;
};

XmlElement::XmlElement() : m_property(new Property) {}

XmlElement::~XmlElement() = default;

String XmlElement::name() const { return m_property->name; }

bool XmlElement::setName(const String& name) {
  if (!isValidElementName(name)) return false;
  m_property->name = name;
  return true;
}

String XmlElement::text() const { return m_property->text; }

void XmlElement::setText(const String& text) { m_property->text = text; }

uintc XmlElement::childCount() const { return static_cast<uintc>(m_property->children.size()); }

const XmlChildren& XmlElement::children() const { return m_property->children; }

XmlAttributes& XmlElement::attributes() { return m_property->attributes; }

const XmlAttributes& XmlElement::attributes() const { return m_property->attributes; }

bool XmlElement::addChild(const XmlElementHolder& child) {
  // A holder that is not the owner is only logged; the child is added all the same.
  if (!child.isOwner()) writeLog("[WAR][%s]: ", "kpl::XmlElement::addChild");
  m_property->children.push_back(child);
  return true;
}

XmlElement* XmlElement::addChild(const String& name) {
  if (!isValidElementName(name)) return c_null;
  XmlElementHolder child;
  child.create();
  child->setName(name);
  addChild(child);
  // The local holder ends here, so the pointer relies on the holder stored in the child list.
  return child.pointer();
}

XmlElement* XmlElement::findPath(const String& path) {
  if (path.isEmpty()) return this;
  const std::vector<PathSegment> segments = parsePath(path);
  // A path of nothing but ">" has no steps and finds nothing, unlike the empty path, which means
  // this element.
  if (segments.empty()) return c_null;
  XmlElement* current = this;
  for (const PathSegment& segment : segments) {
    uintc seen = 0;
    current = findChild(*current, segment, seen);
    if (current == c_null) return c_null;
  }
  return current;
}

XmlElement* XmlElement::makePath(const String& path) {
  const std::vector<PathSegment> segments = parsePath(path);
  // Refused up front: an element that cannot take the name would never be found
  // again, and an absurd index would append elements until memory runs out.
  for (const PathSegment& segment : segments) {
    if (!isValidElementName(segment.name) || segment.index > c_maxPathIndex) return c_null;
  }
  XmlElement* current = this;
  for (const PathSegment& segment : segments) {
    uintc seen = 0;
    XmlElement* next = findChild(*current, segment, seen);
    // The missing ones go at the end, after every child of that name.
    while (next == c_null) {
      XmlElement* added = current->addChild(segment.name);
      // findChild left the number of existing ones in seen: for b[3] with one b present, two are
      // added and the second becomes next. The name check above matters here too, since addChild
      // gives null for a refused name and the loop would then run past the wanted count.
      if (++seen == wantedOf(segment)) next = added;
    }
    current = next;
  }
  return current;
}

struct Token::Property {
  String text;
  String delimiter;
  uintc position = 0;  // String::npos once the text is used up
};

Token::Token(const String& text, const String& delimiter) : m_property(new Property) {
  m_property->text = text.toWide();
  m_property->delimiter = delimiter.toWide();
}

Token::~Token() = default;

String Token::next() {
  Property& p = *m_property;
  if (p.text.isEmpty() || p.position == String::npos) return String();
  if (p.delimiter.isEmpty()) return p.text;
  const uintc step = p.delimiter.length();
  while (p.text.find(p.delimiter.data(), p.position, step) == p.position) p.position += step;
  const uintc found = p.text.find(p.delimiter.data(), p.position, step);
  if (found == String::npos) {
    const String rest = p.text.mid(p.position);
    p.position = String::npos;
    return rest;
  }
  const String piece = p.text.mid(p.position, found - p.position);
  // Leaves the position on the delimiter; the next call steps over it and over any that follow
  // directly.
  p.position = found;
  return piece;
}

}  // namespace kpl
