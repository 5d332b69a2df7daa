// Scripts of small statements: kelmj running 10,000 "SELECT 1;" lines and
// 20,000 single-row INSERT lines with -f, its output going to a file, against
// a libpq-only program that reads the same lines, sends each with PQexec and
// writes what it got to a file, measured in pairs in the same run (the order
// alternating). kelmj runs with PAGER unset, with PAGER=cat and with its
// pager turned off.
// Prints wall and CPU ratios (medians); nothing here passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/statement_bench build/terminal/kelmj
//
// The connection comes from PGHOST, PGPORT, PGUSER and PGDATABASE.

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

constexpr int kPairs = 5;
constexpr const char* kTable = "statement_bench_rows";

// The floor: each line sent as it is, its rows or its command status written out.
int run_baseline(const char* path) {
  FILE* script = std::fopen(path, "rb");
  if (script == nullptr) return 1;
  setenv("PGCLIENTENCODING", "SJIS", 1);
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) != CONNECTION_OK) return 2;
  char* line = nullptr;
  std::size_t capacity = 0;
  ssize_t length;
  bool ok = true;
  while (ok && (length = getline(&line, &capacity, script)) > 0) {
    if (line[length - 1] == '\n') line[length - 1] = '\0';
    PGresult* result = PQexec(connection, line);
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_TUPLES_OK) {
      std::printf("%s\n--------\n", PQfname(result, 0));
      for (int row = 0; row < PQntuples(result); ++row)
        std::printf("%8s\n", PQgetvalue(result, row, 0));
      std::printf("(%d row)\n\n", PQntuples(result));
    } else if (status == PGRES_COMMAND_OK) {
      std::printf("%s\n", PQcmdStatus(result));
    } else {
      ok = false;
    }
    PQclear(result);
  }
  std::free(line);
  std::fclose(script);
  PQfinish(connection);
  return ok ? 0 : 3;
}

using Cost = ChildCost;

// Runs argv with its output into a fresh file; `pager` is PAGER's value, or
// null to unset it. The cost includes the pagers, which the child waited for.
Cost run_child(const std::vector<std::string>& arguments, const char* pager) {
  return run_program(arguments, {nullptr, "/tmp/kelm_statement_bench.out"}, [pager] {
    if (pager != nullptr)
      setenv("PAGER", pager, 1);
    else
      unsetenv("PAGER");
  });
}

std::string write_script(const std::string& text) {
  return temporary_file(text, "kelm_statement_bench");
}

std::vector<std::string> kelmj_command(const std::string& kelmj, const std::string& script) {
  std::vector<std::string> command = kelmj_connected(kelmj);
  command.insert(command.end(), {"-X", "-f", script});
  return command;
}

void run_or_die(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  if (PQresultStatus(result) != PGRES_COMMAND_OK) {
    std::fprintf(stderr, "%s: %s", sql, PQerrorMessage(connection));
    std::exit(1);
  }
  PQclear(result);
}

// `before` runs ahead of every run of either side (an empty table for INSERTs).
void measure(const char* label, const std::string& kelmj, const std::string& self,
             const std::string& text, PGconn* connection, const char* before) {
  const std::string script = write_script(text);
  const std::vector<std::string> floor = {self, "--baseline", script};
  // PAGER unset and PAGER=cat as a user has them; and the pager turned off
  // (-P pager), which shows the rest of the path alone.
  struct Mode {
    const char* name;
    const char* pager;
    bool pager_off;
  };
  for (const Mode& mode : {Mode{"PAGER unset", nullptr, false}, Mode{"PAGER=cat", "cat", false},
                           Mode{"pager off", nullptr, true}}) {
    std::vector<std::string> kit = kelmj_command(kelmj, script);
    if (mode.pager_off) kit.insert(kit.end() - 2, {"-P", "pager"});
    const char* pager = mode.pager;
    std::vector<double> wall, cpu;
    for (int pair = 0; pair < kPairs; ++pair) {
      Cost kit_cost, floor_cost;
      for (int turn = 0; turn < 2; ++turn) {
        if (before != nullptr) run_or_die(connection, before);
        if ((turn == 0) == (pair % 2 == 0))
          floor_cost = run_child(floor, nullptr);
        else
          kit_cost = run_child(kit, pager);
      }
      wall.push_back(kit_cost.wall / floor_cost.wall);
      cpu.push_back(kit_cost.cpu / floor_cost.cpu);
    }
    std::printf("%-26s %-12s wall %.2f cpu %.2f   (median of %d pairs)\n", label, mode.name,
                median(wall), median(cpu), kPairs);
    std::fflush(stdout);
  }
  std::remove(script.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--baseline") == 0) return run_baseline(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s KELMJ\n", argv[0]);
    return 2;
  }
  setenv("KELM_CONSOLE_CONVERSION", "off", 1);
  const std::string self = own_program_path();
  if (self.empty()) return 1;
  setenv("PGCLIENTENCODING", "SJIS", 1);
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) != CONNECTION_OK) {
    std::fprintf(stderr, "%s", PQerrorMessage(connection));
    return 1;
  }
  const std::string drop = std::string("DROP TABLE IF EXISTS ") + kTable;
  run_or_die(connection, drop.c_str());
  run_or_die(connection,
             (std::string("CREATE UNLOGGED TABLE ") + kTable + " (id int, name text)").c_str());

  std::string selects;
  for (int i = 0; i < 10000; ++i) selects += "SELECT 1;\n";
  std::string inserts;
  for (int i = 0; i < 20000; ++i)
    inserts += std::string("INSERT INTO ") + kTable + " VALUES (" + std::to_string(i) + ", 'row " +
               std::to_string(i) + "');\n";
  const std::string truncate = std::string("TRUNCATE ") + kTable;

  std::printf("ratios kelmj -f SCRIPT > FILE / libpq-only program, same lines\n");
  measure("10,000 SELECT 1", argv[1], self, selects, connection, nullptr);
  measure("20,000 single-row INSERT", argv[1], self, inserts, connection, truncate.c_str());
  run_or_die(connection, drop.c_str());
  PQfinish(connection);
  std::remove("/tmp/kelm_statement_bench.out");
  return 0;
}
