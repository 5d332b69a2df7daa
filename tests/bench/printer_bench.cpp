// Times render_table on a million synthetic rows against writing the same bytes
// with one plain fwrite per line, measured in the same run. Prints the ratios;
// nothing here passes or fails. A table of Japanese names in Shift_JIS and in
// UTF-8 shows what measuring UTF-8 by its columns costs against counting bytes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "terminal/output/table_printer.h"
#include "terminal/text/shift_jis.h"
#include "tests/bench/bench_support.h"

namespace {

constexpr int kRowCount = 1'000'000;

// cells points into the strings of storage, so storage must outlive it and stay unchanged. Moving
// the table keeps the pointers good, but a copy's cells would still point into the original.
struct SyntheticTable {
  std::vector<std::string> storage;
  std::vector<const char*> cells;
};

// The names' words: ASCII, or Japanese in one encoding.
struct NameWords {
  std::string name;
  std::string more;
};

const NameWords kAsciiWords{"name-", " & <more>"};
// Plain literals are Shift_JIS here, u8 ones UTF-8.
const NameWords kShiftJisWords{"名前ｶﾅ-", " と <更に>"};
const NameWords kUtf8Words{reinterpret_cast<const char*>(u8"名前ｶﾅ-"),
                           reinterpret_cast<const char*>(u8" と <更に>")};

SyntheticTable make_table(const NameWords& words = kAsciiWords) {
  SyntheticTable table;
  table.storage.reserve(kRowCount * 3);
  for (int r = 0; r < kRowCount; ++r) {
    table.storage.push_back(std::to_string(r));
    table.storage.push_back(words.name + std::to_string(r % 9973) + (r % 7 == 0 ? words.more : ""));
    table.storage.push_back(std::to_string(r * 0.25));
  }
  for (const std::string& cell : table.storage) table.cells.push_back(cell.c_str());
  table.cells.push_back(nullptr);
  return table;
}

// Returns everything written to the file. The rewind is also what allows reading after writing on
// the same stream.
std::string read_back(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char block[1 << 16];
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
  return text;
}

// The render time.
double measure(const char* label, const SyntheticTable& table, const TableFormatOptions& options,
               int encoding) {
  static const char* const headers[] = {"id", "name", "value", nullptr};
  static const char* const footers[] = {"(1000000 rows)", nullptr};

  FILE* rendered = std::tmpfile();
  double start = now_seconds();
  render_table("bench", headers, table.cells.data(), footers, "rlr", options,
               {rendered, false, encoding});
  std::fflush(rendered);
  const double render_time = now_seconds() - start;
  const std::string bytes = read_back(rendered);
  std::fclose(rendered);

  FILE* plain = std::tmpfile();
  start = now_seconds();
  for (std::size_t begin = 0; begin < bytes.size();) {
    std::size_t end = bytes.find('\n', begin);
    end = end == std::string::npos ? bytes.size() : end + 1;
    std::fwrite(bytes.data() + begin, 1, end - begin, plain);
    begin = end;
  }
  std::fflush(plain);
  const double baseline_time = now_seconds() - start;
  std::fclose(plain);

  std::printf("%-18s %10zu bytes  render %.3f s  fwrite per line %.3f s  ratio %.2f\n", label,
              bytes.size(), render_time, baseline_time, render_time / baseline_time);
  return render_time;
}

// The pager's measure of what fits, against the pager of every table: both
// page the million rows (through a pager that reads them away), the one
// after measuring its first block. Pairs in alternating order, so that
// neither always runs first; the median of their ratios.
double paged_seconds(const SyntheticTable& table, TableFormatOptions options, bool always,
                     int encoding) {
  static const char* const headers[] = {"id", "name", "value", nullptr};
  options.pager_always = always;
  FILE* direct = std::tmpfile();
  const double start = now_seconds();
  render_table(nullptr, headers, table.cells.data(), nullptr, "rlr", options,
               {direct, true, encoding});
  const double seconds = now_seconds() - start;
  std::fclose(direct);
  return seconds;
}

void measure_pager_fit(const char* label, const SyntheticTable& table, TableFormatOptions options,
                       int encoding) {
  ::setenv("PAGER", "cat > /dev/null", 1);
  options.format = OutputFormat::FormatAligned;
  options.expanded = false;
  options.border = 1;
  options.pager = true;
  std::vector<double> ratios;
  for (int pair = 0; pair < 6; ++pair) {
    const bool fit_first = pair % 2 == 0;
    const double first = paged_seconds(table, options, !fit_first, encoding);
    const double second = paged_seconds(table, options, fit_first, encoding);
    ratios.push_back(fit_first ? first / second : second / first);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("%-18s fit against always, median of 6 pairs: ratio %.2f (%.2f-%.2f)\n", label,
              (ratios[2] + ratios[3]) / 2, ratios.front(), ratios.back());
}

}  // namespace

int main() {
  const SyntheticTable table = make_table();
  TableFormatOptions options;
  options.pager = false;
  options.field_separator = "|";
  options.record_separator = "\n";

  const struct {
    const char* label;
    OutputFormat format;
    bool expanded;
    unsigned border;
  } runs[] = {
      {"aligned", OutputFormat::FormatAligned, false, 1},
      {"aligned border 2", OutputFormat::FormatAligned, false, 2},
      {"aligned expanded", OutputFormat::FormatAligned, true, 1},
      {"unaligned", OutputFormat::FormatUnaligned, false, 1},
      {"unaligned exp.", OutputFormat::FormatUnaligned, true, 1},
      {"html", OutputFormat::FormatHtml, false, 1},
      {"html expanded", OutputFormat::FormatHtml, true, 1},
      {"latex", OutputFormat::FormatLatex, false, 1},
      {"latex expanded", OutputFormat::FormatLatex, true, 1},
      {"csv", OutputFormat::FormatCsv, false, 1},
      {"csv expanded", OutputFormat::FormatCsv, true, 1},
  };
  for (const auto& run : runs) {
    options.format = run.format;
    options.expanded = run.expanded;
    options.border = static_cast<std::uint16_t>(run.border);
    measure(run.label, table, options, shift_jis_encoding());
  }
  measure_pager_fit("pager fit", table, options, shift_jis_encoding());

  // The same Japanese names counted as Shift_JIS bytes and measured as UTF-8
  // columns; the ratio is what decoding costs.
  const SyntheticTable sjis_table = make_table(kShiftJisWords);
  const SyntheticTable utf8_table = make_table(kUtf8Words);
  const int utf8 = pg_char_to_encoding("UTF8");
  for (const bool expanded : {false, true}) {
    options.format = OutputFormat::FormatAligned;
    options.expanded = expanded;
    options.border = 1;
    const double sjis_time = measure(expanded ? "expanded SJIS ja" : "aligned SJIS ja", sjis_table,
                                     options, shift_jis_encoding());
    const double utf8_time =
        measure(expanded ? "expanded UTF-8 ja" : "aligned UTF-8 ja", utf8_table, options, utf8);
    std::printf("%-18s UTF-8 against Shift_JIS: ratio %.2f\n",
                expanded ? "expanded ja" : "aligned ja", utf8_time / sjis_time);
  }
  measure_pager_fit("pager fit UTF-8", utf8_table, options, utf8);
  return 0;
}
