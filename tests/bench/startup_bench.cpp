// Start-up: "kelmj -X -c 'select 1'" against a C program on libpq alone doing
// the same (startup_floor, beside this program), in pairs of alternating order
// in the same run: wall time and peak resident memory. Then the interactive
// start under a pseudo-terminal, to the first prompt and to "\q", with a history
// file of 500 entries and completion ready, against the same start with -n
// (no line editing, no history), the same without a history file (readline's
// own share), with 500 long UTF-8 and Shift_JIS entries, and,
// when a second kelmj is given (a build of an earlier version), against that
// one's interactive start. Prints the medians of the paired ratios; nothing
// here passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/startup_bench
//       build/terminal/kelmj [EARLIER_KELMJ]
//
// The connection comes from PGHOST, PGPORT, PGUSER and PGDATABASE.

#include <iconv.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

constexpr int kPairs = 41;

// A run's cost and, under a pseudo-terminal, when its first prompt showed
// (seconds from the start; 0 when not measured).
struct Cost : ChildCost {
  double first_prompt = 0;
};

// Runs the program with standard input from /dev/null and output to /dev/null.
Cost run_piped(const std::vector<std::string>& arguments) { return {run_program(arguments, {})}; }

// Whether the output shown so far ends a prompt ("name=# " or "name=> ").
bool shows_prompt(const std::string& shown) {
  return shown.find("=# ") != std::string::npos || shown.find("=> ") != std::string::npos;
}

// Runs the program on a pseudo-terminal, types "\q" at once and reads all it
// shows until it ends, noting when the first prompt came.
Cost run_on_terminal(const std::vector<std::string>& arguments, const std::string& home) {
  std::vector<char*> argv = argv_of(arguments);
  const double start = now_seconds();
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    setenv("HOME", home.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const char quit[] = "\\q\n";
  if (write(master, quit, sizeof quit - 1) < 0) std::perror("write");
  char block[4096];
  std::string shown;
  double first_prompt = 0;
  for (ssize_t got; (got = read(master, block, sizeof block)) > 0;) {
    if (first_prompt != 0) continue;
    shown.append(block, static_cast<std::size_t>(got));
    if (shows_prompt(shown)) first_prompt = now_seconds() - start;
  }
  close(master);
  Cost cost{child_finished(pid, start, argv[0])};
  cost.first_prompt = first_prompt;
  return cost;
}

std::vector<std::string> connection_options(const std::string& kelmj) {
  std::vector<std::string> command = kelmj_connected(kelmj);
  command.push_back("-X");
  return command;
}

using Run = std::function<Cost()>;

void compare(const char* label, const Run& measured, const Run& floor) {
  std::vector<double> wall, memory, prompt;
  double measured_wall = 0, floor_wall = 0, measured_peak = 0, floor_peak = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    const bool floor_first = pair % 2 == 0;
    Cost a, b;
    if (floor_first) {
      b = floor();
      a = measured();
    } else {
      a = measured();
      b = floor();
    }
    wall.push_back(a.wall / b.wall);
    memory.push_back(a.peak_kib / b.peak_kib);
    if (a.first_prompt > 0 && b.first_prompt > 0) prompt.push_back(a.first_prompt / b.first_prompt);
    measured_wall += a.wall;
    floor_wall += b.wall;
    measured_peak = a.peak_kib;
    floor_peak = b.peak_kib;
  }
  std::printf("%-44s wall %.3f  peak memory %.3f   (%.1f / %.1f ms, %.1f / %.1f MiB)\n", label,
              median(wall), median(memory), 1e3 * measured_wall / kPairs, 1e3 * floor_wall / kPairs,
              measured_peak / 1024, floor_peak / 1024);
  if (!prompt.empty()) {
    const Spread spread = spread_of(prompt);
    std::printf("%-44s first prompt %.3f (%.3f-%.3f)\n", "", median(prompt), spread.low,
                spread.high);
  }
}

// A home folder with a history file of 500 entries, one of them over three lines.
std::string home_with_history() {
  char folder[] = "/tmp/kelm_startup_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) std::exit(1);
  const std::string path = std::string(folder) + "/.kelmj_history";
  FILE* file = std::fopen(path.c_str(), "wb");
  for (int entry = 0; entry < 499; ++entry)
    std::fprintf(file, "SELECT %d AS number, 'some text of an entry' AS words FROM t%d;\n", entry,
                 entry % 17);
  // The history file keeps the line ends inside an entry as 0x01 bytes.
  std::fputs("SELECT number\x01FROM t1\x01WHERE number > 2;\n", file);
  std::fclose(file);
  chmod(path.c_str(), 0600);
  return folder;
}

