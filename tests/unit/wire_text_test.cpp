/*
 * Checks conversion of names between Shift_JIS and the encoding used on the wire, with one table
 * of byte strings serving both directions.
 */
#include "platform/wire_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WireText, NamesTravelInTheServersEncoding) {
  const std::string kaihatsu_sjis = "\x8a\x4a\x94\xad";          // 開発
  const std::string kaihatsu_utf8 = "\xe9\x96\x8b\xe7\x99\xba";  // 開発
  // The trail byte equals an ASCII backslash, so the pair has to be converted as one character.
  const std::string so_sjis = "\x83\x5c";                        // ソ, trail byte 0x5C
  struct Case {
    const char* encoding;
    std::string sjis;
    std::string wire;
  } cases[] = {
      {"UTF8", kaihatsu_sjis, kaihatsu_utf8},
      {nullptr, kaihatsu_sjis, kaihatsu_utf8},  // no connection yet: UTF-8
      {"EUC_JP", kaihatsu_sjis, "\xb3\xab\xc8\xaf"},
      {"UTF8", so_sjis, "\xe3\x82\xbd"},
      {"SQL_ASCII", kaihatsu_sjis, kaihatsu_sjis},  // bytes as they are
      {"UTF8", "plain_name", "plain_name"},
  };
  // Each row must survive the round trip, so its two strings have to map exactly onto each other.
  for (const Case& c : cases) {
    const char* name = c.encoding != nullptr ? c.encoding : "(none)";
    EXPECT_EQ(wire_text_from_sjis(c.sjis, c.encoding), c.wire) << name;
    EXPECT_EQ(sjis_from_wire_text(c.wire, c.encoding), c.sjis) << name;
  }
}

}  // namespace
