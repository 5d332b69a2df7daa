// Times `\copy t from file` and `\copy t to file` of a million rows in kelmj
// against a libpq-only program doing the same work (COPY in 64 KiB blocks, rows
// written through a 64 KiB buffer), paired in the same run, in text and in CSV
// (quoted fields with commas, doubled quotes and, in one row of 100, a CR LF);
// then the same rows as COPY ... FROM STDIN data inside a script run with -f
// and piped to standard input, in text and in CSV. Each side runs as a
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

// The same rows as a spreadsheet's CSV would hold them, in the form the
// server writes them back (quoted only where a field needs it).
void write_csv_rows(const std::string& path, int rows) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  for (int r = 0; r < rows; ++r)
    std::fprintf(file, "%d,\"name-%d \x95\x5c\x83\x5c, \"\"q\"\"%s\",%d.25,2026-12-%02d\n", r,
                 r % 9973, r % 100 == 0 ? "\r\nnext" : "", r, r % 28 + 1);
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

bool baseline_in(const std::string& path, bool csv) {
  PGconn* connection = connect_or_die();
  PGresult* started = PQexec(connection, csv ? "COPY copy_bench_rows FROM STDIN WITH (FORMAT csv)"
                                             : "COPY copy_bench_rows FROM STDIN");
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

bool baseline_out(const std::string& path, bool csv) {
  PGconn* connection = connect_or_die();
  PGresult* started = PQexec(connection, csv ? "COPY copy_bench_rows TO STDOUT WITH (FORMAT csv)"
                                             : "COPY copy_bench_rows TO STDOUT");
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
bool baseline(const char* direction, const std::string& path, bool csv) {
  const char* argv[] = {"copy_bench", direction, path.c_str(), csv ? "csv" : nullptr, nullptr};
  execv("/proc/self/exe", const_cast<char* const*>(argv));
  return false;
}

// kelmj on the test server with one option and its value; a null option ends
// the arguments there.
bool exec_kelmj(const char* kelmj, const char* option, const std::string& value) {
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
                        option,
                        value.c_str(),
                        nullptr};
  execv(kelmj, const_cast<char* const*>(argv));
  return false;
}

bool kelmj_copy(const char* kelmj, const std::string& command) {
  return exec_kelmj(kelmj, "-c", command);
}

// kelmj running a script, from -f or as its standard input.
bool kelmj_script(const char* kelmj, const std::string& path, bool piped) {
  if (!piped) return exec_kelmj(kelmj, "-f", path);
  if (std::freopen(path.c_str(), "rb", stdin) == nullptr) return false;
  return exec_kelmj(kelmj, nullptr, path);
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

// The lines of a file in order; the server may give rows back in another
// order than they went in.
std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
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
    const auto [cpu_low, cpu_high] = std::minmax_element(cpu_ratio.begin(), cpu_ratio.end());
    const auto [wall_low, wall_high] = std::minmax_element(wall_ratio.begin(), wall_ratio.end());
    std::printf(
        "%-22s client CPU kelmj %.3f s, libpq %.3f s (mean)  ratio median %.2f (%.2f-%.2f)  "
        "wall ratio median %.2f (%.2f-%.2f)\n",
        label, kit_cpu / rounds, base_cpu / rounds, median(cpu_ratio), *cpu_low, *cpu_high,
        median(wall_ratio), *wall_low, *wall_high);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_bench KELMJ [ROWS] [ROUNDS]\n");
    return 2;
  }
  const bool csv_baseline = argc == 4 && std::strcmp(argv[3], "csv") == 0;
  if ((argc == 3 || csv_baseline) && std::strcmp(argv[1], "--baseline-in") == 0)
    return baseline_in(argv[2], csv_baseline) ? 0 : 1;
  if ((argc == 3 || csv_baseline) && std::strcmp(argv[1], "--baseline-out") == 0)
    return baseline_out(argv[2], csv_baseline) ? 0 : 1;
  const char* kelmj = argv[1];
  const int rows = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
  // The same conversion work on the server for both sides.
  setenv("PGCLIENTENCODING", "SJIS", 1);

  char folder_template[] = "/tmp/copy_bench.XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  const std::string text_source = folder + "/rows.txt";
  const std::string csv_source = folder + "/rows.csv";
  const std::string kit_out = folder + "/kelmj.out";
  const std::string base_out = folder + "/libpq.out";
  write_rows(text_source, rows);
  write_csv_rows(csv_source, rows);

  PGconn* connection = connect_or_die();
  run_or_die(connection, "DROP TABLE IF EXISTS copy_bench_rows");
  run_or_die(connection,
             "CREATE UNLOGGED TABLE copy_bench_rows (id int, name text, value numeric, day date)");

  std::printf("%d rows, %d paired rounds\n", rows, rounds);
  bool all_ok = true;
  for (const bool csv : {false, true}) {
    const std::string& source = csv ? csv_source : text_source;
    const std::string options = csv ? " with (format csv)" : "";
    Pairs copy_in, copy_out;
    bool same_bytes = true;
    for (int round = 0; round < rounds; ++round) {
      // Alternate which side goes first, so that neither always finds a warm cache.
      const bool kit_first = round % 2 == 0;
      Cost kit, base;
      for (int side = 0; side < 2; ++side) {
        run_or_die(connection, "TRUNCATE copy_bench_rows");
        if ((side == 0) == kit_first)
          kit = in_child(
              [&] { return kelmj_copy(kelmj, "\\copy copy_bench_rows from " + source + options); });
        else
          base = in_child([&] { return baseline("--baseline-in", source, csv); });
      }
      copy_in.add(kit, base);
      all_ok = all_ok && kit.ok && base.ok;

      for (int side = 0; side < 2; ++side) {
        if ((side == 0) == kit_first)
          kit = in_child(
              [&] { return kelmj_copy(kelmj, "\\copy copy_bench_rows to " + kit_out + options); });
        else
          base = in_child([&] { return baseline("--baseline-out", base_out, csv); });
      }
      copy_out.add(kit, base);
      all_ok = all_ok && kit.ok && base.ok;
      same_bytes = same_bytes && file_bytes(kit_out) == file_bytes(base_out);
    }
    same_bytes =
        same_bytes && sorted_lines(file_bytes(kit_out)) == sorted_lines(file_bytes(source));
    std::printf("%s: %zu bytes of data\n", csv ? "CSV" : "text", file_bytes(source).size());
    copy_in.print(csv ? "\\copy from file, CSV" : "\\copy from file");
    copy_out.print(csv ? "\\copy to file, CSV" : "\\copy to file");
    std::printf(
        "files written are identical (kelmj's and libpq's) and hold the source's lines: %s\n",
        same_bytes ? "yes" : "NO");
  }

  // COPY data inside a script, read from the script's own stream.
  const std::string text_script = folder + "/text.sql";
  const std::string csv_script = folder + "/csv.sql";
  write_script(text_script, "COPY copy_bench_rows FROM STDIN;", file_bytes(text_source));
  write_script(csv_script, "COPY copy_bench_rows FROM STDIN (FORMAT csv);", file_bytes(csv_source));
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
          base = in_child(
              [&] { return baseline("--baseline-in", csv ? csv_source : text_source, csv); });
      }
      pairs->add(kit, base);
      all_ok = all_ok && kit.ok && base.ok;
    }
  }
  script_text.print("COPY data in a script");
  script_csv.print("CSV data in a script");
  piped_text.print("COPY data, stdin");
  std::printf("all copies succeeded: %s\n", all_ok ? "yes" : "NO");

  run_or_die(connection, "DROP TABLE copy_bench_rows");
  PQfinish(connection);
  for (const std::string& path :
       {text_source, csv_source, kit_out, base_out, text_script, csv_script})
    std::remove(path.c_str());
  rmdir(folder.c_str());
  return 0;
}
