/*
 * Turns arbitrary bytes into a JSON string literal, one UTF-8 sequence at a time: utf8Length
 * validates and measures the next sequence, and jsonString then copies, escapes or replaces it.
 */
#include "cli/json.h"

#include <cstdio>

namespace drawlume::cli {

namespace {

// Length of the valid UTF-8 sequence at the start of `text`; 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // `text` must not be empty; the loop in jsonString sees to that.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // These bounds apply to the second byte only. Some leads narrow them to shut out overlong forms
  // (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  while (!text.empty()) {
    const char c = text.front();
    const std::size_t length = utf8Length(text);
    if (length == 0) {
      json += "\uFFFD";
      // Skips one byte, not a whole broken sequence, so a valid character right after it is kept;
      // a cut-off E2 82 gives two U+FFFD.
      text.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      json.push_back('\\');
      json.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else {
      json.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  json.push_back('"');
  return json;
}

}  // namespace drawlume::cli