// The text in Shift_JIS (the bench's own texts all convert).
std::string in_shift_jis(const std::string& utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  std::string input = utf8, output(utf8.size() * 2, '\0');
  char* in = input.data();
  char* out = output.data();
  std::size_t in_left = input.size(), out_left = output.size();
  iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  output.resize(output.size() - out_left);
  return output;
}

// A home folder with a history file of 500 long entries (about 2 KB each,
// Japanese and ASCII mixed), in UTF-8 (a file from a UTF-8 terminal's tools)
// or in Shift_JIS (as kelmj writes its entries).
std::string home_with_long_history(bool shift_jis) {
  char folder[] = "/tmp/kelm_startup_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) std::exit(1);
  const std::string path = std::string(folder) + "/.kelmj_history";
  FILE* file = std::fopen(path.c_str(), "wb");
  for (int entry = 0; entry < 500; ++entry) {
    std::string text = "SELECT " + std::to_string(entry) + " AS 番号";
    for (int part = 0; text.size() < 2000; ++part)
      text += ", '顧客の名前と住所 " + std::to_string(part) + "' AS 列_" + std::to_string(part);
    text += " FROM 注文一覧;\n";
    std::fputs((shift_jis ? in_shift_jis(text) : text).c_str(), file);
  }
  std::fclose(file);
  chmod(path.c_str(), 0600);
  return folder;
}

void remove_home(const std::string& home) {
  const std::string history = home + "/.kelmj_history";
  std::remove(history.c_str());
  rmdir(home.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s KELMJ [EARLIER_KELMJ]\n", argv[0]);
    return 2;
  }
  std::string floor_program = own_program_path();
  if (floor_program.empty()) return 1;
  floor_program = floor_program.substr(0, floor_program.rfind('/') + 1) + "startup_floor";

  const std::vector<std::string> floor_run = {floor_program,
                                              environment_value("PGHOST"),
                                              environment_value("PGPORT"),
                                              environment_value("PGUSER"),
                                              environment_value("PGDATABASE"),
                                              "select 1"};
  std::vector<std::string> query = connection_options(argv[1]);
  query.insert(query.end(), {"-c", "select 1"});
  std::vector<std::string> query_no_pager = query;
  query_no_pager.insert(query_no_pager.end() - 2, {"-P", "pager"});

  std::printf("kelmj / the libpq-only program, medians of %d pairs\n", kPairs);
  compare("-c 'select 1', output to /dev/null", Run([&] { return run_piped(query); }),
          Run([&] { return run_piped(floor_run); }));
  compare("-c 'select 1', -P pager (no pager)", Run([&] { return run_piped(query_no_pager); }),
          Run([&] { return run_piped(floor_run); }));

  const std::string home = home_with_history();
  setenv("TERM", "xterm", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("PAGER");
  std::vector<std::string> interactive = connection_options(argv[1]);
  interactive.push_back("-q");
  std::vector<std::string> plain = interactive;
  plain.push_back("-n");
  std::printf("interactive start to \"\\q\" under a pseudo-terminal\n");
  // readline's own share: editing with no history file read or written.
  std::vector<std::string> no_history = interactive;
  no_history.insert(no_history.end(), {"-v", "HISTFILE=/dev/null"});
  compare("editing, no history (HISTFILE=/dev/null) / -n",
          Run([&] { return run_on_terminal(no_history, home); }),
          Run([&] { return run_on_terminal(plain, home); }));
  compare("editing, 500-entry history / -n",
          Run([&] { return run_on_terminal(interactive, home); }),
          Run([&] { return run_on_terminal(plain, home); }));
  const std::string long_home = home_with_long_history(false);
  const std::string long_sjis_home = home_with_long_history(true);
  compare("editing, 500 long UTF-8 entries / -n",
          Run([&] { return run_on_terminal(interactive, long_home); }),
          Run([&] { return run_on_terminal(plain, long_home); }));
  compare("editing, 500 long Shift_JIS entries / -n",
          Run([&] { return run_on_terminal(interactive, long_sjis_home); }),
          Run([&] { return run_on_terminal(plain, long_sjis_home); }));
  if (argc == 3) {
    std::vector<std::string> earlier = connection_options(argv[2]);
    earlier.push_back("-q");
    compare("editing, 500-entry history / earlier kelmj",
            Run([&] { return run_on_terminal(interactive, home); }),
            Run([&] { return run_on_terminal(earlier, home); }));
    compare("editing, 500 long entries / earlier kelmj",
            Run([&] { return run_on_terminal(interactive, long_home); }),
            Run([&] { return run_on_terminal(earlier, long_home); }));
  }
  remove_home(home);
  remove_home(long_home);
  remove_home(long_sjis_home);
  return 0;
}
