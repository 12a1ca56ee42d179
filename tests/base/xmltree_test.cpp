/*
 * Covers the element tree without reading any XML: the splitter Token, names, attributes, children
 * and the path language of findPath and makePath. A path is a list of child names separated by
 * ">", with an optional index counted from 1 among children of the same name. findPath returns
 * null for what is missing, while makePath creates it. The last tests cover how Xml holds its root
 * and its declaration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_test_support.h"
#include "kpl/xml_kpl.h"
#include "kpl/xmlelement_kpl.h"

namespace {

using kpl::String;
using kpl::Token;
using kpl::Xml;
using kpl::XmlElement;
using kpl::XmlElementHolder;
using kpl_test::DiagnosticCapture;
using kpl_test::utf8;

std::vector<std::string> childNames(const XmlElement& element) {
  std::vector<std::string> names;
  for (const XmlElementHolder& child : element.children()) names.push_back(utf8(child.pointer()->name()));
  return names;
}

TEST(Token, SplitsAtDelimiters) {
  struct Case {
    const char16_t* text;
    const char16_t* delimiter;
    std::vector<std::string> pieces;
  };
  // Empty pieces are skipped, because an empty result of next is the sign for the end. The
  // delimiter is matched from the left: in "a--b---c" the first two of the three dashes are used
  // up and "-c" remains.
  const Case cases[] = {
      {u"a>b", u">", {"a", "b"}},
      {u"a>>b>", u">", {"a", "b"}},
      {u">a>b>", u">", {"a", "b"}},
      {u">", u">", {}},
      {u"", u">", {}},
      {u"a--b---c", u"--", {"a", "b", "-c"}},
      {u"one", u">", {"one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.text));
    Token token(c.text, c.delimiter);
    std::vector<std::string> pieces;
    // The bound of 10 ends the loop even if next never returns an empty piece.
    for (String piece = token.next(); !piece.isEmpty() && pieces.size() < 10; piece = token.next()) {
      pieces.push_back(utf8(piece));
    }
    EXPECT_EQ(pieces, c.pieces);
    Token narrowToken(kpl_test::narrow(c.text), kpl_test::narrow(c.delimiter));
    for (const std::string& piece : c.pieces) EXPECT_EQ(utf8(narrowToken.next()), piece);
    EXPECT_TRUE(narrowToken.next().isEmpty());
  }
}

// With an empty delimiter the end is never reached, so a loop that waits for an empty piece would
// not stop.
TEST(Token, EmptyDelimiterGivesTheWholeTextEachTime) {
  Token token(u"abc", u"");
  EXPECT_EQ(utf8(token.next()), "abc");
  EXPECT_EQ(utf8(token.next()), "abc");
}

TEST(XmlElement, NameRules) {
  struct Case {
    const char16_t* name;
    bool element;
    bool attribute;
  };
  // Elements and attributes refuse different characters. An element name may not hold ">", "[" or
  // "]", which have a meaning in paths, nor a blank or ":", but "=" and "<" pass. An attribute
  // name refuses "=", "<", ">" and a blank, but takes brackets and ":". The empty name is valid
  // for both.
  const Case cases[] = {
      {u"", true, true},      {u"good", true, true},  {u"a b", false, false}, {u"x:y", false, true},
      {u"a[1]", false, true}, {u"a>b", false, false}, {u"a]", false, true},   {u"k=v", true, false},
      {u"<k", true, false},   {u"名前", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.name));
    XmlElement element;
    element.setName(u"old");
    EXPECT_EQ(element.setName(c.name), c.element);
    // A refused name leaves the old one in place.
    EXPECT_EQ(utf8(element.name()), c.element ? utf8(c.name) : "old");
    EXPECT_EQ(kpl::isValidAttributeName(c.name), c.attribute);
  }
}

TEST(XmlElement, AttributesAreOrderedByName) {
  XmlElement element;
  element.attributes()[u"b"] = u"2";
  element.attributes()[u"a"] = u"1";
  element.attributes()[u"b"] = u"3";
  std::vector<std::string> order;
  for (const auto& [name, value] : element.attributes()) order.push_back(utf8(name) + "=" + utf8(value));
  EXPECT_EQ(order, (std::vector<std::string>{"a=1", "b=3"}));
}

TEST(XmlElement, ChildrenKeepInsertionOrderAndRepeatedNames) {
  XmlElement element;
  element.addChild(u"b");
  element.addChild(u"a");
  element.addChild(u"b");
  EXPECT_EQ(element.childCount(), 3u);
  EXPECT_EQ(childNames(element), (std::vector<std::string>{"b", "a", "b"}));
}

TEST(XmlElement, AddChildByInvalidNameAddsNothing) {
  XmlElement element;
  EXPECT_EQ(element.addChild(u"a b"), nullptr);
  EXPECT_EQ(element.childCount(), 0u);
}

TEST(XmlElement, AddingABorrowedElementWarns) {
  DiagnosticCapture capture;
  XmlElement borrowed;
  borrowed.setName(u"kept");
  XmlElementHolder holder;
  // The holder gets the address of a local variable, which it must not delete.
  holder.reset(&borrowed);
  {
    // The parent ends with this block, before the borrowed element does. That order makes the
    // check after the block meaningful.
    XmlElement parent;
    XmlElementHolder owned;
    owned.create();
    EXPECT_TRUE(parent.addChild(owned));
    EXPECT_TRUE(capture.logs().empty());
    // The warning does not stop the call: the element is added all the same, and the parent then
    // has 2 children.
    EXPECT_TRUE(parent.addChild(holder));
    EXPECT_EQ(capture.logs(), std::vector<std::string>{"warning: [kpl::XmlElement::addChild]: "});
    EXPECT_EQ(parent.childCount(), 2u);
  }
  // The tree did not own it: it is still alive.
  EXPECT_EQ(utf8(borrowed.name()), "kept");
}

TEST(XmlElement, AnEmptyChildHolderIsReportedWhenReached) {
  DiagnosticCapture capture;
  XmlElement element;
  // Adding the empty holder passes without complaint. The failed assertion comes when a search
  // looks at that child, and it leaves findPath as a thrown int.
  element.addChild(XmlElementHolder());
  EXPECT_THROW(element.findPath(u"x"), int);
  EXPECT_EQ(DiagnosticCapture::asserts(), std::vector<std::string>{"pointer() != c_null"});
}

// root
//  ├ item "1"
//  ├ other
//  ├ item "2" ─ a ─ b "deep"
//  └ a ─ b "direct"
class Paths : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root.setName(u"root");
    m_root.addChild(u"item")->setText(u"1");
    m_root.addChild(u"other");
    XmlElement* second = m_root.addChild(u"item");
    second->setText(u"2");
    second->addChild(u"a")->addChild(u"b")->setText(u"deep");
    m_root.addChild(u"a")->addChild(u"b")->setText(u"direct");
  }

  std::string textAt(const char16_t* path) {
    XmlElement* found = m_root.findPath(path);
    // A missing element reads "<null>", which keeps it apart from an element with an empty text,
    // such as "other".
    return found == nullptr ? "<null>" : utf8(found->text());
  }

  XmlElement m_root;
};

TEST_F(Paths, FindPath) {
  struct Case {
    const char16_t* path;
    const char* text;
  };
  // The index counts children of the same name, so item[2] is the third child of the root. A
  // missing, zero, unreadable or unclosed index means the first one, "02" is 2, and text behind
  // the "]" is ignored. Empty steps are skipped, as in "a>>b", and names are case-sensitive.
  const Case cases[] = {
      {u"item", "1"},       {u"item[0]", "1"},        {u"item[1]", "1"},      {u"item[x]", "1"},
      {u"item[2", "1"},     {u"item[]", "1"},         {u"item[2]", "2"},      {u"item[2]tail", "2"},
      {u"item[02]", "2"},   {u"item[3]", "<null>"},   {u"a>b", "direct"},     {u"a>>b", "direct"},
      {u">a>b>", "direct"}, {u"item[2]>a>b", "deep"}, {u"missing", "<null>"}, {u">", "<null>"},
      {u"a>c", "<null>"},   {u"Item", "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(utf8(c.path));
    EXPECT_EQ(textAt(c.path), c.text);
  }
  EXPECT_EQ(m_root.findPath(u""), &m_root);
}

TEST_F(Paths, MakePathFindsWhatExists) {
  const uintc before = m_root.childCount();
  EXPECT_EQ(m_root.makePath(u"item[2]>a>b"), m_root.findPath(u"item[2]>a>b"));
  // A path without any step gives the element itself here, whereas findPath returns null for ">"
  // and the element just for the empty path.
  EXPECT_EQ(m_root.makePath(u">"), &m_root);
  EXPECT_EQ(m_root.childCount(), before);
}

TEST(XmlElement, MakePathCreatesMissingElements) {
  XmlElement element;
  // Reaching index 3 in an empty element takes three children, and the last is returned. The same
  // call later finds it and adds nothing.
  XmlElement* third = element.makePath(u"a[3]");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(childNames(element), (std::vector<std::string>{"a", "a", "a"}));
  EXPECT_EQ(third, element.children()[2].pointer());
  EXPECT_EQ(element.makePath(u"a[3]"), third);
  EXPECT_EQ(element.childCount(), 3u);

  XmlElement* port = element.makePath(u"net>proxy>port");
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(element.findPath(u"net>proxy>port"), port);
}

TEST(XmlElement, MakePathAppendsOnlyTheMissingSameNamedChildren) {
  XmlElement element;
  element.addChild(u"a")->setText(u"first");
  element.addChild(u"x");
  // The one existing "a" counts towards the index, so two more are appended at the end, behind
  // "x". The third "a" is therefore children()[3].
  XmlElement* third = element.makePath(u"a[3]");
  EXPECT_EQ(childNames(element), (std::vector<std::string>{"a", "x", "a", "a"}));
  EXPECT_EQ(third, element.children()[3].pointer());
  EXPECT_EQ(utf8(element.findPath(u"a")->text()), "first");
}

TEST(XmlElement, MakePathIndexesUpToTheLimit) {
  XmlElement element;
  // The limit itself is still allowed and creates that many children.
  const String highest = u"a[" + kpl::numToStr(XmlElement::c_maxPathIndex) + u"]";
  XmlElement* last = element.makePath(highest);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(element.childCount(), XmlElement::c_maxPathIndex);
  EXPECT_EQ(element.findPath(highest), last);
}

// An element that cannot take the name would never be found again; an absurd
// index would fill the memory.
TEST(XmlElement, MakePathRefusesInvalidNamesAndAbsurdIndexes) {
  // In "ok>x:y" and "ok>a[4000000000]" the first step is valid and the second is not. The child
  // count of 0 shows that a refused path leaves no "ok" behind.
  const char16_t* paths[] = {u"a b", u"ok>x:y", u"a]", u"a b[2]", u"a[10001]", u"ok>a[4000000000]"};
  for (const char16_t* path : paths) {
    SCOPED_TRACE(utf8(path));
    XmlElement element;
    EXPECT_EQ(element.makePath(path), nullptr);
    EXPECT_EQ(element.childCount(), 0u);
  }
}

TEST(Xml, CreateAndClear) {
  Xml document;
  EXPECT_EQ(document.root(), nullptr);
  EXPECT_EQ(document.findElement(u""), nullptr);
  document.setDeclaration(u"version", u"1.0");
  // A failed create still empties the document: the version set just before is gone.
  EXPECT_FALSE(document.create(u"bad name"));
  EXPECT_EQ(document.root(), nullptr);
  EXPECT_TRUE(document.declaration().empty());

  ASSERT_TRUE(document.create(u"profile"));
  ASSERT_NE(document.root(), nullptr);
  EXPECT_EQ(utf8(document.root()->name()), "profile");
  EXPECT_EQ(document.findElement(u""), document.root());
  document.root()->addChild(u"k");
  EXPECT_EQ(document.findElement(u"k"), document.root()->children()[0].pointer());

  document.clear();
  EXPECT_EQ(document.root(), nullptr);
  EXPECT_TRUE(document.lastError().isEmpty());
}

TEST(Xml, SetRootSharesTheElement) {
  Xml document;
  XmlElementHolder root;
  root.create();
  root->setName(u"r");
  document.setRoot(root);
  EXPECT_EQ(document.root(), root.pointer());
  // One use is the local holder and one the document. clear gives up the document's share, and the
  // element lives on through the local one.
  EXPECT_EQ(root.useCount(), 2);
  document.clear();
  EXPECT_EQ(root.useCount(), 1);
}

TEST(Xml, Declaration) {
  Xml document;
  // Reading an entry that is not there adds it with an empty value. That is why the size at the
  // end is 2, for standalone and encoding; the refused name "a=b" is not stored.
  EXPECT_TRUE(document.getDeclaration(u"standalone").isEmpty());
  ASSERT_EQ(document.declaration().count(u"standalone"), 1u);
  EXPECT_TRUE(document.declaration().at(u"standalone").isEmpty());
  EXPECT_TRUE(document.setDeclaration(u"encoding", u"utf8"));
  EXPECT_EQ(utf8(document.encoding()), "utf8");
  EXPECT_FALSE(document.setDeclaration(u"a=b", u"x"));
  EXPECT_EQ(document.declaration().size(), 2u);
}

}  // namespace
