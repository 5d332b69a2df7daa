#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Runtime, ProgramNameIsTheLastPathComponent) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {{"/usr/bin/kelmj", "kelmj"}, {"kelmj", "kelmj"}, {"./a\\b", "a\\b"}, {"dir/", ""}};
  for (const Case& c : cases) EXPECT_EQ(program_name_from_path(c.path), c.name) << c.path;
  EXPECT_EQ(program_name_from_path(nullptr), "");
}

TEST(Runtime, PutEnvironmentReplacesAnEarlierValue) {
  setenv("KELM_RUNTIME_TEST", "old", 1);
  EXPECT_TRUE(put_environment("KELM_RUNTIME_TEST=SJIS"));
  EXPECT_STREQ(std::getenv("KELM_RUNTIME_TEST"), "SJIS");
  EXPECT_FALSE(put_environment("NO_EQUALS_SIGN"));
}

TEST(Runtime, PipeCarriesOutputToTheChild) {
  char path[] = "/tmp/kelm-pipe-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string command = std::string("cat > ") + path;
  FILE* pipe = pipe_open(command.c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  fputs("\x83\x5c\x95\x5c\n", pipe);
  EXPECT_EQ(pipe_close(pipe), 0);
  char buffer[16] = {};
  FILE* file = fdopen(fd, "r");
  ASSERT_NE(fgets(buffer, sizeof buffer, file), nullptr);
  fclose(file);
  unlink(path);
  EXPECT_STREQ(buffer, "\x83\x5c\x95\x5c\n");
  EXPECT_TRUE(file_exists("/"));
  EXPECT_FALSE(file_exists(path));
}

}  // namespace
