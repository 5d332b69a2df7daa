// The loop commands against libpq-only programs doing the same work, measured
// in pairs in the same run (the order alternating):
// - \gexec: one query makes 20,000 statements (`SELECT n`, and single-row
//   INSERTs), kelmj runs them with `\gexec` from a script; the floor runs the
//   same query and PQexec's each cell in order, printing what came back.
// - \watch 0: a one-row query run again and again until it fails on its
//   10,001st run (a division by zero of a sequence's value, since a failure
//   ends the loop); the floor runs the same query as often, each run under
//   the same title with the time, its table printed and flushed as kelmj does.
// Output goes to a file; the bench says whether kelmj's and the floor's files
// are the same (byte for byte for \gexec; the same size for \watch, whose
// titles hold the time). Prints the medians of the ratios (client user+sys
// CPU and wall), their spread and the machine's load; nothing passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/loop_bench build/terminal/kelmj [PAIRS]
//
// The connection comes from PGHOST, PGPORT, PGUSER and PGDATABASE.

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

constexpr int kDefaultPairs = 7;
constexpr int kStatements = 20000;
constexpr int kWatchRuns = 10000;
constexpr const char* kTable = "loop_bench_rows";
constexpr const char* kKitOutput = "/tmp/kelm_loop_bench.kit";
constexpr const char* kFloorOutput = "/tmp/kelm_loop_bench.floor";

// The type oids the aligned format puts on the right.
bool is_number_type(Oid type) {
  constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kNumeric = 1700;
  return type == kInt8 || type == kInt2 || type == kInt4 || type == kNumeric;
}

void pad(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) std::putchar(' ');
}

// The aligned format for the ASCII results of these cases: the title and the
// headers centred, numbers on the right, the last column unpadded.
void print_aligned(const PGresult* result, const char* title) {
  const int columns = PQnfields(result);
  const int rows = PQntuples(result);
  std::vector<std::size_t> widths(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column) {
    std::size_t& width = widths[static_cast<std::size_t>(column)];
    width = std::strlen(PQfname(result, column));
    for (int row = 0; row < rows; ++row)
      width = std::max(width, static_cast<std::size_t>(PQgetlength(result, row, column)));
  }
  std::size_t total = 0;
  for (const std::size_t width : widths) total += width + 3;
  total -= 1;
  if (title != nullptr) {
    const std::size_t length = std::strlen(title);
    if (length < total) pad((total - length) / 2);
    std::printf("%s\n", title);
  }
  for (int column = 0; column < columns; ++column) {
    const std::size_t width = widths[static_cast<std::size_t>(column)];
    const char* name = PQfname(result, column);
    const std::size_t space = width - std::strlen(name);
    std::printf(column == 0 ? " " : " | ");
    pad(space / 2);
    std::fputs(name, stdout);
    pad(space - space / 2);
  }
  std::printf(" \n");
  for (int column = 0; column < columns; ++column) {
    if (column > 0) std::putchar('+');
    for (std::size_t i = 0; i < widths[static_cast<std::size_t>(column)] + 2; ++i)
      std::putchar('-');
  }
  std::putchar('\n');
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t width = widths[static_cast<std::size_t>(column)];
      const char* value = PQgetvalue(result, row, column);
      const std::size_t space = width - static_cast<std::size_t>(PQgetlength(result, row, column));
      std::printf(column == 0 ? " " : " | ");
      if (is_number_type(PQftype(result, column))) {
        pad(space);
        std::fputs(value, stdout);
      } else {
        std::fputs(value, stdout);
        if (column + 1 < columns) pad(space + 1);
      }
    }
    std::putchar('\n');
  }
  std::printf(rows == 1 ? "(%d row)\n\n" : "(%d rows)\n\n", rows);
}

