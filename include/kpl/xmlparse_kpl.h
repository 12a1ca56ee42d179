#pragma once
// The tokenizer of the XML reader. kpl::ParseString cuts one line of text into
// tokens: words, runs of white space, quoted texts and one-character symbols;
// what a word is, is decided by a virtual test, which kpl::XmlStringParse
// narrows to XML names.

#include <memory>
#include <string_view>

#include "kpl/object_kpl.h"
#include "kpl/string_kpl.h"

namespace kpl {

struct ParseToken {
  enum Kind { none = 0, word = 1, space = 2, singleQuoted = 3, doubleQuoted = 4, symbol = 5 };

  String text;         // quotes included for quoted kinds; empty when the text is used up
  int kind = none;     // none only for the empty token
  int line = 0;        // counted from 1
  int pos = 0;         // first character in its line, counted from 1, in UTF-16 units
  bool closed = true;  // a quoted token found its closing quote
};

class ParseString : public Object {
 public:
  ParseString();
  ParseString(const String& text, int line);
  ParseString(const ParseString&) = delete;
  ParseString& operator=(const ParseString&) = delete;
  ~ParseString() override;

  // May ch start (textSoFar empty) or continue a word: an ASCII letter or digit.
  virtual bool isWordChar(wchar ch, std::u16string_view textSoFar) const;
  // Tab, line feed, carriage return or space.
  virtual bool isSpaceChar(wchar ch, std::u16string_view textSoFar) const;
  // May ch continue a symbol: never, so symbols are one character long.
  virtual bool isSymbolChar(wchar ch, std::u16string_view textSoFar) const;

  // A new text and its line number; the next token is its first.
  void setText(const String& text, int line);
  ParseToken firstToken();
  ParseToken nextToken();

 private:
  struct Property;

  std::unique_ptr<Property> m_property;
};

// Words are XML names: an ASCII letter or '_' first, then also digits, '-' and '.'.
class XmlStringParse : public ParseString {
 public:
  using ParseString::ParseString;

  bool isWordChar(wchar ch, std::u16string_view textSoFar) const override;
};

}  // namespace kpl
