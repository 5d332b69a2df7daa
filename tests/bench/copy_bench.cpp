// Times `\copy t from file` and `\copy t to file` of a million rows in kelmj
// against a libpq-only program doing the same work (COPY in 64 KiB blocks, rows
// written through a 64 KiB buffer), paired in the same run; then the same rows
// as COPY ... FROM STDIN data inside a script run with -f, in text and in CSV. Each side runs as a
// child process, so its client CPU comes from the kernel's account of it.
// Both sides start as new programs, so both pay for loading libpq and
// connecting. Prints the ratios; nothing here passes or fails.
//
//   copy_bench KELMJ [ROWS] [ROUNDS]
// with the server's connection settings in PGHOST, PGPORT, PGUSER, PGDATABASE
// (tests/harness/with-cluster.sh sets them).

#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "tests/bench/bench_support.h"

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr const char* kTextCopy = "COPY copy_bench_rows FROM STDIN;";
constexpr const char* kCsvCopy = "COPY copy_bench_rows FROM STDIN (FORMAT csv);";

struct Cost {
  double wall = 0;  // seconds
  double cpu = 0;   // user and system seconds of the child
  bool ok = false;
};

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void ignore_notice(void*, const char*) {}

PGconn* connect_or_die() {
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) != CONNECTION_OK) {
    std::fprintf(stderr, "copy_bench: %s", PQerrorMessage(connection));
    std::exit(1);
  }
  PQsetNoticeProcessor(connection, ignore_notice, nullptr);
  return connection;
}

void run_or_die(PGconn* connection, const char* sql) {
  PGresult* result = PQexec(connection, sql);
  if (PQresultStatus(result) != PGRES_COMMAND_OK) {
    std::fprintf(stderr, "copy_bench: %s: %s", sql, PQerrorMessage(connection));
    std::exit(1);
  }
  PQclear(result);
}

// Rows with Shift_JIS text whose second bytes are backslashes (表, ソ), as
// the kit's users have them.
void write_rows(const std::string& path, int rows) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (int r = 0; r < rows; ++r)
    std::fprintf(file, "%d\tname-%d \x95\x5c\x83\x5c\t%d.25\t2026-12-%02d\n", r, r % 9973, r,
                 r % 28 + 1);
  std::fclose(file);
}

// The rows as CSV, each text field quoted.
void write_csv_rows(const std::string& path, int rows) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (int r = 0; r < rows; ++r)
    std::fprintf(file, "%d,\"name-%d \x95\x5c\x83\x5c, \"\"q\"\"\",%d.25,2026-12-%02d\n", r,
                 r % 9973, r, r % 28 + 1);
  std::fclose(file);
}

// A script: the statement, the data, its end.
void write_script(const std::string& path, const char* statement, const std::string& data) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fprintf(file, "%s\n", statement);
  std::fwrite(data.data(), 1, data.size(), file);
  std::fputs("\\.\n", file);
  std::fclose(file);
}

