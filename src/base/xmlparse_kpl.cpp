/*
 * Loads an XML document in two layers. A tokenizer cuts one line at a time into words, spaces,
 * quoted strings and symbols, and a reader that holds a single current token descends through
 * declaration, root and nested elements, building the tree as it goes. Each reading step relies on
 * which token is current when it starts, so the order of the advance calls matters. At the end of
 * the input the token is empty, and an error raised while reading ends up in Xml::load, which
 * turns it into a message and false.
 */
#include "kpl/xmlparse_kpl.h"

#include <string>

#include "kpl/xml_kpl.h"

namespace kpl {

// ---- tokenizer -------------------------------------------------------------

struct ParseString::Property {
  String text;
  int line = 0;
  uintc position = 1;  // of the next character, counted from 1
};

ParseString::ParseString() : m_property(new Property) {}

ParseString::ParseString(const String& text, int line) : m_property(new Property) { setText(text, line); }

ParseString::~ParseString() = default;

bool ParseString::isWordChar(wchar ch, std::u16string_view /*textSoFar*/) const {
  return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

bool ParseString::isSpaceChar(wchar ch, std::u16string_view /*textSoFar*/) const {
  return ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u' ';
}

// With this answer a symbol ends after one character, so "</" comes out as "<" and then "/".
bool ParseString::isSymbolChar(wchar /*ch*/, std::u16string_view /*textSoFar*/) const { return false; }

void ParseString::setText(const String& text, int line) {
  m_property->text = text.toWide();
  m_property->line = line;
  m_property->position = 1;
}

ParseToken ParseString::firstToken() {
  m_property->position = 1;
  return nextToken();
}

ParseToken ParseString::nextToken() {
  Property& p = *m_property;
  ParseToken token;
  token.line = p.line;
  token.pos = static_cast<int>(p.position);
  const wchar* text = p.text.data();
  const uintc length = p.text.length();
  const uintc start = p.position - 1;
  if (start >= length) return token;

  const wchar first = text[start];
  uintc end = start + 1;
  const auto soFar = [&] { return std::u16string_view(text + start, end - start); };
  if (first == u'\'' || first == u'"') {
    token.kind = first == u'\'' ? ParseToken::singleQuoted : ParseToken::doubleQuoted;
    // A quoted string ends at the same quote it began with; without one it runs to the end of the
    // text and stays marked as not closed.
    token.closed = false;
    while (end < length && !token.closed) token.closed = text[end++] == first;
  } else if (isWordChar(first, std::u16string_view())) {
    token.kind = ParseToken::word;
    while (end < length && isWordChar(text[end], soFar())) ++end;
  } else if (isSpaceChar(first, std::u16string_view())) {
    token.kind = ParseToken::space;
    while (end < length && isSpaceChar(text[end], soFar())) ++end;
  } else {
    token.kind = ParseToken::symbol;
    while (end < length && isSymbolChar(text[end], soFar())) ++end;
  }
  token.text.assign(text + start, end - start);  // short tokens fit the empty text's buffer
  p.position += end - start;
  return token;
}

bool XmlStringParse::isWordChar(wchar ch, std::u16string_view textSoFar) const {
  // textSoFar is empty for the first character, so digits, "-" and "." can continue a name but not
  // begin one: "a-1" is one word, while "1a" is a symbol and a word.
  if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_') return true;
  return !textSoFar.empty() && ((ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'.');
}

// ---- entity references -----------------------------------------------------

namespace {

struct Entity {
  std::u16string_view reference;
  wchar character;
};

constexpr Entity c_entities[] = {
    {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&apos;", u'\''}, {u"&quot;", u'"'},
};

}  // namespace

// Runs once over the input and never looks at its own output, so "&amp;lt;" becomes "&lt;" and
// stops there. A reference that is not in the table is copied as it stands.
String decodeEntities(const String& text) {
  const String wide = text.toWide();
  const std::u16string_view in(wide.data(), wide.length());
  std::u16string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    bool replaced = false;
    if (in[i] == u'&') {
      for (const Entity& entity : c_entities) {
        if (in.compare(i, entity.reference.size(), entity.reference) == 0) {
          out += entity.character;
          i += entity.reference.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += in[i++];
  }
  return String(out.data(), static_cast<uintc>(out.size()));
}

// ---- reader ----------------------------------------------------------------

namespace {

// The state of one load. A syntax error throws -1 up to Xml::load, which
// reports the current token.
class XmlReader {
 public:
  explicit XmlReader(BaseStream& stream) : m_stream(stream) {}

  const ParseToken& current() const { return m_token; }

  // The next raw token; at the end of a line the next line is read. The empty
  // token means the end of the input.
  void advance() {
    m_token = m_parse.nextToken();
    if (!m_token.text.isEmpty()) return;
    String line;
    if (m_stream.readLine(line)) {
      // Even a blank line now holds a character, so it cannot be taken for the end of the input.
      line += u'\n';
      ++m_lineCount;
    } else {
      line.clear();
    }
    m_parse.setText(line, m_lineCount);
    m_token = m_parse.firstToken();
  }

  void advanceSignificant() {
    do {
      advance();
    } while (!m_token.text.isEmpty() && m_token.kind == ParseToken::space);
  }

  bool is(const wchar* text) const { return m_token.text == text; }

  void expect(const wchar* text) const {
    if (!is(text)) fail();
  }

  void expectWord() const {
    if (m_token.kind != ParseToken::word) fail();
  }

  [[noreturn]] static void fail() { throw -1; }

  void readDocument(Xml& document, XmlAttributes& declaration) {
    advanceSignificant();
    expect(u"<");
    advanceSignificant();
    expect(u"?");
    advanceSignificant();
    expect(u"xml");
    readAttributes(declaration);
    expect(u"?");
    advanceSignificant();
    expect(u">");
    // load passes the document's own declaration, so encoding() sees the attributes just read. The
    // switch can only affect lines read from here on; the current one is already in the tokenizer.
    if (document.encoding() == u"utf8") m_stream.setEncoding(BaseStream::c_utf8);

    advanceSignificant();
    for (;;) {
      expect(u"<");
      advanceSignificant();
      if (is(u"!")) {
        readComment();
        continue;
      }
      expectWord();
      readRoot(document);
      return;
    }
  }

 private:
  void readRoot(Xml& document) {
    XmlElementHolder root;
    root.create();
    root->setName(m_token.text);
    // Set before the content is read: after an error further on, the document keeps a partial
    // tree.
    document.setRoot(root);
    readAttributes(root->attributes());
    if (is(u">")) {
      readContent(*root, 1);
    } else if (is(u"/")) {
      advanceSignificant();
      expect(u">");
    } else {
      fail();
    }
  }

  // Current token: the word after "<?xml" or after an element name's start.
  void readAttributes(XmlAttributes& attributes) {
    for (;;) {
      advanceSignificant();
      if (m_token.text.isEmpty()) fail();
      // The first token that is not a word ends the list; the caller decides whether "?", ">" or
      // "/" is right there.
      if (m_token.kind != ParseToken::word) return;
      const String name = m_token.text;
      advanceSignificant();
      expect(u"=");
      advanceSignificant();
      const bool quoted =
          m_token.kind == ParseToken::singleQuoted || m_token.kind == ParseToken::doubleQuoted;
      if (!quoted || !m_token.closed) fail();
      // A closed string has at least its two quotes, so the length cannot fall below zero. The
      // value "a&lt;b" with its quotes is 8 characters, of which the inner 6 decode to a<b. A
      // repeated name keeps the last value.
      attributes[name] = decodeEntities(m_token.text.mid(1, m_token.text.length() - 2));
    }
  }

  // Current token: the ">" of the element's start tag; depth: the element's level.
  void readContent(XmlElement& element, int depth) {
    advanceSignificant();
    for (;;) {
      if (!is(u"<")) {
        readText(element);
        continue;
      }
      advanceSignificant();
      if (is(u"!")) {
        readComment();
      } else if (is(u"/")) {
        advanceSignificant();
        expectWord();
        const String endName = m_token.text;
        advanceSignificant();
        expect(u">");
        // Moves past the end tag before the names are compared, so the caller's loop goes on with
        // the token that follows.
        advanceSignificant();
        // An end tag of another element is ignored.
        if (endName == element.name()) return;
      } else if (m_token.kind == ParseToken::word) {
        // Each level takes a stack frame: a bound keeps hostile input from overflowing it.
        if (depth >= Xml::c_maxDepth) fail();
        readChild(element, depth + 1);
      } else {
        fail();
      }
    }
  }

  void readChild(XmlElement& parent, int depth) {
    XmlElementHolder child;
    child.create();
    child->setName(m_token.text);
    readAttributes(child->attributes());
    if (is(u">")) {
      readContent(*child, depth);
    } else if (is(u"/")) {
      advanceSignificant();
      expect(u">");
      // Leaves the same state as readContent does after an end tag: the token behind the element
      // is current.
      advanceSignificant();
    } else {
      fail();
    }
    // Attached only once it is complete, so a child that fails to read never becomes part of the
    // tree.
    parent.addChild(child);
  }

  void readText(XmlElement& element) {
    // A run that fails to end leaves the element without a text.
    element.setText(String());
    std::u16string text;
    while (!is(u"<")) {
      if (m_token.text.isEmpty()) fail();
      text.append(m_token.text.data(), m_token.text.length());
      // The plain advance keeps the spaces and line ends inside the text; those before its first
      // token were already skipped.
      advance();
    }
    // Decoded as a whole because a reference such as "&lt;" arrives as three tokens. A later run
    // of text in the same element replaces this one.
    element.setText(decodeEntities(String(text.data(), static_cast<uintc>(text.size()))));
  }

  // Current token: the "!" after "<".
  void readComment() {
    advanceSignificant();
    expect(u"-");
    advanceSignificant();
    expect(u"-");
    for (;;) {
      advanceSignificant();
      if (m_token.text.isEmpty()) fail();
      if (!is(u"-")) continue;
      advanceSignificant();
      if (!is(u"-")) continue;
      advanceSignificant();
      if (is(u">")) break;
    }
    advanceSignificant();
  }

  BaseStream& m_stream;
  int m_lineCount = 0;
  XmlStringParse m_parse;
  ParseToken m_token;
};

}  // namespace

bool Xml::load(BaseStream& stream) {
  // Declared outside the try so that the handler can still ask for the token at which reading
  // stopped.
  XmlReader reader(stream);
  try {
    reader.readDocument(*this, mutableDeclaration());
    return true;
  } catch (...) {
    const ParseToken& token = reader.current();
    setLastError(StringC::format(u"line[%d],pos[%d]:int16[%s],%s\n", token.line, token.pos, token.text.data(),
                                 u"format err"));
    return false;
  }
}

}  // namespace kpl