// What a statement's result prints; false for a failure, reported as kelmj does.
bool print_result(PGconn* connection, PGresult* result, const char* title) {
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_TUPLES_OK) {
    print_aligned(result, title);
  } else if (status == PGRES_COMMAND_OK) {
    std::printf("%s\n", PQcmdStatus(result));
  } else {
    std::fprintf(stderr, "%s", PQerrorMessage(connection));
    return false;
  }
  return true;
}

PGconn* connect_or_null() {
  setenv("PGCLIENTENCODING", "SJIS", 1);
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) == CONNECTION_OK) {
    // The set-up's notices ("does not exist, skipping") are no figures.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
    return connection;
  }
  std::fprintf(stderr, "%s", PQerrorMessage(connection));
  PQfinish(connection);
  return nullptr;
}

// \gexec's floor: the query, then each non-NULL cell row by row, left to right.
int run_gexec_floor(const char* query) {
  PGconn* connection = connect_or_null();
  if (connection == nullptr) return 2;
  PGresult* cells = PQexec(connection, query);
  if (PQresultStatus(cells) != PGRES_TUPLES_OK) return 3;
  for (int row = 0; row < PQntuples(cells); ++row) {
    for (int column = 0; column < PQnfields(cells); ++column) {
      if (PQgetisnull(cells, row, column)) continue;
      PGresult* result = PQexec(connection, PQgetvalue(cells, row, column));
      print_result(connection, result, nullptr);
      PQclear(result);
    }
  }
  PQclear(cells);
  PQfinish(connection);
  return 0;
}

// \watch 0's floor: the same title with the time before each run, each run's
// output flushed (a watched pipe sees every run at once), until a run fails.
int run_watch_floor(const char* setup, const char* query) {
  PGconn* connection = connect_or_null();
  if (connection == nullptr) return 2;
  PGresult* prepared = PQexec(connection, setup);
  print_result(connection, prepared, nullptr);
  PQclear(prepared);
  for (;;) {
    const std::time_t now = std::time(nullptr);
    char when[64];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    char title[160];
    std::snprintf(title, sizeof title, "%s (%g 秒ごと)", when, 0.0);
    PGresult* result = PQexec(connection, query);
    const bool ok = print_result(connection, result, title);
    PQclear(result);
    std::fflush(stdout);
    if (!ok) break;
  }
  PQfinish(connection);
  return 0;
}

void run_or_die(PGconn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK) {
    std::fprintf(stderr, "%s: %s", sql.c_str(), PQerrorMessage(connection));
    std::exit(1);
  }
  PQclear(result);
}

std::string file_text(const char* path) {
  std::string text;
  if (FILE* file = std::fopen(path, "rb")) {
    char block[1 << 16];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
    std::fclose(file);
  }
  return text;
}

struct Case {
  const char* label;
  std::string script;              // kelmj's -f script
  std::vector<std::string> floor;  // the floor's arguments after the program
  std::string before;              // run ahead of every run of either side, or empty
  bool same_bytes;                 // outputs compared byte for byte, else by size
};

