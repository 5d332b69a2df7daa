// Where the manager finds the server's programs, their command lines, and the
// single-instance lock and its folder.

#include "manager/server_programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fake_programs.h"
#include "platform/named_mutex.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // The old value is copied before setenv, which may make the pointer from getenv invalid. Only
  // the pointer to the name is kept, so it has to outlive the object, as a literal does.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // A variable that was set but empty is set to empty again, and only one that did not exist is
    // removed.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CommandLines, AreTheServerAndResetToolWithTheirOptions) {
  // Each element reaches the program as one argument: "-h" and its value are two, "-N16" is one.
  EXPECT_EQ(server_command_line("/bin/pg/postmaster"),
            (std::vector<std::string>{"/bin/pg/postmaster", "-N16", "-B128", "-h", "localhost"}));
  EXPECT_EQ(reset_command_line("/bin/pg/pg_resetwal", "../data"),
            (std::vector<std::string>{"/bin/pg/pg_resetwal", "-f", "-D", "../data"}));
  // No shell splits the line, so a folder name with a blank stays whole without quotes, and its
  // leading dash stays behind -D, where a value is expected.
  EXPECT_EQ(reset_command_line("pg_resetxlog", "-odd name"),
            (std::vector<std::string>{"pg_resetxlog", "-f", "-D", "-odd name"}));
}

