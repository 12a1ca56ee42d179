#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>

#include "codepage.h"

namespace kpl {
namespace os {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char kUtf16[] = "UTF-16LE";
#else
const char kUtf16[] = "UTF-16BE";
#endif

// Runs one whole conversion; out grows until everything fits. False when the
// charset is unknown or the input holds a sequence it cannot convert.
bool convert(const char* to, const char* from, const char* in, std::size_t inBytes, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(inBytes * 2 + 16, '\0');
  char* source = const_cast<char*>(in);  // iconv's interface is not const-correct
  std::size_t sourceLeft = inBytes;
  std::size_t used = 0;
  bool ok = true;
  while (ok) {
    char* target = &out[used];
    std::size_t targetLeft = out.size() - used;
    const std::size_t rc = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
    used = out.size() - targetLeft;
    if (rc != static_cast<std::size_t>(-1)) {
      // Flush any shift state of stateful charsets.
      if (iconv(cd, c_null, c_null, &target, &targetLeft) == static_cast<std::size_t>(-1)) ok = false;
      used = out.size() - targetLeft;
      break;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      ok = false;  // EILSEQ or EINVAL: not text of the source charset
    }
  }
  iconv_close(cd);
  out.resize(ok ? used : 0);
  return ok;
}

}  // namespace

// UTF-16 in the machine's own byte order, so units and bytes convert by memcpy.
bool codePageToWide(const char* text, std::size_t length, std::u16string& wide) {
  std::string bytes;
  if (!convert(kUtf16, nl_langinfo(CODESET), text, length, bytes)) return false;
  wide.resize(bytes.size() / sizeof(wchar));
  std::memcpy(&wide[0], bytes.data(), wide.size() * sizeof(wchar));
  return true;
}

bool wideToCodePage(const wchar* text, std::size_t length, std::string& narrow) {
  std::string bytes(length * sizeof(wchar), '\0');
  std::memcpy(&bytes[0], text, bytes.size());
  return convert(nl_langinfo(CODESET), kUtf16, bytes.data(), bytes.size(), narrow);
}

}  // namespace os
}  // namespace kpl
