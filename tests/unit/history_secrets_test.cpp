// Which typed entries are kept out of the history file for carrying a password.

#include "terminal/core/history_secrets.h"

#include <gtest/gtest.h>

TEST(HistorySecrets, PasswordStatementsAndConnectionsAreSpotted) {
  struct Case {
    const char* entry;
    bool secret;
  };
  const Case cases[] = {
      {"ALTER ROLE x PASSWORD 'y';", true},
      {"create user x with login password 'y'", true},
      {"SELECT 1;\nALTER USER \"x\"\n  PASSWORD 'y';", true},
      {"CREATE USER MAPPING FOR x SERVER s OPTIONS (password 'y');", true},
      {"\\c \"dbname=d password=y\"", true},
      {"\\connect host=h PASSWORD = y", true},
      {"\\c postgresql://u:y@host/d", true},
      {"SELECT 1 \\c postgres://u:y@/d", true},
      {"ALTER ROLE x NOLOGIN;", false},
      {"SELECT 'password=1';", false},
      {"\\c postgresql://u@host/d", false},
      {"\\c d u", false},
      {"SELECT password FROM t;", false},
      // The second byte of a double-byte character is no letter: "\x83P" is one character.
      {"ALTER ROLE x \x83PASSWORD", false},
      {"ALTER ROLE \x83\x41 PASSWORD 'y'", true},
  };
  for (const Case& c : cases) EXPECT_EQ(carries_password(c.entry), c.secret) << c.entry;
}