// Runs the function in a child process; its cost as the kernel counts it.
template <typename Work>
Cost in_child(Work work) {
  const double start = now_seconds();
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Cost cost;
  cost.wall = now_seconds() - start;
  cost.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

bool finish(PGconn* connection) {
  bool ok = true;
  while (PGresult* result = PQgetResult(connection)) {
    ok = ok && PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
  }
  return ok;
}

bool baseline_in(const std::string& path,
                 const char* statement = "COPY copy_bench_rows FROM STDIN") {
  PGconn* connection = connect_or_die();
  PGresult* started = PQexec(connection, statement);
  if (PQresultStatus(started) != PGRES_COPY_IN) return false;
  PQclear(started);
  FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<char> block(kBlockBytes);
  std::size_t count;
  while ((count = std::fread(block.data(), 1, block.size(), file)) > 0)
    if (PQputCopyData(connection, block.data(), static_cast<int>(count)) != 1) return false;
  std::fclose(file);
  const bool ok = PQputCopyEnd(connection, nullptr) == 1 && finish(connection);
  PQfinish(connection);
  return ok;
}

bool baseline_out(const std::string& path) {
  PGconn* connection = connect_or_die();
  PGresult* started = PQexec(connection, "COPY copy_bench_rows TO STDOUT");
  if (PQresultStatus(started) != PGRES_COPY_OUT) return false;
  PQclear(started);
  FILE* file = std::fopen(path.c_str(), "wb");
  std::vector<char> buffer(kBlockBytes);
  std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  char* row = nullptr;
  int length;
  while ((length = PQgetCopyData(connection, &row, 0)) > 0) {
    std::fwrite(row, 1, static_cast<std::size_t>(length), file);
    PQfreemem(row);
  }
  const bool ok = std::fclose(file) == 0 && length == -1 && finish(connection);
  PQfinish(connection);
  return ok;
}

// The baseline runs as a program of its own, as kelmj does.
bool baseline(const char* direction, const std::string& path) {
  const char* argv[] = {"copy_bench", direction, path.c_str(), nullptr};
  execv("/proc/self/exe", const_cast<char* const*>(argv));
  return false;
}

bool kelmj_copy(const char* kelmj, const std::string& command) {
  const std::string port = setting("PGPORT");
  const char* argv[] = {kelmj,
                        "-X",
                        "-q",
                        "-h",
                        setting("PGHOST"),
                        "-p",
                        port.c_str(),
                        "-d",
                        setting("PGDATABASE"),
                        "-U",
                        setting("PGUSER"),
                        "-c",
                        command.c_str(),
                        nullptr};
  execv(kelmj, const_cast<char* const*>(argv));
  return false;
}

// The script with -f, or (piped) as standard input.
bool kelmj_script(const char* kelmj, const std::string& path, bool piped = false) {
  const std::string port = setting("PGPORT");
  if (piped && std::freopen(path.c_str(), "rb", stdin) == nullptr) return false;
  const char* argv[] = {kelmj,
                        "-X",
                        "-q",
                        "-h",
                        setting("PGHOST"),
                        "-p",
                        port.c_str(),
                        "-d",
                        setting("PGDATABASE"),
                        "-U",
                        setting("PGUSER"),
                        piped ? nullptr : "-f",
                        path.c_str(),
                        nullptr};
  execv(kelmj, const_cast<char* const*>(argv));
  return false;
}

std::string file_bytes(const std::string& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::vector<char> block(kBlockBytes);
    std::size_t count;
    while ((count = std::fread(block.data(), 1, block.size(), file)) > 0)
      text.append(block.data(), count);
    std::fclose(file);
  }
  return text;
}

struct Pairs {
  std::vector<double> cpu_ratio;
  std::vector<double> wall_ratio;
  double kit_cpu = 0, base_cpu = 0;

