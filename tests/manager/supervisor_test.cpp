// The supervisor thread with fake servers: starts, restarts, pauses, failure,
// stop, and the process-id file rule on the way.

#include "manager/supervisor.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include "fake_programs.h"
#include "manager/manager_texts.h"
#include "manager/server_files.h"
#include "manager/server_programs.h"

namespace {

// The id of a process that has ended and been reaped.
pid_t ended_process_id() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class SupervisorTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string log = folder / "server.log";
  std::string pid_file = folder / "postmaster.pid";
  std::string server = folder / "postmaster";
  std::string data = folder / "data";
  std::string server_log = folder / "brannock.log";
  std::mutex failures_lock;
  std::vector<std::string> failures;

  SupervisorSettings settings_for(const std::string& program) {
    return {[program] { return std::optional(server_command_line(program)); }, pid_file,
            [this](const char* message) {
              std::lock_guard<std::mutex> guard(failures_lock);
              failures.emplace_back(message);
            },
            data, server_log};
  }
  std::vector<std::string> starts() { return lines_starting(log, "start"); }
};

TEST_F(SupervisorTest, StartsTheServerAndStartsItAgainWhenItIsKilled) {
  write_program(server, waiting_server_program(log, pid_file));
  write_file(pid_file, std::to_string(ended_process_id()) + "\n/old/data\n");
  ServerSupervisor supervisor(settings_for(server));
  ASSERT_TRUE(supervisor.start());
  ASSERT_TRUE(wait_for_lines(log, "start", 1));
  std::string first = starts()[0];
  EXPECT_EQ(field(first, 3), "absent") << "the stale process-id file goes before the start";
  EXPECT_EQ(first.substr(first.find(" -N")), " -N16 -B128 -h localhost");
  EXPECT_EQ(supervisor.server_process(), std::stoi(field(first, 1)));

  // A live server's file stays, whoever wrote it; this one names the test itself.
  write_file(pid_file, std::to_string(getpid()) + "\n");
  std::this_thread::sleep_for(kQuickExitLimit);  // a normal run, not an instant exit
  kill(-std::stoi(field(first, 1)), SIGKILL);    // the server and its child: its own group
  ASSERT_TRUE(wait_for_lines(log, "start", 2));
  std::string second = starts()[1];
  EXPECT_NE(field(second, 1), field(first, 1));
  EXPECT_EQ(field(second, 3), "present");

  supervisor.stop();
  supervisor.join();
  EXPECT_EQ(starts().size(), 2u) << "no start after stop";
  EXPECT_EQ(lines_starting(log, "interrupt"),
            std::vector<std::string>{"interrupt " + field(second, 1)})
      << "the server is asked for a fast shutdown, not killed";
  EXPECT_FALSE(supervisor.server_process());
  EXPECT_TRUE(failures.empty());
}

// A server that cannot stay up: three starts a second apart, then supervision
// stops by itself with the message; the server's output is in its log, which
// was moved aside at the first start for being over its limit. A data folder
// that is not there at all gets a word on where the kit's cluster comes from.
TEST_F(SupervisorTest, GivesUpWithTheLogsLastLinesAfterThreeQuickEnds) {
  write_script(server, failing_server_body(log));
  for (bool folder_exists : {true, false}) {
    SCOPED_TRACE(folder_exists ? "data folder there" : "no data folder");
    std::filesystem::remove(log);
    std::filesystem::remove(server_log);
    failures.clear();
    if (folder_exists) std::filesystem::create_directory(data);
    write_file(server_log, std::string(kServerLogLimit + 1, 'x') + "\n");
    ServerSupervisor supervisor(settings_for(server));
    ASSERT_TRUE(supervisor.start());
    supervisor.join();                                 // ends by itself
    std::this_thread::sleep_for(kQuickExitLimit * 2);  // and starts nothing later
    std::vector<std::string> lines = starts();
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      long long gap = std::stoll(field(lines[i], 2)) - std::stoll(field(lines[i - 1], 2));
      EXPECT_GE(gap, 950'000'000LL) << lines[i - 1] << " / " << lines[i];
    }
    std::string output;
    for (const std::string& start : lines) {
      output += "FATAL:  cannot use this data folder (" + field(start, 1) + ")\n";
    }
    EXPECT_EQ(read_lines(server_log).size(), 3u);
    EXPECT_GT(std::filesystem::file_size(server_log + ".1"), kServerLogLimit);
    EXPECT_TRUE(supervisor.ended_for_a_new_start());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0],
              "サーバが起動してすぐに終了することが 3 回続いたため、起動し直すのをやめました。\n"
              "データフォルダ: " +
                  data + "\nサーバのログ " + server_log + " の最後の行:\n" +
                  output.substr(0, output.size() - 1) +
                  (folder_exists ? ""
                                 : "\nデータフォルダがありません。kit のローカルクラスタは "
                                   "kelmj-local が作ります。"));
    std::filesystem::remove_all(data);
  }
}

