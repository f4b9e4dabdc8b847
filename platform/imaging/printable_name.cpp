/*
 * Copies a name byte by byte, replacing control characters and Unicode line breaks with visible
 * escapes. Multi-byte characters are recognised by their UTF-8 bytes, without decoding the rest of
 * the text.
 */
#include "platform/imaging/printable_name.h"

#include <cstdint>
#include <cstdio>

namespace drawlume {

namespace {

void appendEscape(std::string& out, const char* format, unsigned value) {
  char escape[16];  // room for any unsigned value, as the compiler checks
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string printableName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = static_cast<std::uint8_t>(name[i]);
    // Past the end this yields 0, which matches no continuation byte, so a sequence cut short is
    // copied unchanged.
    const auto next = [&](std::size_t ahead) {
      return i + ahead < name.size() ? static_cast<std::uint8_t>(name[i + ahead]) : 0u;
    };
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      appendEscape(out, "\\x%02X", byte);
    } else if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {  // U+0080 to U+009F
      // After 0xC2 the second byte equals the code point: C2 85 is U+0085.
      appendEscape(out, "\\u%04X", next(1));
      i += 1;
    } else if (byte == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
      // For E2 80 A8, 0xA8 - 0x80 is 0x28, giving 0x2028.
      appendEscape(out, "\\u%04X", 0x2000u | (next(2) - 0x80u));  // U+2028, U+2029
      i += 2;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace drawlume