  void add(const Cost& kit, const Cost& base) {
    cpu_ratio.push_back(kit.cpu / base.cpu);
    wall_ratio.push_back(kit.wall / base.wall);
    kit_cpu += kit.cpu;
    base_cpu += base.cpu;
  }
  void print(const char* label) const {
    const double rounds = static_cast<double>(cpu_ratio.size());
    std::printf(
        "%-22s client CPU kelmj %.3f s, libpq %.3f s (mean)  ratio median %.2f  "
        "wall ratio median %.2f\n",
        label, kit_cpu / rounds, base_cpu / rounds, median(cpu_ratio), median(wall_ratio));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_bench KELMJ [ROWS] [ROUNDS]\n");
    return 2;
  }
  if (argc == 3 && std::strcmp(argv[1], "--baseline-in") == 0) return baseline_in(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--baseline-out") == 0)
    return baseline_out(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--baseline-in-csv") == 0)
    return baseline_in(argv[2], kCsvCopy) ? 0 : 1;
  const char* kelmj = argv[1];
  const int rows = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  // The same conversion work on the server for both sides.
  setenv("PGCLIENTENCODING", "SJIS", 1);

  char folder_template[] = "/tmp/copy_bench.XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  const std::string source = folder + "/rows.txt";
  const std::string kit_out = folder + "/kelmj.out";
  const std::string base_out = folder + "/libpq.out";
  write_rows(source, rows);

  PGconn* connection = connect_or_die();
  run_or_die(connection, "DROP TABLE IF EXISTS copy_bench_rows");
  run_or_die(connection,
             "CREATE UNLOGGED TABLE copy_bench_rows (id int, name text, value numeric, day date)");

  Pairs copy_in, copy_out;
  bool same_bytes = true;
  bool all_ok = true;
  for (int round = 0; round < rounds; ++round) {
    // Alternate which side goes first, so that neither always finds a warm cache.
    const bool kit_first = round % 2 == 0;
    Cost kit, base;
    for (int side = 0; side < 2; ++side) {
      run_or_die(connection, "TRUNCATE copy_bench_rows");
      if ((side == 0) == kit_first)
        kit = in_child([&] { return kelmj_copy(kelmj, "\\copy copy_bench_rows from " + source); });
      else
        base = in_child([&] { return baseline("--baseline-in", source); });
    }
    copy_in.add(kit, base);
    all_ok = all_ok && kit.ok && base.ok;

    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == kit_first)
        kit = in_child([&] { return kelmj_copy(kelmj, "\\copy copy_bench_rows to " + kit_out); });
      else
        base = in_child([&] { return baseline("--baseline-out", base_out); });
    }
    copy_out.add(kit, base);
    all_ok = all_ok && kit.ok && base.ok;
    same_bytes = same_bytes && file_bytes(kit_out) == file_bytes(base_out);
  }
  same_bytes = same_bytes && file_bytes(kit_out) == file_bytes(source);

  // COPY data inside a script, read from the script's own stream.
  const std::string csv_source = folder + "/rows.csv";
  const std::string text_script = folder + "/text.sql";
  const std::string csv_script = folder + "/csv.sql";
  write_csv_rows(csv_source, rows);
  write_script(text_script, kTextCopy, file_bytes(source));
  write_script(csv_script, kCsvCopy, file_bytes(csv_source));
  Pairs script_text, script_csv, piped_text;
  for (int round = 0; round < rounds; ++round) {
    const bool kit_first = round % 2 == 0;
    for (Pairs* pairs : {&script_text, &script_csv, &piped_text}) {
      const bool csv = pairs == &script_csv;
      Cost kit, base;
      for (int side = 0; side < 2; ++side) {
        run_or_die(connection, "TRUNCATE copy_bench_rows");
        if ((side == 0) == kit_first)
          kit = in_child([&] {
            return kelmj_script(kelmj, csv ? csv_script : text_script, pairs == &piped_text);
          });
        else
          base = in_child([&] {
            return baseline(csv ? "--baseline-in-csv" : "--baseline-in", csv ? csv_source : source);
          });
      }
      pairs->add(kit, base);
      all_ok = all_ok && kit.ok && base.ok;
    }
  }

  std::printf("%d rows, %d paired rounds, %zu bytes of data\n", rows, rounds,
              file_bytes(source).size());
  copy_in.print("\\copy from file");
  copy_out.print("\\copy to file");
  script_text.print("COPY data in a script");
  script_csv.print("CSV data in a script");
  piped_text.print("COPY data, stdin");
  std::printf("all copies succeeded: %s; files written are identical to the source: %s\n",
              all_ok ? "yes" : "NO", same_bytes ? "yes" : "NO");

  run_or_die(connection, "DROP TABLE copy_bench_rows");
  PQfinish(connection);
  for (const std::string& path : {source, kit_out, base_out}) std::remove(path.c_str());
  rmdir(folder.c_str());
  return 0;
}
