// Peak memory of printing a 1M-row, 5-column result, against a libpq-only
// program that holds the same result and writes its values, measured in the
// same run. Each measurement runs in a child process of its own, so that its
// peak resident size is its own. With a server reachable through the usual
// PG* environment the result comes from the server; otherwise it is built in
// memory with libpq. Beside it, the printer fed a list of one pointer per cell
// (how results were printed before), for memory and for print time. Prints the
// ratios; nothing here passes or fails.

#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "terminal/output/table_printer.h"
#include "terminal/text/shift_jis.h"
#include "tests/bench/bench_support.h"

namespace {

constexpr int kRowCount = 1'000'000;
constexpr int kColumnCount = 5;
constexpr int kPairs = 3;
constexpr const char* kQuery =
    "SELECT g AS id, g * 2 AS twice, 'name-' || (g % 9973) AS name, g * 0.25 AS quarter,"
    " CASE WHEN g % 7 = 0 THEN NULL ELSE 'x' END AS flag"
    " FROM generate_series(1, 1000000) AS g";

PGresult* server_result() {
  PGconn* connection = PQconnectdb("");
  PGresult* result = nullptr;
  if (PQstatus(connection) == CONNECTION_OK) {
    result = PQexec(connection, kQuery);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
      PQclear(result);
      result = nullptr;
    }
  }
  PQfinish(connection);
  return result;
}

PGresult* built_result() {
  PGresult* result = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
  static const char* const names[kColumnCount] = {"id", "twice", "name", "quarter", "flag"};
  static const Oid types[kColumnCount] = {23, 23, 25, 1700, 25};
  PGresAttDesc attributes[kColumnCount];
  for (int c = 0; c < kColumnCount; ++c)
    attributes[c] = {const_cast<char*>(names[c]), 0, 0, 0, types[c], -1, -1};
  PQsetResultAttrs(result, kColumnCount, attributes);
  for (int r = 0; r < kRowCount; ++r) {
    const int g = r + 1;
    const std::string values[kColumnCount] = {
        std::to_string(g), std::to_string(g * 2), "name-" + std::to_string(g % 9973),
        std::to_string(g / 4) + "." + std::to_string(g % 4 * 25), "x"};
    for (int c = 0; c < kColumnCount; ++c) {
      const bool null = c == 4 && g % 7 == 0;
      PQsetvalue(result, r, c, null ? nullptr : const_cast<char*>(values[c].c_str()),
                 null ? -1 : static_cast<int>(values[c].size()));
    }
  }
  return result;
}

bool use_server = false;

PGresult* fetch_result() { return use_server ? server_result() : built_result(); }

// The floor: the values written one by one, nothing else held.
void write_plainly(const PGresult* result, FILE* sink) {
  for (int r = 0; r < PQntuples(result); ++r) {
    for (int c = 0; c < PQnfields(result); ++c) {
      std::fputs(PQgetvalue(result, r, c), sink);
      std::fputc(c + 1 < PQnfields(result) ? '|' : '\n', sink);
    }
  }
}

// As the printer was fed before it read results in place: a list of one
// pointer per cell, then render_table.
void render_from_cell_list(const PGresult* result, const QueryFormatOptions& options, FILE* sink) {
  const int columns = PQnfields(result);
  const int rows = PQntuples(result);
  std::vector<const char*> headers;
  std::string alignment;
  for (int c = 0; c < columns; ++c) {
    headers.push_back(PQfname(result, c));
    alignment += PQftype(result, c) == 25 ? 'l' : 'r';
  }
  headers.push_back(nullptr);
  std::vector<const char*> cells;
  cells.reserve(static_cast<std::size_t>(rows) * columns + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      cells.push_back(PQgetisnull(result, r, c) ? "" : PQgetvalue(result, r, c));
  cells.push_back(nullptr);
  const char* footers[] = {"(1000000 rows)", nullptr};
  render_table(nullptr, headers.data(), cells.data(), footers, alignment.c_str(), options.table,
               {sink, false, shift_jis_encoding()});
}

enum class Work { Plain, Printer, CellList };

struct Measurement {
  long peak_kib = -1;
  double seconds = 0;  // of the printing alone, the result already at hand
};

// A child does the work, so that its peak resident size is its own.
Measurement measure(Work work, const QueryFormatOptions& options) {
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    PGresult* result = fetch_result();
    if (result == nullptr) _exit(1);
    FILE* sink = std::fopen("/dev/null", "w");
    const double start = now_seconds();
    switch (work) {
      case Work::Plain: write_plainly(result, sink); break;
      case Work::Printer:
        render_result(result, options, {sink, false, shift_jis_encoding()});
        break;
      case Work::CellList: render_from_cell_list(result, options, sink); break;
    }
    std::fclose(sink);
    const double seconds = now_seconds() - start;
    if (write(report[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
    PQclear(result);
    _exit(0);
  }
  close(report[1]);
  Measurement measurement;
  int status = 0;
  rusage usage{};
  const bool read_time =
      child > 0 && read(report[0], &measurement.seconds, sizeof measurement.seconds) ==
                       static_cast<ssize_t>(sizeof measurement.seconds);
  close(report[0]);
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0 || !read_time)
    return {};
  measurement.peak_kib = usage.ru_maxrss;
  return measurement;
}

}  // namespace

int main() {
  {
    PGconn* probe = PQconnectdb("");
    use_server = PQstatus(probe) == CONNECTION_OK;
    PQfinish(probe);
  }
  std::printf("result of %d rows x %d columns from %s; %d paired runs, medians\n", kRowCount,
              kColumnCount, use_server ? "the server" : "memory (no server reachable)", kPairs);

  QueryFormatOptions options;
  options.table.pager = false;
  options.table.field_separator = "|";
  options.table.record_separator = "\n";
  const struct {
    const char* label;
    OutputFormat format;
    bool expanded;
  } runs[] = {
      {"aligned", OutputFormat::FormatAligned, false},
      {"unaligned", OutputFormat::FormatUnaligned, false},
      {"aligned expanded", OutputFormat::FormatAligned, true},
  };
  for (const auto& run : runs) {
    options.table.format = run.format;
    options.table.expanded = run.expanded;
    std::vector<double> printer_ratios, list_ratios, time_ratios;
    Measurement plain, printer, list;
    for (int pair = 0; pair < kPairs; ++pair) {
      plain = measure(Work::Plain, options);
      printer = measure(Work::Printer, options);
      list = measure(Work::CellList, options);
      if (plain.peak_kib <= 0 || printer.peak_kib <= 0 || list.peak_kib <= 0) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
      }
      const auto plain_peak = static_cast<double>(plain.peak_kib);
      printer_ratios.push_back(static_cast<double>(printer.peak_kib) / plain_peak);
      list_ratios.push_back(static_cast<double>(list.peak_kib) / plain_peak);
      time_ratios.push_back(printer.seconds / list.seconds);
    }
    std::printf(
        "%-17s peak: libpq only %7ld KiB  printer %7ld KiB  ratio %.3f"
        "  (with a cell list: %.3f)  print time against the cell list %.2f\n",
        run.label, plain.peak_kib, printer.peak_kib, median(printer_ratios), median(list_ratios),
        median(time_ratios));
  }
  return 0;
}
