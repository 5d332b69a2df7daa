// Long statement lines: kelmj reading a one-line statement of 16 and 64 MB
// with -f and from standard input, against a libpq-only program that reads
// the same file and sends the same SQL, measured in pairs in the same run.
// Then variable substitution against the plain line it produces.
// Prints wall and CPU ratios (medians); nothing here passes or fails.
//
//   tests/harness/with-cluster.sh STATE build/tests/bench/input_bench build/terminal/kelmj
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

// The baseline: read the file whole, send it as one query, print the value.
int run_baseline(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 1;
  std::string text;
  char block[1 << 16];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
  std::fclose(file);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  setenv("PGCLIENTENCODING", "SJIS", 1);
  PGconn* connection = PQconnectdb("");
  if (PQstatus(connection) != CONNECTION_OK) return 2;
  PGresult* result = PQexec(connection, text.c_str());
  const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
  if (ok) std::printf("%s\n", PQgetvalue(result, 0, 0));
  PQclear(result);
  PQfinish(connection);
  return ok ? 0 : 3;
}

using Cost = ChildCost;

// Runs argv with standard input from `input` (or /dev/null) and output to
// /dev/null; with `quiet`, its error stream too.
Cost run_child(const std::vector<std::string>& arguments, const char* input, bool quiet = false) {
  return run_program(arguments, {input, nullptr, quiet});
}

std::string write_file(const std::string& text) { return temporary_file(text, "kelm_input_bench"); }

// A one-line statement of about `size` bytes: a literal of Japanese text with
// 0x5C second bytes and real backslashes, read as the server reads it.
std::string write_statement(std::size_t size, bool escape_string) {
  const std::string piece = "表示能力ソフト C:\\temp\\ データ;";
  std::string text = escape_string ? "SELECT length(E'" : "SELECT length('";
  const std::string escaped_piece = escape_string ? "表示能力ソフト C:\\\\temp\\\\ データ;" : piece;
  while (text.size() < size) text += escaped_piece;
  text += "');\n";
  return write_file(text);
}

// An E'...' statement of about `size` bytes made of `piece` again and again:
// the densities of backslashes an escape string can have.
std::string write_escape_statement(std::size_t size, const std::string& piece) {
  std::string text = "SELECT length(E'";
  while (text.size() < size) text += piece;
  text += "');\n";
  return write_file(text);
}

// kelmj on the server of the environment, quiet, unaligned, tuples only.
std::vector<std::string> kelmj_command(const std::string& kelmj) {
  std::vector<std::string> command = kelmj_connected(kelmj);
  command.insert(command.end(), {"-X", "-A", "-t", "-q"});
  return command;
}

void measure_file(const char* label, const std::string& kelmj, const std::string& self,
                  const std::string& path);

void measure(const char* label, const std::string& kelmj, const std::string& self, std::size_t size,
             bool escape_string) {
  measure_file(label, kelmj, self, write_statement(size, escape_string));
}

void measure_file(const char* label, const std::string& kelmj, const std::string& self,
                  const std::string& path) {
  const std::vector<std::string> connect = kelmj_command(kelmj);
  std::vector<std::string> with_file = connect;
  with_file.push_back("-f");
  with_file.push_back(path);
  const std::vector<std::string> baseline = {self, "--baseline", path};

  std::vector<double> file_wall, file_cpu, stdin_wall, stdin_cpu;
  for (int pair = 0; pair < kPairs; ++pair) {
    const Cost floor = run_child(baseline, nullptr);
    const Cost from_file = run_child(with_file, nullptr);
    const Cost floor_again = run_child(baseline, nullptr);
    const Cost from_stdin = run_child(connect, path.c_str());
    file_wall.push_back(from_file.wall / floor.wall);
    file_cpu.push_back(from_file.cpu / floor.cpu);
    stdin_wall.push_back(from_stdin.wall / floor_again.wall);
    stdin_cpu.push_back(from_stdin.cpu / floor_again.cpu);
  }
  std::printf("%-22s -f: wall %.2f cpu %.2f   stdin: wall %.2f cpu %.2f   (median of %d pairs)\n",
              label, median(file_wall), median(file_cpu), median(stdin_wall), median(stdin_cpu),
              kPairs);
  std::remove(path.c_str());
}

// Variables whose values name other variables eight times, `levels` deep,
// against a script holding the text they produce: the cost of substitution
// against the plain scan of the same line.
void measure_substitution(const std::string& kelmj, int levels) {
  std::string script = "\\set v0 x\n";
  std::string produced = "x";
  for (int level = 1; level <= levels; ++level) {
    script += "\\set v" + std::to_string(level) + " '";
    std::string next;
    for (int reference = 0; reference < 8; ++reference) {
      script += (reference ? " :v" : ":v") + std::to_string(level - 1);
      next += (reference ? " " : "") + produced;
    }
    script += "'\n";
    produced = std::move(next);
  }
  // The server stops at the first word it cannot take; its message is not shown.
  script += "SELECT 1 WHERE :v" + std::to_string(levels) + ";\n";
  const std::string substituted = write_file(script);
  const std::string plain = write_file("SELECT 1 WHERE " + produced + ";\n");
  std::vector<double> wall, cpu;
  for (int pair = 0; pair < kPairs; ++pair) {
    std::vector<std::string> with_variables = kelmj_command(kelmj), without = with_variables;
    with_variables.insert(with_variables.end(), {"-f", substituted});
    without.insert(without.end(), {"-f", plain});
    const Cost floor = run_child(without, nullptr, true);
    const Cost cost = run_child(with_variables, nullptr, true);
    wall.push_back(cost.wall / floor.wall);
    cpu.push_back(cost.cpu / floor.cpu);
  }
  std::printf(
      "%d levels of 8 references (%zu MB produced) / the same line typed out: "
      "wall %.2f cpu %.2f   (median of %d pairs)\n",
      levels, produced.size() >> 20, median(wall), median(cpu), kPairs);
  std::remove(substituted.c_str());
  std::remove(plain.c_str());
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
  std::printf("ratios kelmj / libpq-only program, same SQL\n");
  measure("16 MB line", argv[1], self, std::size_t{16} << 20, false);
  measure("64 MB line", argv[1], self, std::size_t{64} << 20, false);
  measure("16 MB line, E''", argv[1], self, std::size_t{16} << 20, true);
  measure("64 MB line, E''", argv[1], self, std::size_t{64} << 20, true);
  // Every density of backslashes: one in two bytes (x\n), one in eight, one in
  // 64 of Japanese text with 0x5C second bytes, none.
  const std::size_t sixteen = std::size_t{16} << 20;
  measure_file("16 MB E'', x\\n", argv[1], self, write_escape_statement(sixteen, "x\\n"));
  measure_file("16 MB E'', 1 in 8", argv[1], self, write_escape_statement(sixteen, "abcd\\tef"));
  measure_file(
      "16 MB E'', 1 in 50", argv[1], self,
      write_escape_statement(sixteen, "表示能力ソフトのデータを読み込みます。表ソ十予能xyz\\\\"));
  measure_file("16 MB E'', none", argv[1], self, write_escape_statement(sixteen, "表示能力ソフト"));
  measure_substitution(argv[1], 7);
  measure_substitution(argv[1], 8);
  return 0;
}
