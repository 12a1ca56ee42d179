/*
 * Keeps settings in an XML document, where a section is an element and a key is an element inside
 * it that holds the value as text. load or create sets up the document, getValue and setValue then
 * work on it in memory, and saveAs writes it out. The integer forms are thin layers over the text
 * forms. setValue needs a root element, so a load or create has to succeed first.
 */
#include "kpl/profilefile_kpl.h"

#include "filesystem_path.h"
#include "kpl/assert_kpl.h"
#include "kpl/file_kpl.h"
#include "kpl/log_kpl.h"
#include "kpl/memorystream_kpl.h"
#include "os/file_os.h"

namespace kpl {

struct ProfileFile::Property {
  Xml document;
};

ProfileFile::ProfileFile() : m_property(new Property) {}

ProfileFile::~ProfileFile() = default;

Xml& ProfileFile::document() { return m_property->document; }

bool ProfileFile::load(const String& path) {
  File file;
  if (!file.open(path, BaseStream::c_read, BaseStream::c_utf8)) return false;
  // Set before parsing starts, so that the size of the file cannot decide how much is read.
  file.limitReading(c_maxFileSize);
  return m_property->document.load(file);
}

bool ProfileFile::create(const String& rootName) {
  m_property->document.clear();
  return m_property->document.create(rootName);
}

bool ProfileFile::saveAs(const String& path) {
  if (path.isEmpty()) {
    writeLog("[%s]: ", "kpl::ProfileFile::saveAs");
    return false;
  }
  // The whole text is made first, so the file is replaced in one step and a
  // failed save leaves the old file as it was.
  MemoryStream text(std::string(), BaseStream::c_utf8);
  if (!m_property->document.save(text, true)) return false;
  return os::replaceFile(fileSystemPath(path), text.written().data(), text.written().size());
}

void ProfileFile::removeLeftoversOfDeadSaves(const String& folder) {
  if (folder.isEmpty()) return;
  os::removeLeftoversOfDeadSaves(fileSystemPath(folder));
}

String ProfileFile::getValue(const String& section, const String& key, const String& defaultValue) {
  XmlElement* sectionElement = m_property->document.findElement(section);
  if (sectionElement == c_null) return defaultValue;
  XmlElement* keyElement = sectionElement->findPath(key);
  // A key that is present yields its own text even when that is empty; defaultValue stands in only
  // for a missing section or key.
  return keyElement != c_null ? keyElement->text() : defaultValue;
}

bool ProfileFile::setValue(const String& section, const String& key, const String& value) {
  if (key.isEmpty()) {
    writeLog("[%s]: ", "kpl::ProfileFile::setValue");
    return false;
  }
  Xml& document = m_property->document;
  XmlElement* pRoot = document.root();
  // An empty section name addresses the root element itself.
  XmlElement* sectionElement = section.isEmpty() ? pRoot : document.findElement(section);
  if (sectionElement == c_null) {
    if (!KPL_ASSERT(pRoot)) return false;
    sectionElement = pRoot->makePath(section);
    if (sectionElement == c_null) return false;
  }
  // Looking the key up first makes a repeated set overwrite the value instead of adding a second
  // element.
  XmlElement* keyElement = sectionElement->findPath(key);
  if (keyElement == c_null) {
    // A key that no element can be named after could never be read back.
    keyElement = sectionElement->addChild(key);
    if (keyElement == c_null) return false;
  }
  keyElement->setText(value);
  return true;
}

std::int32_t ProfileFile::getIntValue(const String& section, const String& key, std::int32_t defaultValue) {
  // With an empty default here, a missing key and an empty value both end in defaultValue.
  const String value = getValue(section, key, String());
  if (value.isEmpty()) return defaultValue;
  // Undoes the unsigned form that setIntValue writes: -5 is stored as "4294967291", and the cast
  // brings back -5.
  return static_cast<std::int32_t>(StringC::strToUInt(value));
}

bool ProfileFile::setIntValue(const String& section, const String& key, std::int32_t value) {
  return setValue(section, key, numToStr(static_cast<uintc>(value), 10));
}

}  // namespace kpl
