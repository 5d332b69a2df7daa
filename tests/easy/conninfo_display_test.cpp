// The connection string and libpq's message as a failed connection shows them:
// no password in the clear, whatever form the text gives it.

#include "easy/conninfo_display.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

namespace {

constexpr const char* kUnreadable =
    "(not shown: libpq cannot read this connection string, so a password in it could not be told "
    "from the rest)";

TEST(ConninfoDisplay, MasksEveryPasswordOfTheText) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"host=/x password='se cret' port=1", "host=/x password=******** port=1"},
      {"password = secret", "password = ********"},
      {"PassWord=secret host=x", kUnreadable},  // libpq's keywords are lower case
      {"password='it\\'s secret' host=x", "password=******** host=x"},
      {"password=a\\ b host=x", "password=******** host=x"},
      {"password=first password=second", "password=******** password=********"},
      {"password= host=x", "password= ********"},  // libpq skips the blank: "host=x"
      {"user=secret host=x", "user=secret host=x"},
      {"", ""},
      // URIs: the user part and the query, keys decoded as libpq decodes them.
      {"postgresql://u:secret@/db?host=/x&password=x",
       "postgresql://u:********@/db?host=/x&password=********"},
      {"postgres://u:p%40ss@h/db", "postgres://u:********@h/db"},
      {"postgresql://u:p@ss@h/db", "postgresql://u:********@h/db"},
      {"postgresql://u:@h/db", "postgresql://u:@h/db"},
      {"postgresql://u@h/db?%70assword=secret", "postgresql://u@h/db?%70assword=********"},
      {"postgresql://u:one@h1:5432,h2:5433/db?password=two&connect_timeout=1",
       "postgresql://u:********@h1:5432,h2:5433/db?password=********&connect_timeout=1"},
      // A password with an '@' or a '/' of its own, which libpq cuts short.
      {"postgresql://u:p@ss@h/db", "postgresql://u:********@h/db"},
      {"postgresql://u:pa/ss@h/db?connect_timeout=1",
       "postgresql://u:********@h/db?connect_timeout=1"},
      // Part of another field's value: that value shows whole.
      {"host=localhost password=local", "host=localhost password=********"},
      {"postgresql://u:local@localhost/db", "postgresql://u:********@localhost/db"},
      // Strings libpq cannot read are not shown.
      {" postgresql://u:secret@/db?host=/x", kUnreadable},
      {"\tpostgres://h/db?password=secret", kUnreadable},
      {"host=/x postgresql://u:secret@h/db port=5", kUnreadable},
      {"password=se cret host=/x", kUnreadable},
      {"postgresql://u:se%zzcret@/db", kUnreadable},
      // Values that hold a URI or a whole connection string.
      {"dbname=postgresql://u:secret@/db?host=/x", "dbname=postgresql://u:********@/db?host=/x"},
      {"dbname='postgresql:///db?password=secret' host=/x",
       "dbname='postgresql:///db?password=********' host=/x"},
      {"dbname='host=h password=se\\'cret' user=u", "dbname='host=h password=********' user=u"},
      {"postgresql://h/?dbname=postgresql%3A%2F%2Fu%3Asecret%40h",
       "postgresql://h/?dbname=postgresql%3A%2F%2Fu%3A********%40h"},
  };
  for (const Case& c : cases) EXPECT_EQ(conninfo_for_display(c.text), c.shown) << c.text;
  EXPECT_EQ(conninfo_for_display(nullptr), "");
}

// libpq's own messages, from connections that fail before reaching any server.
TEST(ConninfoDisplay, MasksThePasswordsLibpqsMessageRepeats) {
  struct Case {
    const char* text;
    const char* secret;
  } cases[] = {
      {" postgresql://u:secret@/db?host=/nonexistent", "secret"},
      {"postgresql://u:se%zzcret@/db?host=/nonexistent", "se%zzcret"},
      {"postgresql://u:secret@[::1/db", "secret"},
      {"postgresql://u:secret@/db?host=/nonexistent&password=other", "other"},
      {"postgresql:///db?host=/nonexistent&password=a=b", "a=b"},
      {"host=/nonexistent xpostgres://u:secret@h", "secret"},
      // libpq reads the tail after the password's own '@' as the host, the
      // part before its own '/' as the port; "cret" of an unquoted blank.
      {"postgresql://u:p@ssword@h.invalid/db", "ssword"},
      {"postgresql://u:pass/word@h.invalid/db", "pass"},
      {"password=se cret host=/nonexistent", "cret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PGconn* connection = PQconnectdb(c.text);
    const std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    const std::string shown = connection_error_for_display(c.text, message.c_str());
    EXPECT_EQ(shown.find(c.secret), std::string::npos) << shown;
    EXPECT_EQ(conninfo_for_display(c.text).find(c.secret), std::string::npos);
    EXPECT_FALSE(shown.empty());
  }
  const char* plain = "host=/nonexistent port=1";
  PGconn* connection = PQconnectdb(plain);
  const std::string message = PQerrorMessage(connection);
  PQfinish(connection);
  EXPECT_EQ(connection_error_for_display(plain, message.c_str()), message);
  EXPECT_EQ(connection_error_for_display("password=secret", "for \"secret\" here"),
            "for \"********\" here");
  // The host's name, of which the password is a part, shows whole; the
  // password standing alone does not.
  EXPECT_EQ(
      connection_error_for_display("host=localhost password=local", "at \"localhost\" with local"),
      "at \"localhost\" with ********");
  // A keyword of a string libpq cannot read still shows in its message.
  EXPECT_EQ(connection_error_for_display("pasword=secret", "invalid connection option \"pasword\""),
            "invalid connection option \"pasword\"");
}

}  // namespace
