#pragma once
// kpl::Xml: an XML document in memory, with the attributes of its declaration
// and one root element; read from and written to a stream.
//
// load reads a small, lenient part of XML 1.0: a mandatory declaration,
// comments, one root element with nested elements (at most c_maxDepth levels),
// quoted attributes, character data and the five predefined entity references.
// save writes the declaration and the tree, with the format flag one element
// per line, indented by one space per level.

#include <memory>

#include "kpl/basestream_kpl.h"
#include "kpl/object_kpl.h"
#include "kpl/string_kpl.h"
#include "kpl/xmlelement_kpl.h"

namespace kpl {

class Xml : public Object {
 public:
  // Deepest element nesting that load accepts (the root is level 1).
  static constexpr int c_maxDepth = 1000;

  Xml();
  Xml(const Xml&) = delete;
  Xml& operator=(const Xml&) = delete;
  ~Xml() override;

  XmlElement* root() const;
  void setRoot(const XmlElementHolder& root);
  // Removes the declaration attributes, releases the root, empties lastError.
  void clear();
  // clear, then a new owned root with that name; false (and an empty
  // document) for a name that is not a valid element name.
  bool create(const String& name);
  // Null without a root; the root for the empty path; else findPath on the root.
  XmlElement* findElement(const String& path) const;

  // A name not yet present is added with an empty value.
  String getDeclaration(const String& name);
  bool setDeclaration(const String& name, const String& value);
  const XmlAttributes& declaration() const;
  String encoding();

  // The message of the last failed load, "line[L],pos[P]:int16[TOKEN],format err\n".
  String lastError() const;

  // Reads a document from a readable stream, merging the declaration
  // attributes into those present and replacing the root when the root
  // element starts. false on a syntax error, with lastError set.
  bool load(BaseStream& stream);
  // Writes the document; false when the stream reported a write error.
  bool save(BaseStream& stream, bool format);

 private:
  struct Property;

  XmlAttributes& mutableDeclaration();
  void setLastError(const String& message);

  std::unique_ptr<Property> m_property;
};

// The five predefined references for '&', '<', '>', '\'' and '"', in one pass.
String encodeEntities(const String& text);
// Each of the five predefined references, once, back to its character; any
// other '&' stays as it is.
String decodeEntities(const String& text);

}  // namespace kpl