void measure(const Case& each, const std::string& kelmj, const std::string& self,
             PGconn* connection, int pairs) {
  const std::string script = temporary_file(each.script, "kelm_loop_bench");
  std::vector<std::string> kit = kelmj_connected(kelmj);
  kit.insert(kit.end(), {"-X", "-f", script});
  std::vector<std::string> floor = {self};
  floor.insert(floor.end(), each.floor.begin(), each.floor.end());
  std::vector<double> wall, cpu;
  ChildCost kit_total, floor_total;
  bool alike = true;
  for (int pair = 0; pair < pairs; ++pair) {
    ChildCost kit_cost, floor_cost;
    for (int turn = 0; turn < 2; ++turn) {
      if (!each.before.empty()) run_or_die(connection, each.before);
      if ((turn == 0) == (pair % 2 == 0))
        floor_cost = run_program(floor, {nullptr, kFloorOutput, true});
      else
        kit_cost = run_program(kit, {nullptr, kKitOutput, true});
    }
    wall.push_back(kit_cost.wall / floor_cost.wall);
    cpu.push_back(kit_cost.cpu / floor_cost.cpu);
    kit_total.wall += kit_cost.wall;
    kit_total.cpu += kit_cost.cpu;
    floor_total.wall += floor_cost.wall;
    floor_total.cpu += floor_cost.cpu;
    const std::string kit_text = file_text(kKitOutput);
    const std::string floor_text = file_text(kFloorOutput);
    alike =
        alike && (each.same_bytes ? kit_text == floor_text : kit_text.size() == floor_text.size());
  }
  const Spread wall_spread = spread_of(wall);
  const Spread cpu_spread = spread_of(cpu);
  std::printf(
      "%-24s cpu %.2f (%.2f-%.2f)  wall %.2f (%.2f-%.2f)  mean per run kelmj %.3f s cpu %.3f s "
      "wall, floor %.3f s cpu %.3f s wall; outputs %s\n",
      each.label, median(cpu), cpu_spread.low, cpu_spread.high, median(wall), wall_spread.low,
      wall_spread.high, kit_total.cpu / pairs, kit_total.wall / pairs, floor_total.cpu / pairs,
      floor_total.wall / pairs,
      alike ? (each.same_bytes ? "identical" : "of the same size") : "DIFFER");
  std::fflush(stdout);
  std::remove(script.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--gexec-floor") == 0) return run_gexec_floor(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--watch-floor") == 0)
    return run_watch_floor(argv[2], argv[3]);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s KELMJ [PAIRS]\n", argv[0]);
    return 2;
  }
  const int pairs = argc == 3 ? std::max(1, std::atoi(argv[2])) : kDefaultPairs;
  setenv("KELM_CONSOLE_CONVERSION", "off", 1);
  unsetenv("PAGER");
  const std::string self = own_program_path();
  if (self.empty()) return 1;
  PGconn* connection = connect_or_null();
  if (connection == nullptr) return 1;
  const std::string table = kTable;
  run_or_die(connection, "DROP TABLE IF EXISTS " + table);
  run_or_die(connection, "CREATE UNLOGGED TABLE " + table + " (id int, name text)");

  const std::string count = std::to_string(kStatements);
  const std::string selects = "SELECT 'SELECT ' || n FROM generate_series(1, " + count + ") AS n";
  const std::string inserts = "SELECT format('INSERT INTO " + table +
                              " VALUES (%s, %L)', n, 'row ' || n) FROM generate_series(1, " +
                              count + ") AS n";
  // Constant folding would fail the first run of a plain 1/0: the divisor is
  // the sequence's value, zero on run kWatchRuns + 1.
  const std::string setup = "CREATE TEMP SEQUENCE loop_bench_runs";
  const std::string watched = "SELECT n AS run, 1 / (" + std::to_string(kWatchRuns + 1) +
                              " - n) AS guard, 'watched text' AS word "
                              "FROM nextval('loop_bench_runs') AS n";

  std::printf("kelmj -X -f SCRIPT > FILE / a libpq-only program, median (spread) of %d pairs\n",
              pairs);
  std::printf("load before: %s\n", machine_load().c_str());
  const std::vector<Case> cases = {
      {"\\gexec 20,000 SELECT n", selects + " \\gexec\n", {"--gexec-floor", selects}, "", true},
      {"\\gexec 20,000 INSERT",
       inserts + " \\gexec\n",
       {"--gexec-floor", inserts},
       "TRUNCATE " + table,
       true},
      {"\\watch 0, 10,000 runs",
       setup + ";\n" + watched + " \\watch 0\n",
       {"--watch-floor", setup, watched},
       "",
       false},
  };
  for (const Case& each : cases) measure(each, argv[1], self, connection, pairs);
  std::printf("load after: %s\n", machine_load().c_str());
  run_or_die(connection, "DROP TABLE " + table);
  PQfinish(connection);
  std::remove(kKitOutput);
  std::remove(kFloorOutput);
  return 0;
}
