#include "terminal/core/connection.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/text/shift_jis.h"

namespace {

constexpr const char* kPrefix = "SELECT usesuper FROM pg_user WHERE usename = '";

// The name as the superuser question quotes it (no connection: quotes doubled).
std::string asked_name(const std::string& user) {
  const std::string query = superuser_query(nullptr, user.c_str(), 63, shift_jis_encoding());
  EXPECT_EQ(query.rfind(kPrefix, 0), 0u) << query;
  EXPECT_EQ(query.back(), '\'') << query;
  return query.substr(std::string(kPrefix).size(), query.size() - std::string(kPrefix).size() - 1);
}

TEST(SuperuserQuery, CutsAtTheNameLimitOnACharacterBoundary) {
  const std::string so = "\x83\x5c";  // ソ: its trail byte is a backslash
  struct Case {
    std::string user;
    std::string asked;
  } cases[] = {
      {std::string(70, 'a'), std::string(63, 'a')},
      {std::string(61, 'a') + so, std::string(61, 'a') + so},  // ends at byte 63
      {std::string(62, 'a') + so, std::string(62, 'a')},       // byte 63 would split it
      {"o'brien", "o''brien"},
  };
  for (const Case& c : cases) EXPECT_EQ(asked_name(c.user), c.asked) << c.user;
}

}  // namespace