// After giving up, a new start begins afresh: three more starts before the
// next message, the count not carried over. Log lines are cut to what a box
// shows, the box to the lines its screen holds.
TEST_F(SupervisorTest, StartsAfreshAfterGivingUpAndCutsTheLogToTheBox) {
  write_script(server, "echo \"start $$ $(/bin/date +%s%N)\" >>" + log +
                           "\nprintf 'FATAL:  %0300d\\n' 0 >&2\nexit 1\n");
  SupervisorSettings settings = settings_for(server);
  settings.log_lines_shown = 2;
  ServerSupervisor supervisor(settings);
  for (std::size_t round = 1; round <= 2; ++round) {
    ASSERT_TRUE(supervisor.start());
    supervisor.join();
    EXPECT_EQ(starts().size(), 3 * round);
    EXPECT_TRUE(supervisor.ended_for_a_new_start());
  }
  ASSERT_EQ(failures.size(), 2u);
  const std::string line = "FATAL:  " + std::string(kLogLineBytes - 8, '0');
  EXPECT_NE(failures[1].find("の最後の行:\n" + line + "\n" + line), std::string::npos)
      << failures[1];
  EXPECT_EQ(failures[1].find(line + "0"), std::string::npos);

  for (auto [screen_lines, shown] : std::vector<std::pair<int, std::size_t>>{
           {0, 1}, {kMessageOwnLines + 1, 1}, {kMessageOwnLines + 3, 3}, {200, kLogLinesShown}}) {
    EXPECT_EQ(log_lines_fitting(screen_lines), shown) << screen_lines;
  }
}

