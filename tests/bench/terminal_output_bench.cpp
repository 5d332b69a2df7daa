// A million rows printed to a pseudo-terminal without a pager: kelmj -c
// against a libpq-only program that runs the same query and prints the same
// aligned lines with printf, each on a terminal of its own (24 by 80) whose
// other side this program reads away. Measured in pairs in the same run, the
// order alternating, with the console converting (a UTF-8 locale) and not.
// Prints wall and CPU ratios (medians); nothing here passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/terminal_output_bench
//   build/terminal/kelmj
//
// The connection comes from PGHOST, PGPORT, PGUSER and PGDATABASE.

#include <libpq-fe.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

constexpr int kPairs = 9;
constexpr const char* kQuery = "SELECT g FROM generate_series(1, 1000000) AS g";

// The floor: the rows as kelmj's aligned format lays them out, through stdio
// in blocks (a line-buffered terminal would cost it a write per row).
int run_baseline() {
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) != CONNECTION_OK) return 2;
  PGresult* result = PQexec(connection, kQuery);
  if (PQresultStatus(result) != PGRES_TUPLES_OK) return 3;
  std::printf("    g    \n---------\n");
  const int rows = PQntuples(result);
  for (int row = 0; row < rows; ++row) std::printf(" %7s\n", PQgetvalue(result, row, 0));
  std::printf("(%d rows)\n\n", rows);
  std::fflush(stdout);
  PQclear(result);
  PQfinish(connection);
  return 0;
}

// Runs the program on a new pseudo-terminal and reads all it shows.
ChildCost run_on_terminal(const std::vector<std::string>& arguments, bool converting) {
  std::vector<char*> argv = argv_of(arguments);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  int master = -1;
  const double start = now_seconds();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("LC_ALL", converting ? "C.UTF-8" : "C", 1);
    setenv("KELM_CONSOLE_CONVERSION", converting ? "on" : "off", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  char block[1 << 16];
  while (read(master, block, sizeof block) > 0) {
  }
  const ChildCost cost = child_finished(pid, start, argv[0]);
  close(master);
  return cost;
}

void measure(const std::string& kelmj, const std::string& self, bool converting) {
  std::vector<std::string> kit = kelmj_connected(kelmj);
  kit.insert(kit.end(), {"-X", "-P", "pager=off", "-c", kQuery});
  const std::vector<std::string> floor = {self, "--baseline"};
  std::vector<double> wall, cpu;
  for (int pair = 0; pair < kPairs; ++pair) {
    ChildCost kit_cost, floor_cost;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == (pair % 2 == 0))
        floor_cost = run_on_terminal(floor, converting);
      else
        kit_cost = run_on_terminal(kit, converting);
    }
    wall.push_back(kit_cost.wall / floor_cost.wall);
    cpu.push_back(kit_cost.cpu / floor_cost.cpu);
  }
  std::sort(wall.begin(), wall.end());
  std::printf(
      "1M rows to a terminal, %-14s wall %.2f (%.2f-%.2f) cpu %.2f   (median of %d pairs)\n",
      converting ? "UTF-8 console" : "no conversion", median(wall), wall.front(), wall.back(),
      median(cpu), kPairs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--baseline") == 0) return run_baseline();
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KELMJ\n", argv[0]);
    return 2;
  }
  const std::string self = own_program_path();
  if (self.empty()) return 1;
  std::printf("ratios kelmj -c QUERY on a terminal, pager off / libpq-only program\n");
  for (const bool converting : {true, false}) measure(argv[1], self, converting);
  return 0;
}
