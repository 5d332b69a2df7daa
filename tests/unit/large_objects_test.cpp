// The notice capture of the large-object commands: the notice lands in the
// string the context points to, whole characters only.

#include "terminal/commands/large_objects.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "terminal/core/terminal_state.h"

namespace {

TEST(NoticeCapture, KeepsTheLastNoticeInTheContextCutAtACharacterBoundary) {
  NoticeCapture first{pg_char_to_encoding("SJIS"), {}};
  NoticeCapture second{pg_char_to_encoding("SJIS"), {}};
  capture_notice(&first, "NOTICE:  one\n");
  capture_notice(&first, "NOTICE:  two\n");
  EXPECT_EQ(first.text, "NOTICE:  two\n");
  EXPECT_EQ(second.text, "");

  // 78 single bytes, then 表 (95 5C): the 79-byte cut would fall inside it.
  const std::string head(78, 'x');
  capture_notice(&second, (head + "表 tail").c_str());
  EXPECT_EQ(second.text, head);
  capture_notice(&second, (std::string(77, 'x') + "表 tail").c_str());
  EXPECT_EQ(second.text, std::string(77, 'x') + "表");
}

}  // namespace
