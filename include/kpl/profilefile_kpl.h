#pragma once
// kpl::ProfileFile: a settings store kept as one XML document. A value is the
// text of the element at key (an element path) below the element at section
// (an element path below the root; empty: the root itself).
//
// On disk a profile is UTF-8 without byte-order mark with CR LF line ends, one
// element per line, indented by one space per level. saveAs replaces the file
// whole or not at all.

#include <cstdint>
#include <memory>

#include "kpl/object_kpl.h"
#include "kpl/string_kpl.h"
#include "kpl/xml_kpl.h"

namespace kpl {

class ProfileFile : public Object {
 public:
  ProfileFile();
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;
  ~ProfileFile() override;

  // The largest file load takes: real profiles hold a few hundred bytes, and a
  // bigger file is damaged or not a profile at all.
  static constexpr std::uint64_t c_maxFileSize = 1024 * 1024;

  // Reads the file into the document (not cleared first). false when it
  // cannot be opened or is no regular file (document unchanged), or is not
  // accepted: larger than c_maxFileSize, or not a profile (see
  // document().lastError()).
  bool load(const String& path);
  // An empty document whose root has that name; false for an invalid name.
  bool create(const String& rootName);
  // Writes the document to path. false, with the old file left exactly as it
  // was, when any step fails; errno then says why.
  bool saveAs(const String& path);
  // Removes from folder what saves of processes that died midway left (a
  // later save of the same file removes them too). Files of saves still
  // running stay; nothing but those leftovers is touched.
  static void removeLeftoversOfDeadSaves(const String& folder);

  String getValue(const String& section, const String& key, const String& defaultValue);
  // false for an empty key or one that is not a valid element name, and
  // without a root element.
  bool setValue(const String& section, const String& key, const String& value);
  // The leading decimal digits of the value (wrapping 32-bit), or the default
  // when the value is missing or empty.
  std::int32_t getIntValue(const String& section, const String& key, std::int32_t defaultValue);
  // Stored as unsigned decimal text.
  bool setIntValue(const String& section, const String& key, std::int32_t value);

  Xml& document();

 private:
  struct Property;

  std::unique_ptr<Property> m_property;
};

}  // namespace kpl
