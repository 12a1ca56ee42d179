/*
 * Implements a reference-counted string that copies its buffer only when a shared one is about to
 * change. A handle holds a single pointer to the elements, with the header lying directly before
 * them, so copying a string just raises a count. Edits inside the text go through splice, which
 * works in place on a private buffer and builds a new one when it is shared; makePrivate does the
 * same job for clearing, filling and adding one character. Elements are one or two bytes wide, and
 * the helpers read and write them by value so that both kinds mix in comparing, searching and
 * editing. The last handle to let go frees the block.
 */
#include "kpl/string_kpl.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "kpl/assert_kpl.h"

namespace kpl {

// The layout every handle relies on: five uint32 fields, then the elements.
// Copies of a string share its buffer across threads, so the count of them
// is atomic; the other fields change only while the buffer is private.
struct StringHeader {
  // Bytes per element: 1 for narrow text, 2 for wide.
  uintc elemSize;
  // Counted in elements, without the terminator that follows them.
  uintc length;
  // Elements that fit without reallocating; the terminator has a further slot of its own.
  uintc capacity;
  // Handles sharing this buffer; it may be written to only while this is 1.
  std::atomic<uintc> refer;
  uintc flags;
};
static_assert(sizeof(std::atomic<uintc>) == sizeof(uintc) && std::atomic<uintc>::is_always_lock_free,
              "the share count is a plain 32-bit field in the buffer");
static_assert(sizeof(StringHeader) == 20, "the buffer header is five packed 32-bit fields");

namespace {

// Distance from the start of the block to the elements. m_data points past the header, and
// header() steps back by this amount.
constexpr std::size_t kHeaderSize = 20;

// Maps any requested size to one of the two supported: 0 and 1 mean narrow, the rest wide.
uintc normalSize(uintc elemSize) { return elemSize > 1 ? 2 : 1; }

// Length n rounded down to a multiple of 8, plus 8: always room for n and more.
uintc capacityFor(uintc n) { return (n & ~uintc{7}) + 8; }

std::size_t blockBytes(uintc elemSize, uintc capacity) {
  // Widened before multiplying, so the size is not computed in 32 bits. Capacity 8 with two-byte
  // elements takes 20 + 9 * 2 = 38 bytes.
  return kHeaderSize + (static_cast<std::size_t>(capacity) + 1) * elemSize;
}

unsigned char* checked(void* block) {
  if (block == c_null) throw std::bad_alloc();
  return static_cast<unsigned char*>(block);
}

wchar elementAt(const void* base, uintc elemSize, uintc i) {
  // Narrow elements are read as unsigned, so byte E9 compares as 0x00E9 and not as a negative
  // value.
  return elemSize == 1 ? static_cast<const unsigned char*>(base)[i] : static_cast<const wchar*>(base)[i];
}

void setElement(void* base, uintc elemSize, uintc i, wchar value) {
  if (elemSize == 1) {
    // Only the low byte survives in a narrow string: 0x20AC is stored as AC.
    static_cast<unsigned char*>(base)[i] = static_cast<unsigned char>(value);
  } else {
    static_cast<wchar*>(base)[i] = value;
  }
}

uintc measure(const void* text, uintc elemSize) {
  if (text == c_null) return 0;
  uintc n = 0;
  while (elementAt(text, elemSize, n) != 0) ++n;
  return n;
}

// Copies n elements between buffers of possibly different element sizes (by value).
void copyElements(void* dst, uintc dstSize, const void* src, uintc srcSize, uintc n) {
  if (n == 0) return;
  if (dstSize == srcSize) {
    // memmove, because splice shifts a tail within one buffer and the two ranges may overlap.
    std::memmove(dst, src, static_cast<std::size_t>(n) * dstSize);
    return;
  }
  for (uintc i = 0; i < n; ++i) setElement(dst, dstSize, i, elementAt(src, srcSize, i));
}

void* elementPtr(void* base, uintc elemSize, uintc i) {
  return static_cast<unsigned char*>(base) + static_cast<std::size_t>(i) * elemSize;
}

StringHeader* headerOfBlock(unsigned char* block) { return reinterpret_cast<StringHeader*>(block); }

// A fresh private buffer of length n (refer 1, terminated) and its data pointer.
void* allocateBuffer(uintc elemSize, uintc n) {
  const uintc capacity = capacityFor(n);
  unsigned char* block = checked(std::malloc(blockBytes(elemSize, capacity)));
  // The header holds an atomic, so it is constructed in the raw block rather than filled in by
  // assignment.
  new (block) StringHeader{elemSize, n, capacity, {1}, 0};
  void* data = block + kHeaderSize;
  setElement(data, elemSize, n, 0);
  return data;
}

// Acquire pairs with the decrement in release(): a thread that reads 1 also sees that the former
// sharers are done with the buffer, and may write to it.
uintc loadRefer(const StringHeader* h) { return h->refer.load(std::memory_order_acquire); }

// The shared search loop of find/rfind: do count units of text match at pos?
bool matchesAt(const void* base, uintc elemSize, uintc pos, const wchar* text, uintc count) {
  for (uintc k = 0; k < count; ++k) {
    if (elementAt(base, elemSize, pos + k) != text[k]) return false;
  }
  return true;
}

// Orders by unit value, without regard to language. When one text is a prefix of the other, the
// shorter comes first: "ab" is less than "abc".
int compareElements(const void* a, uintc aSize, uintc aLen, const void* b, uintc bSize, uintc bLen) {
  const uintc n = std::min(aLen, bLen);
  for (uintc i = 0; i < n; ++i) {
    const wchar x = elementAt(a, aSize, i);
    const wchar y = elementAt(b, bSize, i);
    if (x != y) return x < y ? -1 : 1;
  }
  if (aLen == bLen) return 0;
  return aLen > bLen ? 1 : -1;
}

// The formatted text replaces the content; it is shared when the kinds agree. The old
// buffer goes only now, after formatting, so arguments could point into it.
void takeFormatted(String& s, const String& text) {
  if (text.elementSize() == s.elementSize()) {
    s = text;
  } else if (text.isWide()) {
    s.assign(text.data(), text.length());
  } else {
    s.assign(text.narrowData(), text.length());
  }
}

}  // namespace

// Even an empty string owns a terminated buffer, so header() and the element pointer are valid
// without null checks.
String::String() : m_data(allocateBuffer(2, 0)) {}

String::String(const wchar* text, uintc length) : String(text, 2, length) {}

String::String(const char* text, uintc length) : String(text, 1, length) {}

String::String(const void* text, uintc elemSize, uintc length) {
  elemSize = normalSize(elemSize);
  // Must come before the npos test, so that a null text becomes an empty string whatever length
  // was given.
  if (text == c_null) length = 0;
  if (length == npos) length = measure(text, elemSize);
  m_data = allocateBuffer(elemSize, length);
  copyElements(m_data, elemSize, text, elemSize, length);
}

String::String(uintc count, wchar ch, uintc elemSize) : m_data(allocateBuffer(normalSize(elemSize), count)) {
  // The buffer is already private and large enough, so fill only writes the elements.
  fill(ch, count);
}

String::String(const String& other) : m_data(c_null) { adopt(other); }

String& String::operator=(const String& other) {
  // Handles on the same buffer, self-assignment included, have nothing to exchange.
  if (other.m_data == m_data) return *this;
  String shared(other);
  swap(shared);  // the old buffer loses its count when shared goes
  return *this;
}

String& String::operator=(const wchar* text) {
  // Keeps this string's element size, unlike assignment from a String, which takes over the
  // other's buffer and with it the width.
  assign(text);
  return *this;
}

String::~String() { release(); }

void String::swap(String& other) noexcept { std::swap(m_data, other.m_data); }

StringHeader* String::header() const {
  return headerOfBlock(static_cast<unsigned char*>(m_data) - kHeaderSize);
}

// Shares other's buffer; at the count limit a private copy stands in for the share.
void String::adopt(const String& other) {
  StringHeader* h = other.header();
  const uintc refer = loadRefer(h);
  // clang-format off
  if (KPL_ASSERT(refer <uintc(-1))) {
    // clang-format on
    h->refer.fetch_add(1, std::memory_order_relaxed);
    m_data = other.m_data;
    return;
  }
  m_data = allocateBuffer(h->elemSize, h->length);
  copyElements(m_data, h->elemSize, other.m_data, h->elemSize, h->length);
}

void String::release() {
  StringHeader* h = header();
  // fetch_sub returns the count before the decrement, so 1 means that this was the last handle.
  // Testing the count in a separate step would let two threads both free the block, or neither.
  if (h->refer.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::free(static_cast<unsigned char*>(m_data) - kHeaderSize);
  }
}

// Leaves this handle as sole owner of a terminated buffer of length n. Elements beyond the old
// length are not set, so the caller has to write them. keep matters only for a shared buffer; a
// private one retains its content either way.
void String::makePrivate(uintc n, bool keep) {
  StringHeader* h = header();
  if (loadRefer(h) == 1) {
    // Moving the bytes of the header is safe here: no other handle can touch the count.
    if (h->capacity < n) {
      const uintc capacity = capacityFor(n);
      // If this throws, the old block is untouched and m_data still points to it, so the string
      // remains as it was.
      unsigned char* block = checked(std::realloc(h, blockBytes(h->elemSize, capacity)));
      h = headerOfBlock(block);
      h->capacity = capacity;
      m_data = block + kHeaderSize;
    }
    h->length = n;
    setElement(m_data, h->elemSize, n, 0);
    return;
  }
  void* fresh = allocateBuffer(h->elemSize, n);
  // Copied before release(), since the other handles may let go meanwhile and the old buffer then
  // be freed.
  if (keep) copyElements(fresh, h->elemSize, m_data, h->elemSize, std::min(n, h->length));
  release();
  m_data = fresh;
}

bool String::pointsInside(const void* p) const {
  const StringHeader* h = header();
  const auto* begin = static_cast<const unsigned char*>(m_data);
  // The range covers the whole capacity and the terminator slot, not just the current length.
  const auto* end = begin + blockBytes(h->elemSize, h->capacity) - kHeaderSize;
  const auto* q = static_cast<const unsigned char*>(p);
  // std::less gives a total order even for pointers into unrelated blocks, where the built-in
  // operators promise none.
  return std::less_equal<const unsigned char*>()(begin, q) && std::less<const unsigned char*>()(q, end);
}

// Replaces count elements at pos with n elements of text, converting them to this string's width.
// Inserting is count 0 and erasing is n 0. The caller guarantees pos + count <= length();
// otherwise the unsigned tail below would wrap.
void String::splice(uintc pos, uintc count, const void* text, uintc textSize, uintc n) {
  if (text == c_null) n = 0;
  if (n != 0 && pointsInside(text)) {
    // Shifting the tail or reallocating would change or free the text while it is being read, so
    // it is copied first. The copy has its own buffer, so the recursion goes one level deep.
    const String copy(text, textSize, n);
    splice(pos, count, copy.rawData(), copy.elementSize(), n);
    return;
  }
  const StringHeader* h = header();
  const uintc es = h->elemSize;
  const uintc oldLength = h->length;
  const uintc tail = oldLength - pos - count;
  const uintc newLength = oldLength - count + n;
  if (loadRefer(h) != 1) {
    // The other handles still read the old buffer, so head, tail and new text are assembled in a
    // fresh one.
    void* fresh = allocateBuffer(es, newLength);
    copyElements(fresh, es, m_data, es, pos);
    copyElements(elementPtr(fresh, es, pos + n), es, elementPtr(m_data, es, pos + count), es, tail);
    copyElements(elementPtr(fresh, es, pos), es, text, textSize, n);
    release();
    m_data = fresh;
    return;
  }
  // When shrinking, the tail moves before makePrivate writes the new terminator. Replacing "bcd"
  // in "abcdef" with "X" gives length 4, and a terminator at index 4 would otherwise overwrite the
  // "e".
  if (n < count)
    copyElements(elementPtr(m_data, es, pos + n), es, elementPtr(m_data, es, pos + count), es, tail);
  makePrivate(newLength, true);
  // When growing, the order is reversed: the room must exist first. The addresses are worked out
  // anew from m_data because reallocating may have moved the block.
  if (n > count)
    copyElements(elementPtr(m_data, es, pos + n), es, elementPtr(m_data, es, pos + count), es, tail);
  copyElements(elementPtr(m_data, es, pos), es, text, textSize, n);
}

void String::assign(const wchar* text, uintc count) {
  splice(0, length(), text, 2, count == npos ? measure(text, 2) : count);
}

void String::assign(const char* text, uintc count) {
  splice(0, length(), text, 1, count == npos ? measure(text, 1) : count);
}

void String::assign(wchar ch) { assign(&ch, 1); }

uintc String::length() const { return header()->length; }

bool String::isEmpty() const { return length() == 0; }

uintc String::elementSize() const { return header()->elemSize; }

// mid builds its result in a wide string, so a narrow one is widened element by element; bytes are
// not decoded.
String String::toWide() const { return isWide() ? *this : mid(0); }

wchar String::operator[](uintc pos) const {
  // A position equal to the length is allowed and reads the terminator, 0.
  if (!KPL_ASSERT(pos <= length())) return 0;
  return elementAt(m_data, elementSize(), pos);
}

void String::append(const wchar* text, uintc count) {
  splice(length(), 0, text, 2, count == npos ? measure(text, 2) : count);
}

void String::append(const char* text, uintc count) {
  splice(length(), 0, text, 1, count == npos ? measure(text, 1) : count);
}

void String::append(const String& other) {
  const String keep(other);  // other may be this very string
  splice(length(), 0, keep.rawData(), keep.elementSize(), keep.length());
}

String& String::operator+=(wchar ch) {
  const uintc n = length();
  // Capacity grows in steps of eight, so in a private string repeated single appends reallocate
  // once per eight characters.
  makePrivate(n + 1, true);
  setElement(m_data, elementSize(), n, ch);
  return *this;
}

String& String::operator+=(const wchar* text) {
  append(text);
  return *this;
}

String& String::operator+=(const String& other) {
  append(other);
  return *this;
}

uintc String::find(const wchar* text, uintc start, uintc count) const {
  if (text == c_null) count = 0;
  if (count == npos) count = measure(text, 2);
  const uintc len = length();
  // An empty search text is found at start itself, up to and including the end of the string.
  if (count == 0) return start <= len ? start : npos;
  // Compared as a remainder so that nothing overflows; it also keeps len - count in the loop from
  // going below zero.
  if (start >= len || len - start < count) return npos;
  const uintc es = elementSize();
  for (uintc pos = start; pos <= len - count; ++pos) {
    if (elementAt(m_data, es, pos) == text[0] && matchesAt(m_data, es, pos, text, count)) return pos;
  }
  return npos;
}

uintc String::find(wchar ch, uintc start) const { return find(&ch, start, 1); }

uintc String::rfind(const wchar* text, uintc start, uintc count) const {
  if (text == c_null) count = 0;
  if (count == npos) count = measure(text, 2);
  const uintc len = length();
  if (count == 0) return std::min(start, len);
  if (count > len) return npos;
  const uintc es = elementSize();
  // Starts one past the last possible position and decrements in the test, so position 0 is tried
  // without the unsigned index wrapping. With length 5, count 1 and start npos, it tries 4 down to
  // 0.
  for (uintc pos = std::min(start, len - count) + 1; pos-- > 0;) {
    if (matchesAt(m_data, es, pos, text, count)) return pos;
  }
  return npos;
}

uintc String::rfind(wchar ch, uintc start) const { return rfind(&ch, start, 1); }

int String::compare(const wchar* text) const {
  return compareElements(m_data, elementSize(), length(), text, 2, measure(text, 2));
}

int String::compare(const String& other) const {
  return compareElements(m_data, elementSize(), length(), other.m_data, other.elementSize(), other.length());
}

String String::mid(uintc start, uintc count) const {
  const uintc len = length();
  if (start >= len) return String();
  if (count == npos || count > len - start) count = len - start;
  // The result starts out wide and splice keeps that width, so a part of a narrow string comes
  // back wide.
  String result;
  result.splice(0, 0, elementPtr(m_data, elementSize(), start), elementSize(), count);
  return result;
}

String String::right(uintc n) const {
  // Asking for the full length or more shares this buffer instead, with its width unchanged.
  if (n < length()) return mid(length() - n);
  return *this;
}

void String::replace(uintc pos, uintc count, const wchar* text) {
  const uintc len = length();
  // The end position is refused too, so appending has to go through append.
  if (pos >= len) {
    static_cast<void>(KPL_ASSERT(0));
    return;
  }
  // Clamped to what remains after pos, which meets splice's precondition even for npos.
  splice(pos, std::min(count, len - pos), text, 2, measure(text, 2));
}

void String::erase(uintc pos, uintc count) {
  const uintc len = length();
  if (pos >= len) {
    static_cast<void>(KPL_ASSERT(0));
    return;
  }
  splice(pos, std::min(count, len - pos), c_null, elementSize(), 0);
}

void String::replaceAll(const wchar* search, const wchar* replacement) {
  // Replacing rewrites this buffer, so search texts lying inside it are copied into strings of
  // their own first.
  if (pointsInside(search) || pointsInside(replacement)) {
    replaceAll(String(search), String(replacement));
    return;
  }
  const uintc searchLength = measure(search, 2);
  // An empty search text matches everywhere, so the loop would not end.
  if (searchLength == 0) return;
  const uintc replacementLength = measure(replacement, 2);
  uintc p = find(search, 0, searchLength);
  while (p != npos) {
    replace(p, searchLength, replacement);
    // Goes on behind the inserted text, so replacing "a" with "aa" does not find its own output
    // again.
    p = find(search, p + replacementLength, searchLength);
  }
}

void String::replaceAll(const String& search, const String& replacement) {
  // Own handles keep both texts alive (and unchanged) while this string is rewritten.
  const String s = search.toWide();
  const String r = replacement.toWide();
  const uintc searchLength = s.length();
  if (searchLength == 0) return;
  uintc p = find(s.data(), 0, searchLength);
  while (p != npos) {
    // r was widened above, so its element size is 2; its stored length lets zeros inside the
    // replacement be inserted too.
    splice(p, searchLength, r.rawData(), 2, r.length());
    p = find(s.data(), p + r.length(), searchLength);
  }
}

// A private buffer keeps its capacity for reuse; a shared one is left to the other handles.
void String::clear() { makePrivate(0, false); }

void String::fill(wchar ch, uintc count) {
  makePrivate(count, false);
  const uintc es = elementSize();
  for (uintc i = 0; i < count; ++i) setElement(m_data, es, i, ch);
}

void String::format(const wchar* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  // The text is complete before this string changes, and it takes this string's width if the two
  // differ.
  takeFormatted(*this, StringC::formatV(pattern, args));
  va_end(args);
}

void String::format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  takeFormatted(*this, StringC::formatV(pattern, args));
  va_end(args);
}

String operator+(const wchar* text, const String& s) {
  String result(text);
  result.append(s);
  return result;
}

String operator+(const String& s, const wchar* text) {
  String result(s);
  result.append(text);
  return result;
}

String operator+(const String& s, const char* text) {
  String result(s);
  result.append(text);
  return result;
}

String operator+(const String& a, const String& b) {
  String result(a);
  result.append(b);
  return result;
}

// Comparing the lengths first settles unequal ones without looking at the elements.
bool operator==(const String& a, const String& b) { return a.length() == b.length() && a.compare(b) == 0; }
// The plain text is measured up to its terminator, so a string with an embedded zero is never
// equal to it.
bool operator==(const String& a, const wchar* b) { return a.compare(b) == 0; }
bool operator==(const wchar* a, const String& b) { return b.compare(a) == 0; }
bool operator!=(const String& a, const String& b) { return !(a == b); }
bool operator!=(const String& a, const wchar* b) { return !(a == b); }
bool operator!=(const wchar* a, const String& b) { return !(a == b); }
bool operator<(const String& a, const String& b) { return a.compare(b) < 0; }

}  // namespace kpl