// PATH holds the folder "path"; its pg_config names the folder "bin" as the
// installation's. Each case puts programs into the two folders.
TEST(LocatePrograms, LookOnPathThenInTheInstallationBinFolder) {
  struct Case {
    const char* name;
    std::vector<std::string> on_path;
    std::vector<std::string> in_bin;
    std::optional<std::string> server;  // "path/x" or "bin/x"
    std::optional<std::string> reset;
  };
  // For the reset tool the name counts before the folder: pg_resetxlog in "bin" beats pg_resetwal
  // on PATH. For the server, postgres is accepted in "bin" only, so the last row finds nothing
  // although PATH holds one.
  const Case cases[] = {
      {"all on PATH first",
       {"postmaster", "pg_resetxlog"},
       {"postmaster", "postgres", "pg_resetxlog"},
       "path/postmaster",
       "path/pg_resetxlog"},
      {"installation's when PATH has none",
       {},
       {"postmaster", "pg_resetwal"},
       "bin/postmaster",
       "bin/pg_resetwal"},
      {"postgres is postmaster's present name",
       {},
       {"postgres", "pg_resetwal"},
       "bin/postgres",
       "bin/pg_resetwal"},
      {"the old reset tool's name wins wherever it is",
       {"pg_resetwal"},
       {"pg_resetxlog"},
       std::nullopt,
       "bin/pg_resetxlog"},
      {"postgres on PATH is not taken", {"postgres"}, {}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::create_directory(folder / "path");
    std::filesystem::create_directory(folder / "bin");
    // Prints the "bin" folder whatever it is asked. echo is built into bash, so the script still
    // works once PATH holds nothing but "path".
    write_script(folder / "path/pg_config", "echo " + (folder / "bin") + "\n");
    for (const std::string& name : c.on_path) write_script(folder / ("path/" + name), "exit 0\n");
    for (const std::string& name : c.in_bin) write_script(folder / ("bin/" + name), "exit 0\n");
    // Declared after the folder and so destroyed first: PATH is back before the folder it names is
    // removed.
    ScopedEnvironment path("PATH", folder / "path");
    auto relative = [&](std::optional<std::string> found) -> std::optional<std::string> {
      if (!found) return std::nullopt;
      // Cuts off the temporary folder and the slash after it, so
      // "/tmp/manager-test.abc123/bin/postgres" becomes "bin/postgres" and can be compared with
      // the table.
      return found->substr(folder.path().size() + 1);
    };
    EXPECT_EQ(relative(locate_server_program()), c.server);
    EXPECT_EQ(relative(locate_reset_program()), c.reset);
  }
}

TEST(LocatePrograms, FolderOfTheManagerComesFirst) {
  std::vector<std::string> folders = program_search_folders();
  ASSERT_FALSE(folders.empty());
  // canonical follows the link in /proc to the running program, which here is the test itself.
  EXPECT_EQ(folders.front(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(NamedMutex, OneOwnerAtATimeUntilTheOwnerEnds) {
  // mkdtemp makes the folder with mode 0700, so it meets the rules for the lock's folder as it
  // stands.
  TempFolder runtime;
  ScopedEnvironment folder("XDG_RUNTIME_DIR", runtime.path());
  EXPECT_EQ(named_mutex_path("brannock"), runtime / "brannock.lock");
  {
    NamedMutex first("brannock");
    EXPECT_EQ(first.outcome(), NamedMutexOutcome::Owned);
    // The second owner is refused even within one process, so the lock belongs to the object and
    // not to the process. Another name is another lock.
    NamedMutex second("brannock");
    EXPECT_EQ(second.outcome(), NamedMutexOutcome::AlreadyExists);
    NamedMutex other("another");
    EXPECT_EQ(other.outcome(), NamedMutexOutcome::Owned);
  }
  // The end of the block above gave the lock back, so the same name can be taken again.
  NamedMutex after("brannock");
  EXPECT_EQ(after.outcome(), NamedMutexOutcome::Owned);
}

TEST(NamedMutex, SharedTemporaryFolderNamesTheUser) {
  // An empty XDG_RUNTIME_DIR counts as none, and the choice falls to TMPDIR. There the user's
  // number is part of the folder's name: user 1000 gets /var/tmp/brannock-1000. Only names are
  // worked out here; nothing is created.
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", "");
  ScopedEnvironment temp("TMPDIR", "/var/tmp");
  const std::string folder = "/var/tmp/brannock-" + std::to_string(getuid());
  EXPECT_EQ(named_mutex_folder("brannock"), folder);
  EXPECT_EQ(named_mutex_path("brannock"), folder + "/brannock.lock");
}

// The lock's folder in the shared temporary directory, as another user may have
// prepared it: the lock is taken only in a real folder of this user's that no one
// else may enter.
TEST(NamedMutex, LockFolderMustBeTheUsersOwnAndClosed) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    NamedMutexOutcome outcome;
    NamedMutexFailure failure;
  };
  const Case cases[] = {
      {"made when missing", [](const std::string&) {}, NamedMutexOutcome::Owned,
       NamedMutexFailure::None},
      {"the user's own, closed", [](const std::string& f) { mkdir(f.c_str(), 0700); },
       NamedMutexOutcome::Owned, NamedMutexFailure::None},
      {"open to others",
       [](const std::string& f) {
         mkdir(f.c_str(), 0700);
         // The umask takes bits away from mkdir's mode but not from chmod's: with 022, mkdir alone
         // would turn 0777 into 0755.
         chmod(f.c_str(), 0777);
       },
       NamedMutexOutcome::Failed, NamedMutexFailure::FolderOpenToOthers},
      {"readable by the group",
       [](const std::string& f) {
         mkdir(f.c_str(), 0700);
         // One group bit is enough for a refusal; others have no access here at all.
         chmod(f.c_str(), 0750);
       },
       NamedMutexOutcome::Failed, NamedMutexFailure::FolderOpenToOthers},
      {"a symbolic link to a closed folder",
       [](const std::string& f) {
         // The link's target would be accepted by itself, so the refusal can only come from the
         // link.
         mkdir((f + ".real").c_str(), 0700);
         symlink((f + ".real").c_str(), f.c_str());
       },
       NamedMutexOutcome::Failed, NamedMutexFailure::NotAFolder},
      {"a file", [](const std::string& f) { write_file(f, ""); }, NamedMutexOutcome::Failed,
       NamedMutexFailure::NotAFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", "");
    ScopedEnvironment tmpdir("TMPDIR", temp.path());
    // Asked for after TMPDIR is set, because the name depends on it; prepare then has to act
    // before the mutex looks at the folder.
    const std::string folder = named_mutex_folder("brannock");
    c.prepare(folder);
    NamedMutex mutex("brannock");
    EXPECT_EQ(mutex.outcome(), c.outcome);
    EXPECT_EQ(mutex.failure(), c.failure);
    // What follows describes a folder in use, which a refused case does not have.
    if (c.outcome != NamedMutexOutcome::Owned) continue;
    struct stat facts {};
    // lstat does not follow links, so this proves a real folder. The mask 0777 removes the file
    // type from the mode and leaves 0700 to compare, also for the folder the mutex made itself.
    ASSERT_EQ(lstat(folder.c_str(), &facts), 0);
    EXPECT_TRUE(S_ISDIR(facts.st_mode));
    EXPECT_EQ(facts.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(named_mutex_path("brannock")));
    // The mutex of this round is still held, so a second one for the same name finds it taken.
    EXPECT_EQ(NamedMutex("brannock").outcome(), NamedMutexOutcome::AlreadyExists);
  }
}

TEST(NamedMutex, FolderOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempFolder temp;
  ScopedEnvironment runtime("XDG_RUNTIME_DIR", "");
  ScopedEnvironment tmpdir("TMPDIR", temp.path());
  const std::string folder = named_mutex_folder("brannock");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The mode stays 0700, so the owner is the only thing wrong. Root could enter the folder all the
  // same, which shows that the refusal comes from comparing owners and not from a denied access.
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  NamedMutex mutex("brannock");
  EXPECT_EQ(mutex.outcome(), NamedMutexOutcome::Failed);
  EXPECT_EQ(mutex.failure(), NamedMutexFailure::FolderOfAnotherUser);
}

// XDG_RUNTIME_DIR is held to the same rules; a missing one is an error of its own.
TEST(NamedMutex, RuntimeDirectoryFollowsTheSameRules) {
  TempFolder runtime;
  {
    ScopedEnvironment folder("XDG_RUNTIME_DIR", runtime / "missing");
    NamedMutex mutex("brannock");
    EXPECT_EQ(mutex.outcome(), NamedMutexOutcome::Failed);
    EXPECT_EQ(mutex.failure(), NamedMutexFailure::SystemError);
    EXPECT_EQ(mutex.error_number(), ENOENT);
    // Unlike the folder under TMPDIR, a missing runtime directory is not created.
    EXPECT_FALSE(std::filesystem::exists(runtime / "missing"));
  }
  // Starts from mkdtemp's 0700 and adds read and enter rights for group and others, which is
  // refused although none of them may write.
  chmod(runtime.path().c_str(), 0755);
  ScopedEnvironment folder("XDG_RUNTIME_DIR", runtime.path());
  NamedMutex mutex("brannock");
  EXPECT_EQ(mutex.failure(), NamedMutexFailure::FolderOpenToOthers);
}

}  // namespace
