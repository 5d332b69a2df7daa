/*
 * Checks the conversions that carry text between Shift_JIS, a client encoding and the server's
 * encoding. The first two tests walk tables of exact byte strings, with a null encoding standing
 * for no server yet; the last feeds in libpq messages, where unreadable text must turn into
 * question marks instead of failing.
 */
#include "platform/wire_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WireText, NamesTravelInTheServersEncoding) {
  const std::string kaihatsu_sjis = "\x8a\x4a\x94\xad";          // 開発
  const std::string kaihatsu_utf8 = "\xe9\x96\x8b\xe7\x99\xba";  // 開発
  // 0x5C is also the ASCII backslash, so a conversion that scanned single bytes would cut this
  // character in half.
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
  for (const Case& c : cases) {
    const char* name = c.encoding != nullptr ? c.encoding : "(none)";
    // Each row runs in both directions, so a new row needs text that survives the round trip; a
    // character that turns into a mark cannot go here.
    EXPECT_EQ(wire_text_from_sjis(c.sjis, c.encoding), c.wire) << name;
    EXPECT_EQ(sjis_from_wire_text(c.wire, c.encoding), c.sjis) << name;
  }
}

TEST(WireText, NamesReadInTheClientEncodingInForce) {
  const std::string hanbai_sjis = "\x94\xcc\x94\x84";          // 販売
  const std::string hanbai_utf8 = "\xe8\xb2\xa9\xe5\xa3\xb2";  // 販売
  struct Case {
    const char* client;
    const char* server;
    std::string given;
    std::string wire;
  } cases[] = {
      {"UTF8", "UTF8", hanbai_utf8, hanbai_utf8},  // as a default pg_dumpall writes it
      {"SJIS", "UTF8", hanbai_sjis, hanbai_utf8},
      {"UTF8", "EUC_JP", hanbai_utf8, "\xc8\xce\xc7\xe4"},
      {"UTF8", nullptr, hanbai_utf8, hanbai_utf8},  // no server yet: UTF-8
      {"SJIS", "SQL_ASCII", hanbai_sjis, hanbai_sjis},
      {"UTF8", "UTF8", "MixedCase", "MixedCase"},
  };
  for (const Case& c : cases) {
    // Checked one way only: c.given is in the client encoding and the result in the server's.
    EXPECT_EQ(wire_text_from_client(c.given, c.client, c.server), c.wire)
        << c.client << " to " << (c.server != nullptr ? c.server : "(none)");
  }
}

TEST(WireText, LibpqMessagesComeBackAsShiftJisOrMarks) {
  // 存在しないdb, as a refused connection's message holds it, in UTF-8.
  const std::string name_utf8 =
      "\xe5\xad\x98\xe5\x9c\xa8\xe3\x81\x97\xe3\x81\xaa\xe3\x81\x84\x64\x62";
  // The final "db" is spelled \x64\x62 because d and b are hex digits and would extend the escape
  // before them.
  const std::string name_sjis = "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2\x64\x62";
  EXPECT_EQ(sjis_from_libpq_message("database \"" + name_utf8 + "\"", nullptr),
            "database \"" + name_sjis + "\"");
  EXPECT_EQ(sjis_from_libpq_message(name_utf8, "UTF8"), name_sjis);
  // Text already in Shift_JIS must come back byte for byte.
  EXPECT_EQ(sjis_from_libpq_message(name_sjis, "SJIS"), name_sjis);
  // A character Shift_JIS lacks (the snowman), and a byte UTF-8 cannot read.
  EXPECT_EQ(sjis_from_libpq_message("a\xe2\x98\x83"
                                    "b\xff",
                                    "UTF8"),
            "a?b?");
}

}  // namespace
