/*
 * Holds one XML document: the root element, the attributes of its declaration and the message of
 * the last failed load. A document begins without a root, so root() is null until create, setRoot
 * or a load supplies one, and findElement then answers null as well. Paths start at the root's
 * children, not at the root's own name.
 */
#include "kpl/xml_kpl.h"

namespace kpl {

struct Xml::Property {
  XmlElementHolder root;
  String lastError;
  XmlAttributes declaration;
};

Xml::Xml() : m_property(new Property) {}

Xml::~Xml() = default;

XmlElement* Xml::root() const { return m_property->root.pointer(); }

void Xml::setRoot(const XmlElementHolder& root) { m_property->root = root; }

void Xml::clear() {
  m_property->declaration.clear();
  m_property->root.release();
  m_property->lastError.clear();
}

bool Xml::create(const String& name) {
  // Runs before the name check, so a refused name still leaves the document empty.
  clear();
  if (!isValidElementName(name)) return false;
  m_property->root.create();
  m_property->root->setName(name);
  return true;
}

XmlElement* Xml::findElement(const String& path) const {
  XmlElement* top = root();
  if (top == c_null) return c_null;
  return top->findPath(path);
}

String Xml::getDeclaration(const String& name) { return m_property->declaration[name]; }

bool Xml::setDeclaration(const String& name, const String& value) {
  if (!isValidAttributeName(name)) return false;
  m_property->declaration[name] = value;
  return true;
}

const XmlAttributes& Xml::declaration() const { return m_property->declaration; }

XmlAttributes& Xml::mutableDeclaration() { return m_property->declaration; }

String Xml::encoding() { return getDeclaration(u"encoding"); }

String Xml::lastError() const { return m_property->lastError; }

void Xml::setLastError(const String& message) { m_property->lastError = message; }

}  // namespace kpl
