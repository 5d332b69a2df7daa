/*
 * Runs the platform helpers against the real system: the environment, a child process behind a
 * pipe, and terminal modes. The console tests open a pseudo-terminal, change its modes through an
 * object with a limited scope, and compare the modes read before, during and after that scope.
 * Where the code under test works on standard input, the test puts the console there for a while
 * and restores the old descriptor before it checks anything.
 */
#include "platform/runtime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/console.h"

namespace {

// A pseudo-terminal: the side a user types on and the console side; -1 when
// either cannot be had.
struct PseudoTerminal {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  // The initializer reads master, so master must stay declared above it. The console side can be
  // opened only after grantpt and unlockpt have succeeded.
  int console = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0
                    ? open(ptsname(master), O_RDWR | O_NOCTTY)
                    : -1;
  PseudoTerminal() = default;
  // The object owns both descriptors; a copy would close them a second time.
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() {
    if (console >= 0) close(console);
    if (master >= 0) close(master);
  }
};

TEST(Runtime, ProgramNameIsTheLastPathComponent) {
  // Only a forward slash separates: "./a\b" keeps its backslash, and "dir/" has an empty last
  // part.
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
  // This descriptor stays at offset 0 while the child writes through its own, so the later read
  // starts at the beginning.
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string command = std::string("cat > ") + path;
  FILE* pipe = pipe_open(command.c_str(), "w");
  ASSERT_NE(pipe, nullptr);
  // Both characters end in the byte of a backslash, which must pass through unaltered.
  fputs("\x83\x5c\x95\x5c\n", pipe);
  // Closing gives cat its end of input; the file is read only after its exit status is known.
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

// Echo is off while a hidden answer is read, and lines typed ahead survive.
TEST(Console, EchoOffKeepsTypedAheadInput) {
  const PseudoTerminal terminal_pair;
  ASSERT_GE(terminal_pair.console, 0);
  const int master = terminal_pair.master;
  const int console = terminal_pair.console;
  ASSERT_EQ(write(master, "typed\n", 6), 6);
  pollfd ready{console, POLLIN, 0};
  ASSERT_EQ(poll(&ready, 1, 10000), 1);  // the line has reached the console

  // ConsoleEchoOff takes no descriptor, so the console has to stand in as descriptor 0.
  int saved_stdin = dup(0);
  dup2(console, 0);
  termios during{}, after{};
  {
    ConsoleEchoOff quiet;
    tcgetattr(0, &during);
  }
  tcgetattr(0, &after);
  dup2(saved_stdin, 0);
  close(saved_stdin);

  EXPECT_EQ(during.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  // If the typed line had been thrown away, a blocking read would hang here; this way it fails.
  fcntl(console, F_SETFL, O_NONBLOCK);
  char line[16] = {};
  EXPECT_EQ(read(console, line, sizeof line - 1), 6);
  EXPECT_STREQ(line, "typed\n");
}

// The text front's key mode on its own standard input, and the way back to the
// terminal's modes for a process that ends without unwinding.
TEST(Console, KeysOnADescriptorAndTheirRestore) {
  const PseudoTerminal terminal_pair;
  ASSERT_GE(terminal_pair.console, 0);
  const int console = terminal_pair.console;
  termios before{}, during{}, restored{}, after{};
  tcgetattr(console, &before);
  {
    ConsoleKeys keys(console);
    tcgetattr(console, &during);
    // Called while keys is still alive, as at an abrupt end. The destructor then runs on modes
    // already restored, and "after" shows that this does no harm.
    console_keys_restore();
    tcgetattr(console, &restored);
  }
  tcgetattr(console, &after);
  // Guards the next check, which would prove nothing on a terminal that started with these modes
  // off.
  EXPECT_NE(before.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(restored.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_NE(fcntl(console, F_GETFD), -1) << "the caller's descriptor stays open";
}

}  // namespace
