// Tab completion on a large catalog: the lookups a Tab makes (the completion
// code itself, complete_for_terminal, on a Terminal's connection, its lookups
// on their own side connection) against a libpq-only program's one
// index-backed prefix query, on 200, 20,000 and 200,000 relations. The
// relations are made by this program in a throwaway database of its own
// (empty unlogged tables r000000..., created a thousand to a transaction, and
// ten with Japanese names, 表示000120...), which is dropped at the end. Pairs of alternating order
// in the same run; each half of a pair is a batch of Tabs. A Tab later on a line takes the
// search_path the first one read; the first on a line reads it again. Prints the medians of the
// paired ratios (wall and this process's CPU), their spread, the time per Tab and the machine's
// load; nothing here passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/completion_bench [PAIRS]
//
// The connection comes from PGHOST, PGPORT, PGUSER and PGDATABASE.

#include <libpq-fe.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/app/completion.h"
#include "terminal/core/side_query.h"
#include "terminal/core/terminal_state.h"
#include "tests/bench/bench_support.h"

namespace {

constexpr const char* kDatabase = "kelm_completion_bench";
constexpr int kTabsPerHalf = 500;  // a half of tens of ms, past the scheduler's noise
constexpr int kBatch = 1000;       // tables made in one transaction (each holds a lock)

// The floor: what a Tab on "r00012" needs, as one query the name index serves
// (the range's ends are the case's).
constexpr const char* kFloorQuery =
    "SELECT c.relname FROM pg_catalog.pg_class c"
    " WHERE c.relname >= $1 AND c.relname < $2"
    " AND c.relkind = ANY ('{r,p,v,m,f}'::\"char\"[])"
    " AND pg_catalog.pg_table_is_visible(c.oid) ORDER BY 1 LIMIT 1000";

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void fail(const char* what, PGconn* connection) {
  std::fprintf(stderr, "%s: %s", what, PQerrorMessage(connection));
  std::exit(1);
}

PGconn* connect_to(const char* database) {
  const char* keywords[] = {"dbname", nullptr};
  const char* values[] = {database, nullptr};
  PGconn* connection = PQconnectdbParams(keywords, values, 1);
  if (PQstatus(connection) != CONNECTION_OK) fail("connect", connection);
  return connection;
}

void run(PGconn* connection, const std::string& sql) {
  PGresult* result = PQexec(connection, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(sql.c_str(), connection);
  PQclear(result);
}

// Tables r<from>..r<to - 1>, six digits each, a batch to a transaction.
void make_relations(PGconn* connection, int from, int to) {
  for (int start = from; start < to; start += kBatch) {
    const int end = std::min(to, start + kBatch) - 1;
    run(connection, "DO $$ BEGIN FOR i IN " + std::to_string(start) + ".." + std::to_string(end) +
                        " LOOP EXECUTE pg_catalog.format('CREATE UNLOGGED TABLE r%s ()',"
                        " pg_catalog.lpad(i::text, 6, '0')); END LOOP; END $$");
  }
  run(connection, "ANALYZE pg_catalog.pg_class");
}

struct Half {
  double wall = 0;
  double cpu = 0;
};

template <typename Tab>
Half timed(const Tab& tab) {
  const double wall = now_seconds(), cpu = cpu_seconds();
  for (int i = 0; i < kTabsPerHalf; ++i) tab();
  return {now_seconds() - wall, cpu_seconds() - cpu};
}

struct Case {
  const char* label;
  std::string line;            // typed before the Tab
  std::size_t found = 0;       // the candidates the Tab must offer
  bool first_on_line = false;  // a new line each time: the search_path read again
  PGconn* floor = nullptr;     // the floor's connection, in the encoding of its range
  const char* range[2] = {"r00012", "r00013"};
};

void compare(Terminal& terminal, const Case& tab_case, int pairs) {
  PGconn* floor = tab_case.floor;
  const auto tab = [&] {
    if (tab_case.first_on_line) completion_set_statement_start("");
    const LineCompletion done =
        complete_for_terminal(terminal, tab_case.line, tab_case.line.size());
    if (done.candidates.size() != tab_case.found) {
      std::fprintf(stderr, "%s: %zu candidates, not %zu\n", tab_case.label, done.candidates.size(),
                   tab_case.found);
      std::exit(1);
    }
  };
  const auto query = [&] {
    PGresult* result =
        PQexecParams(floor, kFloorQuery, 2, nullptr, tab_case.range, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 10)
      fail("floor query", floor);
    PQclear(result);
  };
  tab();  // the side connection opened, the path followed
  query();
  std::vector<double> wall, cpu;
  double tab_wall = 0, floor_wall = 0;
  for (int pair = 0; pair < pairs; ++pair) {
    Half a, b;
    if (pair % 2 == 0) {
      b = timed(query);
      a = timed(tab);
    } else {
      a = timed(tab);
      b = timed(query);
    }
    wall.push_back(a.wall / b.wall);
    cpu.push_back(a.cpu / b.cpu);
    tab_wall += a.wall;
    floor_wall += b.wall;
  }
  const Spread wall_spread = spread_of(wall), cpu_spread = spread_of(cpu);
  std::printf("  %-22s wall %.3f (%.3f-%.3f)  cpu %.3f (%.3f-%.3f)  %.3f / %.3f ms a Tab\n",
              tab_case.label, median(wall), wall_spread.low, wall_spread.high, median(cpu),
              cpu_spread.low, cpu_spread.high, 1e3 * tab_wall / (pairs * kTabsPerHalf),
              1e3 * floor_wall / (pairs * kTabsPerHalf));
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 9;
  if (pairs < 1) {
    std::fprintf(stderr, "usage: %s [PAIRS]\n", argv[0]);
    return 2;
  }
  PGconn* admin = connect_to(environment_value("PGDATABASE").c_str());
  run(admin, std::string("DROP DATABASE IF EXISTS ") + kDatabase);
  run(admin, std::string("CREATE DATABASE ") + kDatabase);

  PGconn* maker = connect_to(kDatabase);
  PQsetClientEncoding(maker, "SJIS");
  PGconn* floor = connect_to(kDatabase);
  // The Japanese range in the Tab's encoding.
  PGconn* floor_sjis = connect_to(kDatabase);
  PQsetClientEncoding(floor_sjis, "SJIS");
  Terminal terminal;
  terminal.session.connection.reset(connect_to(kDatabase));
  PQsetClientEncoding(terminal.session.connection.get(), "SJIS");
  terminal.session.client_encoding = PQclientEncoding(terminal.session.connection.get());

  // r000120..r000129 match "r00012" at every size, 表示000120..表示000129 match
  // "表示00012", and the schema list adds none.
  for (int i = 120; i < 130; ++i)
    run(maker, "CREATE UNLOGGED TABLE 表示000" + std::to_string(i) + " ()");
  const std::vector<Case> cases = {
      {"r00012", "SELECT * FROM r00012", 10, false, floor},
      {"public.r00012", "SELECT * FROM public.r00012", 10, false, floor},
      {"r00012, first on line", "SELECT * FROM r00012", 10, true, floor},
      {"Japanese start",  // (printed as it is: an ASCII label)
       "SELECT * FROM 表示00012",
       10,
       false,
       floor_sjis,
       {"表示00012", "表示00013"}}};
  std::printf(
      "a Tab (complete_for_terminal) / one index-backed query (libpq), "
      "medians of %d pairs of %d Tabs each\n",
      pairs, kTabsPerHalf);
  int made = 0;
  for (const int relations : {200, 20000, 200000}) {
    const double start = now_seconds();
    make_relations(maker, made, relations);
    std::printf("%d relations (%d made in %.1f s), load %s\n", relations, relations - made,
                now_seconds() - start, machine_load().c_str());
    made = relations;
    for (const Case& tab_case : cases) compare(terminal, tab_case, pairs);
  }

  side_connection_close();
  terminal.session.connection.reset();
  PQfinish(floor);
  PQfinish(floor_sjis);
  PQfinish(maker);
  run(admin, std::string("DROP DATABASE ") + kDatabase);
  PQfinish(admin);
  return 0;
}