// A server that ends because another one runs on the data folder is no crash:
// one start, then a message naming the other server, and a new start may try.
TEST_F(SupervisorTest, ADataFolderAnotherServerRunsOnIsSaidAtOnce) {
  // The other server: a process whose program is called postgres.
  const std::string other_program = folder / "postgres";
  std::filesystem::create_symlink("/bin/sleep", other_program);
  const pid_t other = fork();
  if (other == 0) {
    execl(other_program.c_str(), "postgres", "1000", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(other, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // until it runs postgres
  write_file(pid_file, std::to_string(other) + "\n" + data + "\n");
  write_script(server, failing_server_body(log));
  ServerSupervisor supervisor(settings_for(server));
  ASSERT_TRUE(supervisor.start());
  supervisor.join();
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  EXPECT_EQ(starts().size(), 1u);
  EXPECT_TRUE(supervisor.ended_for_a_new_start());
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "データフォルダ " + data + " では、別のサーバ (プロセス ID " +
                             std::to_string(other) +
                             ") がすでに動いています。\n"
                             "そのサーバを止めてから、もう一度 Startup を押してください。");
}

// A running server's log is kept below its limit: the full log is copied aside
// and emptied, and what the server writes next lands in the emptied file.
TEST_F(SupervisorTest, KeepsTheLogOfARunningServerBelowItsLimit) {
  const std::string go = folder / "go";
  write_script(server, "echo \"start $$\" >>" + log +
                           "\n"
                           "head -c 5000 /dev/zero | tr '\\0' x; echo\n"
                           "until [ -e " +
                           go +
                           " ]; do /bin/sleep 0.05; done\n"
                           "echo after\n"
                           "exec /bin/sleep 1000\n");
  SupervisorSettings settings = settings_for(server);
  settings.log_limit = 1000;
  settings.log_check_interval = std::chrono::milliseconds(50);
  ServerSupervisor supervisor(settings);
  ASSERT_TRUE(supervisor.start());
  ASSERT_TRUE(wait_for_lines(log, "start", 1));
  const std::string aside = server_log + ".1";
  for (int tries = 0; tries < 6000 && !std::filesystem::exists(aside); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(read_lines(aside), std::vector<std::string>{std::string(5000, 'x')});
  for (int tries = 0; tries < 6000 && std::filesystem::file_size(server_log) > 0; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  write_file(go, "");
  std::vector<std::string> after;
  for (int tries = 0; tries < 6000 && after.empty(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    after = read_lines(server_log);
  }
  EXPECT_EQ(after, std::vector<std::string>{"after"});
  supervisor.shut_down(std::chrono::milliseconds(2000));
  EXPECT_EQ(starts().size(), 1u);
}

TEST(RestartPause, OnlyAfterARunShorterThanOneSecond) {
  using std::chrono::milliseconds;
  EXPECT_TRUE(pause_before_restart(milliseconds(0)));
  EXPECT_TRUE(pause_before_restart(milliseconds(999)));
  EXPECT_FALSE(pause_before_restart(milliseconds(1000)));
  EXPECT_FALSE(pause_before_restart(milliseconds(60'000)));
}

// Runs shorter than five seconds count up, a longer one starts the count anew;
// the third short run in a row ends supervision.
TEST(ShortRuns, ThreeInARowEndSupervision) {
  using std::chrono::milliseconds;
  struct Case {
    std::vector<milliseconds> lifetimes;
    int count;
  } cases[] = {
      {{milliseconds(10)}, 1},
      {{milliseconds(10), milliseconds(4999)}, 2},
      {{milliseconds(10), milliseconds(10), milliseconds(10)}, 3},
      {{milliseconds(10), milliseconds(10), milliseconds(5000)}, 0},
      {{milliseconds(10), milliseconds(10), milliseconds(60'000), milliseconds(10)}, 1},
  };
  for (const Case& c : cases) {
    int count = 0;
    for (milliseconds lifetime : c.lifetimes) count = short_runs_after(count, lifetime);
    EXPECT_EQ(count, c.count) << c.lifetimes.size();
  }
  EXPECT_FALSE(gives_up_after(2));
  EXPECT_TRUE(gives_up_after(3));
}

TEST_F(SupervisorTest, ReportsAServerThatCannotStartOnceAndEnds) {
  struct Case {
    const char* name;
    std::function<std::optional<std::vector<std::string>>()> command;
  };
  std::string missing = folder / "no-such-postmaster";
  std::string not_executable = folder / "postmaster.txt";
  write_file(not_executable, "not a program\n");
  const Case cases[] = {
      {"program not found", [] { return std::optional<std::vector<std::string>>(); }},
      {"missing path", [missing] { return std::optional(server_command_line(missing)); }},
      {"not executable",
       [not_executable] { return std::optional(server_command_line(not_executable)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failures.clear();
    SupervisorSettings settings = settings_for(server);
    settings.server_command = c.command;
    ServerSupervisor supervisor(settings);
    ASSERT_TRUE(supervisor.start());
    supervisor.join();  // ends by itself
    EXPECT_EQ(failures, std::vector<std::string>{"postmaster.exe couldn't start."});
  }
}

TEST_F(SupervisorTest, NeverStartsTheServerAgainAfterStopHoweverTheThreadsInterleave) {
  write_program(server, waiting_server_program(log, pid_file));
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::size_t before = starts().size();
    ServerSupervisor supervisor(settings_for(server));
    ASSERT_TRUE(supervisor.start());
    if (round % 2 == 1) {
      ASSERT_TRUE(wait_for_lines(log, "start", before + 1));
    }
    if (round % 4 == 2) std::this_thread::sleep_for(std::chrono::milliseconds(round));
    // Cancel's way: an interrupt sent in the very moment after the spawn can be
    // lost (seen about once in a thousand rounds), and the immediate shutdown
    // after the grace time then ends the server all the same.
    supervisor.shut_down(std::chrono::milliseconds(2000));  // returns once the server has ended
    EXPECT_LE(starts().size(), before + 1);
    EXPECT_FALSE(supervisor.server_process());
  }
  EXPECT_TRUE(failures.empty());
}

// Cancel's shutdown: the server gets SIGINT, and SIGQUIT only when it has not
// ended within the grace time; shut_down returns once the server has ended.
TEST_F(SupervisorTest, ShutDownWaitsForTheServerAndQuitsOnlyAStuckOne) {
  struct Case {
    const char* name;
    const char* delay;  // seconds from SIGINT to the server's end
    std::chrono::milliseconds grace;
    std::vector<std::string> last_words;
  };
  const Case cases[] = {
      {"ends within the grace time",
       "1",
       std::chrono::milliseconds(20'000),
       {"interrupt", "ended"}},
      {"still running after it", "never", std::chrono::milliseconds(500), {"interrupt", "quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(log);
    write_script(server, slow_server_body(log, c.delay));
    ServerSupervisor supervisor(settings_for(server));
    ASSERT_TRUE(supervisor.start());
    ASSERT_TRUE(wait_for_lines(log, "start", 1));
    const pid_t pid = std::stoi(field(starts()[0], 1));
    const auto began = std::chrono::steady_clock::now();
    supervisor.shut_down(c.grace);
    const auto took = std::chrono::steady_clock::now() - began;

    std::vector<std::string> words;
    for (const std::string& line : read_lines(log)) {
      if (line.rfind("start ", 0) != 0) words.push_back(field(line, 0));
      EXPECT_EQ(field(line, 1), std::to_string(pid)) << line;
    }
    EXPECT_EQ(words, c.last_words) << "logged by the server itself: it was not killed";
    EXPECT_NE(kill(pid, 0), 0) << "the server has ended and was reaped";
    EXPECT_FALSE(supervisor.server_process());
    EXPECT_EQ(starts().size(), 1u);
    if (c.last_words.back() == "quit") {
      EXPECT_GE(took, c.grace);
    } else {
      EXPECT_LT(took, c.grace);
    }
  }
}

TEST_F(SupervisorTest, ShutDownBeforeStartupReturnsAtOnce) {
  ServerSupervisor supervisor(settings_for(server));
  const auto began = std::chrono::steady_clock::now();
  supervisor.shut_down(std::chrono::milliseconds(60'000));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(30'000));
}

TEST_F(SupervisorTest, StopDuringThePauseEndsSupervision) {
  write_script(server, failing_server_body(log));
  ServerSupervisor supervisor(settings_for(server));
  ASSERT_TRUE(supervisor.start());
  ASSERT_TRUE(wait_for_lines(log, "start", 1));
  supervisor.stop();
  supervisor.join();
  EXPECT_EQ(starts().size(), 1u);
}

TEST(StalePidFile, OnlyAFileNamingAnEndedProcessIsDeleted) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // none: no file
    bool kept;
  };
  const Case cases[] = {
      {"names a live process", std::to_string(getpid()) + "\n/data\n5432\n", true},
      {"names the parent (another owner's)", std::to_string(getppid()) + "\n", true},
      {"names an ended process", std::to_string(ended_process_id()) + "\n/data\n", false},
      {"empty: a server still writing it", "", true},
      {"garbage", "not a pid\n", true},
      {"no file", std::nullopt, false},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder / "postmaster.pid";
    std::filesystem::remove(path);
    if (c.content) write_file(path, *c.content);
    remove_stale_pid_file(path);
    EXPECT_EQ(std::filesystem::exists(path), c.kept);
  }
}

// A log that is a link, or a file of another account, is not opened: the file
// behind it keeps what it holds however large the server's output grows.
TEST(ServerLogFile, ALinkOrAnotherAccountsFileIsNeverWritten) {
  TempFolder folder;
  const std::string target = folder / "pg_hba.conf";
  const std::string log = folder / "brannock.log";
  write_file(target, std::string(2000, 'y'));
  std::filesystem::create_symlink(target, log);
  {
    ServerLog server_log(log);
    EXPECT_EQ(server_log.descriptor(), -1);
    server_log.cap(1000);
  }
  EXPECT_EQ(std::filesystem::file_size(target), 2000u);
  EXPECT_FALSE(std::filesystem::exists(log + ".1"));
  if (geteuid() == 0) {
    std::filesystem::remove(log);
    write_file(log, std::string(2000, 'z'));
    ASSERT_EQ(chown(log.c_str(), 65534, 65534), 0);
    ServerLog server_log(log);
    EXPECT_EQ(server_log.descriptor(), -1);
  }
}

// The copy aside replaces a link standing at its name; the link's target is untouched.
TEST(ServerLogFile, TheCopyAsideReplacesALinkAtItsName) {
  TempFolder folder;
  const std::string target = folder / "victim";
  const std::string log = folder / "brannock.log";
  write_file(target, "mine\n");
  std::filesystem::create_symlink(target, log + ".1");
  write_file(log, std::string(2000, 'x'));
  ServerLog server_log(log);
  ASSERT_NE(server_log.descriptor(), -1);
  server_log.cap(1000);
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
  EXPECT_FALSE(std::filesystem::is_symlink(log + ".1"));
  EXPECT_EQ(std::filesystem::file_size(log + ".1"), 2000u);
  EXPECT_EQ(read_lines(target), std::vector<std::string>{"mine"});
}

}  // namespace
