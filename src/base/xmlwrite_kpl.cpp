/*
 * Writes a document as XML text: the declaration first, then the element tree, depth first.
 * Xml::save fills in a missing version and encoding, storing them in the document as well, and
 * hands the rest to a Writer that recurses through the elements and remembers whether a write
 * failed. Attribute values and texts pass through encodeEntities; names are written as they are.
 */
#include <string>

#include "kpl/xml_kpl.h"

namespace kpl {

String encodeEntities(const String& text) {
  const String wide = text.toWide();
  std::u16string out;
  out.reserve(wide.length());
  const wchar* units = wide.data();
  // Goes one unit at a time, so an "&" that already begins a reference is escaped too: "&lt;"
  // becomes "&amp;lt;" and decodes back to "&lt;".
  for (uintc i = 0; i < wide.length(); ++i) {
    switch (units[i]) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'\'':
        out += u"&apos;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      default:
        out += units[i];
    }
  }
  return String(out.data(), static_cast<uintc>(out.size()));
}

namespace {

// Collects whether every write reached the stream.
class Writer {
 public:
  Writer(BaseStream& stream, bool format) : m_stream(stream), m_format(format) {}

  // The write comes before m_ok in the expression: a failure does not stop later writes, but the
  // result stays false.
  void write(const String& text) { m_ok = m_stream.writeText(text) && m_ok; }
  void lineBreak() {
    if (m_format) write(u"\n");
  }

  // name="value" for every attribute with a value, in name order.
  void writeAttributes(const XmlAttributes& attributes, const String& skipped) {
    for (const auto& [name, value] : attributes) {
      if (value.isEmpty() || name == skipped) continue;
      write(u" " + name + u"=\"" + encodeEntities(value) + u"\"");
    }
  }

  void writeElement(const XmlElement& element, const String& indent) {
    const String text = element.text();
    write(indent + u"<" + element.name());
    writeAttributes(element.attributes(), String());
    if (text.isEmpty() && element.childCount() == 0) {
      write(u"/>");
      lineBreak();
      return;
    }
    write(u">");
    // Text and children share no line breaks: after a text nothing is indented.
    String inner = indent;
    String closing = indent;
    if (!text.isEmpty()) {
      write(encodeEntities(text));
      inner.clear();
      closing.clear();
    } else {
      lineBreak();
      if (m_format) inner += u' ';
    }
    for (const XmlElementHolder& child : element.children()) writeElement(*child, inner);
    write(closing + u"</" + element.name() + u">");
    lineBreak();
  }

  bool isOk() const { return m_ok; }

 private:
  BaseStream& m_stream;
  bool m_format;
  bool m_ok = true;
};

}  // namespace

bool Xml::save(BaseStream& stream, bool format) {
  String version = getDeclaration(u"version");
  if (version.isEmpty()) {
    version = u"1.0";
    setDeclaration(u"version", version);
  }
  // A document that already names an encoding leaves the stream's setting to the caller.
  if (encoding().isEmpty()) {
    setDeclaration(u"encoding", u"UTF-8");
    stream.setEncoding(BaseStream::c_utf8);
  }
  Writer writer(stream, format);
  writer.write(u"<?xml version=\"" + encodeEntities(version) + u"\"");
  // XML wants the version first, and name order would put encoding before it, so it is written
  // above and skipped here.
  writer.writeAttributes(declaration(), u"version");
  writer.write(u"?>");
  writer.lineBreak();
  if (root() != c_null) writer.writeElement(*root(), String());
  return writer.isOk();
}

}  // namespace kpl
