// The table printer, byte for byte: each case renders one table into a
// temporary file and compares everything written.

#include "terminal/output/table_printer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/output/display_width.h"
#include "terminal/output/print_formats.h"
#include "terminal/output/print_settings.h"
#include "terminal/text/shift_jis.h"

namespace {

// A stream that the caller does not let the pager take.
TableOutput to_file(FILE* file) { return {file, false, shift_jis_encoding()}; }

// Returns the stream's whole content from its start, wherever the writer stopped; the stream stays
// open and the caller closes it.
std::string read_all(FILE* file) {
  // A stream that was written to must be flushed or repositioned before it is read, and the
  // printer may have left bytes in its buffer.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char block[4096];
  // A short block is still appended by its count; reading stops at the first block of zero bytes.
  std::size_t count;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, count);
  return text;
}

// A table as the callers hand it over; the lists get their closing null here.
struct TableInput {
  // Null means no title, so the printers write no title line.
  const char* title;
  // One entry per column; their number is what tells the printer where a row of cells ends.
  std::vector<const char*> headers;
  // Row after row in one flat list: with two headers, {"1", "x", "22", "yyy"} is the rows 1, x and
  // 22, yyy.
  std::vector<const char*> cells;
  // Written after the rows, one line each in the aligned format; an empty list still reaches the
  // printer as a list holding just the closing null.
  std::vector<const char*> footers;
  // One letter per column, 'l' for left and 'r' for right, in the order of the headers.
  const char* alignment;
};

// The table's texts in the client encoding `encoding`.
std::string render_in(const TableInput& input, const TableFormatOptions& options, int encoding) {
  // The lists are copied because the closing null has to be appended and the input is const, often
  // shared by several cases.
  std::vector<const char*> headers = input.headers;
  std::vector<const char*> cells = input.cells;
  std::vector<const char*> footers = input.footers;
  headers.push_back(nullptr);
  cells.push_back(nullptr);
  footers.push_back(nullptr);
  // tmpfile gives an unnamed file that disappears when it is closed, so a failing case leaves
  // nothing behind.
  FILE* file = std::tmpfile();
  // The pager flag is false here, so the output stays in the file; a result of 0 means that no
  // write failed.
  EXPECT_EQ(render_table(input.title, headers.data(), cells.data(), footers.data(), input.alignment,
                         options, {file, false, encoding}),
            0);
  std::string text = read_all(file);
  std::fclose(file);
  return text;
}

// The usual entry for the tests whose literals are Shift_JIS; render_in is called directly where
// another client encoding matters.
std::string render(const TableInput& input, const TableFormatOptions& options) {
  return render_in(input, options, shift_jis_encoding());
}

// A UTF-8 text (u8 literals keep their encoding; plain ones are Shift_JIS).
const char* utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Sets the options that the expected texts depend on and leaves the rest at their defaults; a test
// that needs more changes the returned copy.
TableFormatOptions options_for(OutputFormat format, unsigned border, bool expanded = false,
                               bool tuples_only = false) {
  TableFormatOptions options;
  options.format = format;
  options.border = static_cast<std::uint16_t>(border);
  options.expanded = expanded;
  options.tuples_only = tuples_only;
  options.pager = false;
  options.field_separator = "|";
  options.record_separator = "\n";
  return options;
}

// Two columns, numbers right-aligned, the second column wider than its header.
const TableInput kSmallTable{"T", {"a", "bb"}, {"1", "x", "22", "yyy"}, {"(2 rows)"}, "rl"};
// Without cells the first pointer the printer sees is the closing null; the columns are still
// known from the headers.
const TableInput kSmallEmpty{"T", {"a", "bb"}, {}, {"(0 rows)"}, "rl"};
// The widths of the expanded divider example: header width 4, value width 5.
const TableInput kRecordTable{nullptr, {"name", "id"}, {"alpha", "7", "b", "8"}, {"F"}, "lr"};

// The input is held by reference, so a table must outlive its case: the tests use named tables,
// not temporaries. The options and the expected text are copies.
struct Case {
  const char* name;
  const TableInput& input;
  TableFormatOptions options;
  std::string expected;
};

// A mismatch does not stop the loop, so one run reports every case that differs, each under its
// name.
void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(render(c.input, c.options), c.expected) << c.name;
  }
}

// A column is as wide as its widest header or cell, and the title is centred over the full table
// width. With widths 2 and 3, border 1 gives 2 + 3 + 5 = 10 columns, so "T" follows (10 - 1) / 2 =
// 4 spaces; border 0 gives 6 columns and 2 spaces, border 2 gives 12 and 5.
TEST(TablePrinter, AlignedNormal) {
  // The title has 13 columns and the table 8, so there is nothing to centre in and the title
  // starts at the left edge.
  const TableInput long_title{"LongTitleHere", {"a", "bb"}, {"1", "x"}, {}, "rl"};
  // The alignment is "lr" instead of "rl", which puts the right-aligned column last, where its
  // padding comes before the value and cannot be dropped.
  const TableInput right_last{nullptr, {"a", "bb"}, {"1", "x", "22", "yyy"}, {}, "lr"};
  // Byte widths: the two-byte character counts two.
  const TableInput sjis{nullptr, {"名前", "n"}, {"表", "1", "abc", "22"}, {}, "lr"};
  // A single column is both first and last, so the "+" of a continued value has no column border
  // after it at border 1.
  const TableInput newline{nullptr, {"a"}, {"x\ny"}, {}, "l"};
  // A left-aligned last cell gets no trailing spaces at borders 0 and 1, but is padded at border
  // 2, where the closing "|" has to line up. Headers are padded on both sides, with the odd space
  // on the right: "a" in two columns is "a ".
  expect_cases({
      {"border 1", kSmallTable, options_for(OutputFormat::FormatAligned, 1),
       "    T\n"
       " a  | bb  \n"
       "----+-----\n"
       "  1 | x\n"
       " 22 | yyy\n"
       "(2 rows)\n"
       "\n"},
      {"border 0", kSmallTable, options_for(OutputFormat::FormatAligned, 0),
       "  T\n"
       "a  bb \n"
       "-- ---\n"
       " 1 x\n"
       "22 yyy\n"
       "(2 rows)\n"
       "\n"},
      {"border 2", kSmallTable, options_for(OutputFormat::FormatAligned, 2),
       "     T\n"
       "+----+-----+\n"
       "| a  | bb  |\n"
       "+----+-----+\n"
       "|  1 | x   |\n"
       "| 22 | yyy |\n"
       "+----+-----+\n"
       "(2 rows)\n"
       "\n"},
      {"border 5 draws as 2", kSmallTable, options_for(OutputFormat::FormatAligned, 5),
       "     T\n"
       "+----+-----+\n"
       "| a  | bb  |\n"
       "+----+-----+\n"
       "|  1 | x   |\n"
       "| 22 | yyy |\n"
       "+----+-----+\n"
       "(2 rows)\n"
       "\n"},
      {"tuples only border 1", kSmallTable,
       options_for(OutputFormat::FormatAligned, 1, false, true),
       "  1 | x\n"
       " 22 | yyy\n"
       "\n"},
      {"tuples only border 2 keeps the closing rule", kSmallTable,
       options_for(OutputFormat::FormatAligned, 2, false, true),
       "|  1 | x   |\n"
       "| 22 | yyy |\n"
       "+----+-----+\n"
       "\n"},
      {"no rows", kSmallEmpty, options_for(OutputFormat::FormatAligned, 1),
       "   T\n"
       " a | bb \n"
       "---+----\n"
       "(0 rows)\n"
       "\n"},
      {"title wider than the table", long_title, options_for(OutputFormat::FormatAligned, 1),
       "LongTitleHere\n"
       " a | bb \n"
       "---+----\n"
       " 1 | x\n"
       "\n"},
      {"right-aligned last column is filled", right_last,
       options_for(OutputFormat::FormatAligned, 1),
       " a  | bb  \n"
       "----+-----\n"
       " 1  |   x\n"
       " 22 | yyy\n"
       "\n"},
      {"Shift_JIS widths are bytes", sjis, options_for(OutputFormat::FormatAligned, 1),
       " 名前 | n  \n"
       "------+----\n"
       " 表   |  1\n"
       " abc  | 22\n"
       "\n"},
      {"a line break is drawn inside the cell", newline,
       options_for(OutputFormat::FormatAligned, 1),
       " a \n"
       "---\n"
       " x+\n"
       " y\n"
       "\n"},
  });
}

// Values with line breaks: one line of the value per line of the table, the
// column as wide as the longest line, "+" in the border where a value goes
// on; the other values of the row stand on its first line.
TEST(TablePrinter, LineBreaksInAlignedCells) {
  // The first text ends in a line break, so it has three lines, the last one empty. The column
  // widths are 2, 11 ("second line") and 1.
  const TableInput table{nullptr,
                         {"id", "text", "n"},
                         {"1", "first\nsecond line\n", "7", "2", "one", "8\n9"},
                         {"(2 rows)"},
                         "lrr"};
  // The "+" takes the place of the space to the right of the value, so it never widens the table;
  // at border 0 that is the space between two columns. The lines that follow the first keep the
  // blank columns of shorter values, so that the later borders stay in place.
  expect_cases({
      {"border 1", table, options_for(OutputFormat::FormatAligned, 1),
       " id |    text     | n \n"
       "----+-------------+---\n"
       " 1  |       first+| 7\n"
       "    | second line+|  \n"
       "    |             |  \n"
       " 2  |         one | 8+\n"
       "    |             | 9\n"
       "(2 rows)\n"
       "\n"},
      {"border 0", table, options_for(OutputFormat::FormatAligned, 0),
       "id    text     n\n"
       "-- ----------- -\n"
       "1        first+7\n"
       "   second line+ \n"
       "                \n"
       "2          one 8+\n"
       "               9\n"
       "(2 rows)\n"
       "\n"},
      {"border 2", table, options_for(OutputFormat::FormatAligned, 2),
       "+----+-------------+---+\n"
       "| id |    text     | n |\n"
       "+----+-------------+---+\n"
       "| 1  |       first+| 7 |\n"
       "|    | second line+|   |\n"
       "|    |             |   |\n"
       "| 2  |         one | 8+|\n"
       "|    |             | 9 |\n"
       "+----+-------------+---+\n"
       "(2 rows)\n"
       "\n"},
  });
  // A header with a line break takes two lines, each centred.
  const TableInput header{nullptr, {"a", "two\nlines"}, {"1", "x"}, {}, "ll"};
  // "two" is centred in the 5 columns of "lines", one space on each side, and the "+" follows
  // where the closing space would be.
  expect_cases({
      {"header border 1", header, options_for(OutputFormat::FormatAligned, 1),
       " a |  two +\n"
       "   | lines \n"
       "---+-------\n"
       " 1 | x\n"
       "\n"},
  });
  // The widths are 4 for the names and 11 for "  ls - list"; the leading spaces of the second line
  // count and must survive.
  const TableInput record{nullptr, {"name", "body"}, {"ls", "NAME\n  ls - list"}, {}, "ll"};
  // The divider is as long as a full line: 4 + 3 + 11 = 18 at border 1, 4 + 1 + 11 = 16 at border
  // 0 and 4 + 11 + 7 = 22 at border 2. A value line is filled up to the "+" if the value goes on;
  // otherwise it ends with the value, except at border 2.
  expect_cases({
      {"expanded border 1", record, options_for(OutputFormat::FormatAligned, 1, true),
       "-[ RECORD 1 ]-----\n"
       "name | ls\n"
       "body | NAME       +\n"
       "     |   ls - list\n"
       "\n"},
      {"expanded border 0", record, options_for(OutputFormat::FormatAligned, 0, true),
       "* Record 1      \n"
       "name ls\n"
       "body NAME       +\n"
       "       ls - list\n"
       "\n"},
      {"expanded border 2", record, options_for(OutputFormat::FormatAligned, 2, true),
       "+-[ RECORD 1 ]-------+\n"
       "| name | ls          |\n"
       "| body | NAME       +|\n"
       "|      |   ls - list |\n"
       "+------+-------------+\n"
       "\n"},
      // The other formats keep the bytes.
      {"unaligned", record, options_for(OutputFormat::FormatUnaligned, 1),
       "name|body\nls|NAME\n  ls - list\n"},
  });
}

// In UTF-8 and EUC-JP a character's bytes are not its columns: the aligned
// formats pad, centre and draw by columns (kanji and kana two, half-width
// katakana one, a combining mark none, an emoji of 4 bytes two).
TEST(TablePrinter, AlignedCountsColumnsInTheClientEncoding) {
  // libpq resolves the encoding name to the number that the printer takes, so no number is written
  // down here.
  const int utf8_encoding = pg_char_to_encoding("UTF8");
  // The first column is 8 wide (four kanji and kana of 2), the second 3 ("333"). That makes 8 + 3
  // + 5 = 16 columns, and the title, 4 wide, follows (16 - 4) / 2 = 6 spaces. Counting bytes would
  // give other numbers in all three places.
  const TableInput table{
      utf8(u8"一覧"),
      {utf8(u8"名前"), utf8(u8"数")},
      {utf8(u8"漢字かな"), "1", utf8(u8"ｱｲｳ"), "22", utf8(u8"cafe\u0301"), "333"},
      {"(3 rows)"},
      "lr"};
  // Two emoji make 4 columns from 8 bytes; the "x" below them must be padded by 3 to reach the
  // same border.
  const TableInput lines{nullptr, {"a"}, {utf8(u8"😀😀\nx")}, {}, "l"};
  // Its own case type, because the expected texts are UTF-8 literals of char8_t, which the
  // std::string in Case cannot be built from.
  const struct {
    const char* name;
    const TableInput& input;
    TableFormatOptions options;
    const char8_t* expected;
  } cases[] = {
      {"aligned", table, options_for(OutputFormat::FormatAligned, 1),
       u8"      一覧\n"
       u8"   名前   | 数  \n"
       u8"----------+-----\n"
       u8" 漢字かな |   1\n"
       u8" ｱｲｳ      |  22\n"
       u8" cafe\u0301     | 333\n"
       u8"(3 rows)\n"
       u8"\n"},
      {"expanded", table, options_for(OutputFormat::FormatAligned, 1, true),
       u8"一覧\n"
       u8"-[ RECORD 1 ]--\n"
       u8"名前 | 漢字かな\n"
       u8"数   | 1\n"
       u8"-[ RECORD 2 ]--\n"
       u8"名前 | ｱｲｳ\n"
       u8"数   | 22\n"
       u8"-[ RECORD 3 ]--\n"
       u8"名前 | cafe\u0301\n"
       u8"数   | 333\n"
       u8"\n"
       u8"(3 rows)\n"
       u8"\n"},
      {"expanded border 2", table, options_for(OutputFormat::FormatAligned, 2, true),
       u8"一覧\n"
       u8"+-[ RECORD 1 ]----+\n"
       u8"| 名前 | 漢字かな |\n"
       u8"| 数   | 1        |\n"
       u8"+-[ RECORD 2 ]----+\n"
       u8"| 名前 | ｱｲｳ      |\n"
       u8"| 数   | 22       |\n"
       u8"+-[ RECORD 3 ]----+\n"
       u8"| 名前 | cafe\u0301     |\n"
       u8"| 数   | 333      |\n"
       u8"+------+----------+\n"
       u8"(3 rows)\n"
       u8"\n"},
      {"lines of a value, border 2", lines, options_for(OutputFormat::FormatAligned, 2),
       u8"+------+\n"
       u8"|  a   |\n"
       u8"+------+\n"
       u8"| 😀😀+|\n"
       u8"| x    |\n"
       u8"+------+\n"
       u8"\n"},
      {"lines of a value, expanded border 2", lines,
       options_for(OutputFormat::FormatAligned, 2, true),
       u8"+-[ RECORD 1 ]\n"
       u8"| a | 😀😀+|\n"
       u8"|   | x    |\n"
       u8"+---+------+\n"
       u8"\n"},
  };
  // The expected text is compared as plain bytes, so both the padding and the untouched bytes of
  // the values are checked.
  for (const auto& c : cases) {
    EXPECT_EQ(render_in(c.input, c.options, utf8_encoding), utf8(c.expected)) << c.name;
  }

  // EUC-JP: 名前 and 漢字 two columns a character, ｱｲｳ (SS2) one.
  const std::string name = "\xCC\xBE\xC1\xB0";
  // Each katakana is the byte 0x8E and one more: 6 bytes, but 3 columns. In a column 4 wide it
  // needs one space of padding before the closing " |".
  const std::string kana = "\x8E\xB1\x8E\xB2\x8E\xB3";
  // Two characters of two bytes and two columns each, 4 in all, the same width as the header.
  const std::string kanji = "\xB4\xC1\xBB\xFA";
  // The table keeps just the pointers, so the three strings have to stay alive and unchanged until
  // the rendering is done.
  const TableInput euc{nullptr, {name.c_str()}, {kana.c_str(), kanji.c_str()}, {}, "l"};
  // The expected text is put together from the same byte strings, as the file's own literals are
  // in another encoding.
  EXPECT_EQ(
      render_in(euc, options_for(OutputFormat::FormatAligned, 2), pg_char_to_encoding("EUC_JP")),
      "+------+\n"
      "| " +
          name +
          " |\n"
          "+------+\n"
          "| " +
          kana +
          "  |\n"
          "| " +
          kanji +
          " |\n"
          "+------+\n"
          "\n");
}

// The first pass keeps each UTF-8 value's columns for the second, which pads
// it: a column that differs only after its first rows, a value too long for
// what is kept, and one of several lines, all padded to the same border.
TEST(TablePrinter, AlignedPadsByTheColumnsMeasuredOnce) {
  // The test does not spell out the table; it measures each output line and expects one common
  // width.
  const int utf8_encoding = pg_char_to_encoding("UTF8");
  // 300 characters of 2 columns: 600 columns in 900 bytes, the widest value of its column.
  std::string long_kana;
  for (int i = 0; i < 300; ++i) long_kana += utf8(u8"あ");
  // An ASCII line and a kanji line in one value, so its two lines have different byte counts per
  // column.
  const std::string lines = std::string("ab\n") + utf8(u8"漢字");
  // Five rows. The first one is plain ASCII, so bytes and columns agree in it and start to differ
  // from the second on. The y column is 6 wide because of its three kanji, although "4444" has
  // more bytes than columns of any other ASCII value there.
  const TableInput table{nullptr,
                         {"x", "y"},
                         {"plain", "1", utf8(u8"ｶﾅ名前"), "22", long_kana.c_str(), "3",
                          lines.c_str(), utf8(u8"一二三"), utf8(u8"名"), "4444"},
                         {},
                         "lr"};
  // Measures the finished lines in the same encoding they were rendered in.
  const DisplayWidth width(utf8_encoding);
  const std::string output =
      render_in(table, options_for(OutputFormat::FormatAligned, 2), utf8_encoding);
  std::size_t line_count = 0;
  // Walks the output line by line; start is the first byte of a line and moves past its line break
  // at the end of each pass.
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    if (end == start) break;  // the blank line that ends the table
    // The parts of a line at border 2: "| ", the first column, " | ", the second column and " |",
    // 613 columns in all. The rules must have the same length.
    EXPECT_EQ(width.of(output.data() + start, end - start), 2 + 600 + 3 + 6 + 2)
        << output.substr(start, end - start);
    ++line_count;
    start = end + 1;
  }
  // Three rules, one header line and six value lines: five rows, one of which takes two lines.
  // Without this count, output that stopped early would pass.
  EXPECT_EQ(line_count, 10u);
}

// RFC 4180 fields: quoted when they hold the separator, a quote, CR or LF,
// quotes doubled; a header unless tuples only; no title and no footer.
TEST(TablePrinter, Csv) {
  // The cells cover a separator, quotes, a line break of CR and LF, an empty value, a plain one,
  // and ソ, whose second byte is that of a backslash and must not cause any quoting or escaping.
  const TableInput table{"T",
                         {"name", "note"},
                         {"a,b", "say \"hi\"", "line\r\nbreak", "", "plain", "ソ"},
                         {"(3 rows)"},
                         "ll"};
  // The CSV format has a separator option of its own; the "|" that options_for puts in
  // field_separator does not show up in these texts.
  TableFormatOptions semicolon = options_for(OutputFormat::FormatCsv, 1);
  semicolon.csv_field_separator = ";";
  // Quoting depends on the separator in force: "a,b" is quoted with a comma and bare with a
  // semicolon. The empty value stays empty, without quotes. The expanded form writes one name and
  // value pair per line, with no header and nothing between the records.
  expect_cases({
      {"csv", table, options_for(OutputFormat::FormatCsv, 1),
       "name,note\n\"a,b\",\"say \"\"hi\"\"\"\n\"line\r\nbreak\",\nplain,ソ\n"},
      {"tuples only", table, options_for(OutputFormat::FormatCsv, 1, false, true),
       "\"a,b\",\"say \"\"hi\"\"\"\n\"line\r\nbreak\",\nplain,ソ\n"},
      {"another separator", table, semicolon,
       "name;note\na,b;\"say \"\"hi\"\"\"\n\"line\r\nbreak\";\nplain;ソ\n"},
      {"expanded", table, options_for(OutputFormat::FormatCsv, 1, true),
       "name,\"a,b\"\nnote,\"say \"\"hi\"\"\"\nname,\"line\r\nbreak\"\nnote,\nname,plain\n"
       "note,ソ\n"},
  });
}

// Border 1 and 2 labels are laid over the divider from its left end, and what the divider has
// beyond the label stays visible. The title is not centred here, and a blank line comes before the
// footers at borders 0 and 1.
TEST(TablePrinter, AlignedExpanded) {
  // The divider would be 4 + 3 + 5 = 12 long, one less than "-[ RECORD 1 ]", so the label is
  // written whole and sticks out by one.
  const TableInput one_record{"T", {"name", "id"}, {"alpha", "7"}, {"F"}, "lr"};
  // A divider long enough for the border 1 label to lie over it.
  const TableInput wide{nullptr, {"title", "x"}, {"abcdefgh", "1"}, {}, "ll"};
  // The wide table has 5 + 3 + 8 = 16 columns at border 1, so 3 dashes follow the label of 13; at
  // border 0 it has 14, so 4 spaces follow "* Record 1". With tuples only, plain dividers replace
  // the labels. Without rows, a single fixed line replaces everything, the title and footer
  // included.
  expect_cases({
      {"border 1 label longer than the divider", one_record,
       options_for(OutputFormat::FormatAligned, 1, true),
       "T\n"
       "-[ RECORD 1 ]\n"
       "name | alpha\n"
       "id   | 7\n"
       "\n"
       "F\n"
       "\n"},
      {"border 1 label over the divider", wide, options_for(OutputFormat::FormatAligned, 1, true),
       "-[ RECORD 1 ]---\n"
       "title | abcdefgh\n"
       "x     | 1\n"
       "\n"},
      {"border 0 label over the blank divider keeps its spaces", wide,
       options_for(OutputFormat::FormatAligned, 0, true),
       "* Record 1    \n"
       "title abcdefgh\n"
       "x     1\n"
       "\n"},
      {"border 2 label over the divider", kRecordTable,
       options_for(OutputFormat::FormatAligned, 2, true),
       "+-[ RECORD 1 ]-+\n"
       "| name | alpha |\n"
       "| id   | 7     |\n"
       "+-[ RECORD 2 ]-+\n"
       "| name | b     |\n"
       "| id   | 8     |\n"
       "+------+-------+\n"
       "F\n"
       "\n"},
      {"border 0", kRecordTable, options_for(OutputFormat::FormatAligned, 0, true),
       "* Record 1\n"
       "name alpha\n"
       "id   7\n"
       "* Record 2\n"
       "name b\n"
       "id   8\n"
       "\n"
       "F\n"
       "\n"},
      {"tuples only border 1: divider between records", kRecordTable,
       options_for(OutputFormat::FormatAligned, 1, true, true),
       "name | alpha\n"
       "id   | 7\n"
       "-----+------\n"
       "name | b\n"
       "id   | 8\n"
       "\n"},
      {"tuples only border 2: divider before every record", kRecordTable,
       options_for(OutputFormat::FormatAligned, 2, true, true),
       "+------+-------+\n"
       "| name | alpha |\n"
       "| id   | 7     |\n"
       "+------+-------+\n"
       "| name | b     |\n"
       "| id   | 8     |\n"
       "+------+-------+\n"
       "\n"},
      {"no rows", kSmallEmpty, options_for(OutputFormat::FormatAligned, 1, true), "(No rows)\n\n"},
  });
}

// Covers where separators go: between lines but not after the last one, which ends in a line break
// whatever the record separator is.
TEST(TablePrinter, Unaligned) {
  TableFormatOptions custom = options_for(OutputFormat::FormatUnaligned, 1);
  custom.field_separator = ",";
  custom.record_separator = ";";
  // Copied after both separators are set, so the variants below differ from custom in one respect
  // each.
  TableFormatOptions custom_tuples = custom;
  custom_tuples.tuples_only = true;
  // Resetting leaves the options without a value, which differs from options_for's "|" and line
  // break: the fields simply run together.
  TableFormatOptions absent = custom;
  absent.field_separator.reset();
  absent.record_separator.reset();
  // With neither rows nor footers, the header line is the last line and must still be closed by a
  // line break.
  const TableInput empty_no_footer{nullptr, {"a", "bb"}, {}, {}, "rl"};
  // In the expanded form a doubled record separator stands before each record and before the
  // footers; with tuples only it stands just between records. Without rows, the normal form with
  // tuples only writes nothing, while the expanded one still writes its closing line break.
  expect_cases({
      {"default separators", kSmallTable, options_for(OutputFormat::FormatUnaligned, 1),
       "T\na|bb\n1|x\n22|yyy\n(2 rows)\n"},
      {"separators only between records", kSmallTable, custom, "T;a,bb;1,x;22,yyy;(2 rows)\n"},
      {"tuples only", kSmallTable, custom_tuples, "1,x;22,yyy\n"},
      {"tuples only, no rows: nothing", kSmallEmpty, custom_tuples, ""},
      {"no rows, no footers: header line", empty_no_footer, custom, "a,bb\n"},
      {"no rows, a footer", kSmallEmpty, custom, "T;a,bb;(0 rows)\n"},
      {"absent separators are empty", kSmallTable, absent, "Tabb1x22yyy(2 rows)\n"},
      {"border has no effect", kSmallTable, options_for(OutputFormat::FormatUnaligned, 2),
       "T\na|bb\n1|x\n22|yyy\n(2 rows)\n"},
      {"expanded, default separators", kSmallTable,
       options_for(OutputFormat::FormatUnaligned, 1, true),
       "T\n\na|1\nbb|x\n\na|22\nbb|yyy\n\n(2 rows)\n"},
      {"expanded, custom separators", kSmallTable,
       [&] {
         // A copy, because the cases after this one and the other entries must see custom
         // unchanged.
         TableFormatOptions o = custom;
         o.expanded = true;
         return o;
       }(),
       "T;;a,1;bb,x;;a,22;bb,yyy;;(2 rows)\n"},
      {"expanded, tuples only", kSmallTable,
       options_for(OutputFormat::FormatUnaligned, 1, true, true), "a|1\nbb|x\n\na|22\nbb|yyy\n"},
      {"expanded, no rows", kSmallEmpty, options_for(OutputFormat::FormatUnaligned, 1, true, true),
       "\n"},
  });
}

// Texts are escaped wherever they stand: title, headers, cells and footers. The alignment letter
// becomes the align attribute of a cell, while headers in the normal form are centred whatever
// their letter is.
TEST(TablePrinter, Html) {
  // The second column carries one special case per row: markup characters, only blanks, a line
  // break, and two characters whose second bytes are 0x5C and 0x7B.
  const TableInput escaped{"T<1>",
                           {"a&b", "\"q\""},
                           {"1", "x & <y>", "22", " \t", "3", "line\nnext", "4", "表ボ"},
                           {"(4 rows) & more"},
                           "rl"};
  // The border goes into the attribute as the number given, 5 here, whereas the aligned format
  // draws anything above 2 as 2.
  TableFormatOptions wide = options_for(OutputFormat::FormatHtml, 5, false, true);
  wide.table_attributes = "width=90%";
  // A cell of blanks becomes &nbsp; and a line break <br>, but double quotes pass unchanged. In
  // the expanded form each record starts with a row spanning both columns, which reads "Record 1"
  // and so on, or &nbsp; with tuples only.
  expect_cases({
      {"normal, escaping and blank cells", escaped, options_for(OutputFormat::FormatHtml, 1),
       "<table border=1>\n"
       "  <caption>T&lt;1&gt;</caption>\n"
       "  <tr>\n"
       "    <th align=center>a&amp;b</th>\n"
       "    <th align=center>\"q\"</th>\n"
       "  </tr>\n"
       "  <tr valign=top>\n"
       "    <td align=right>1</td>\n"
       "    <td align=left>x &amp; &lt;y&gt;</td>\n"
       "  </tr>\n"
       "  <tr valign=top>\n"
       "    <td align=right>22</td>\n"
       "    <td align=left>&nbsp;</td>\n"
       "  </tr>\n"
       "  <tr valign=top>\n"
       "    <td align=right>3</td>\n"
       "    <td align=left>line<br>next</td>\n"
       "  </tr>\n"
       "  <tr valign=top>\n"
       "    <td align=right>4</td>\n"
       "    <td align=left>\x95\x5c\x83\x7b</td>\n"
       "  </tr>\n"
       "</table>\n"
       "(4 rows) &amp; more<br>\n"
       "\n"},
      {"border 5 and attributes, tuples only", kSmallTable, wide,
       "<table border=5 width=90%>\n"
       "  <tr valign=top>\n"
       "    <td align=right>1</td>\n"
       "    <td align=left>x</td>\n"
       "  </tr>\n"
       "  <tr valign=top>\n"
       "    <td align=right>22</td>\n"
       "    <td align=left>yyy</td>\n"
       "  </tr>\n"
       "</table>\n"
       "\n"},
      {"normal, no rows", kSmallEmpty, options_for(OutputFormat::FormatHtml, 0),
       "<table border=0>\n"
       "  <caption>T</caption>\n"
       "  <tr>\n"
       "    <th align=center>a</th>\n"
       "    <th align=center>bb</th>\n"
       "  </tr>\n"
       "</table>\n"
       "(0 rows)<br>\n"
       "\n"},
      {"expanded", kSmallTable, options_for(OutputFormat::FormatHtml, 1, true),
       "<table border=1>\n"
       "  <caption>T</caption>\n"
       "\n  <tr><td colspan=2 align=center>Record 1</td></tr>\n"
       "  <tr valign=top>\n    <th>a</th>\n    <td align=right>1</td>\n  </tr>\n"
       "  <tr valign=top>\n    <th>bb</th>\n    <td align=left>x</td>\n  </tr>\n"
       "\n  <tr><td colspan=2 align=center>Record 2</td></tr>\n"
       "  <tr valign=top>\n    <th>a</th>\n    <td align=right>22</td>\n  </tr>\n"
       "  <tr valign=top>\n    <th>bb</th>\n    <td align=left>yyy</td>\n  </tr>\n"
       "</table>\n"
       "(2 rows)<br>\n"
       "\n"},
      {"expanded, tuples only", kSmallTable, options_for(OutputFormat::FormatHtml, 1, true, true),
       "<table border=1>\n"
       "\n  <tr><td colspan=2>&nbsp;</td></tr>\n"
       "  <tr valign=top>\n    <th>a</th>\n    <td align=right>1</td>\n  </tr>\n"
       "  <tr valign=top>\n    <th>bb</th>\n    <td align=left>x</td>\n  </tr>\n"
       "\n  <tr><td colspan=2>&nbsp;</td></tr>\n"
       "  <tr valign=top>\n    <th>a</th>\n    <td align=right>22</td>\n  </tr>\n"
       "  <tr valign=top>\n    <th>bb</th>\n    <td align=left>yyy</td>\n  </tr>\n"
       "</table>\n"
       "\n"},
      {"expanded, no rows: the frame only", kSmallEmpty,
       options_for(OutputFormat::FormatHtml, 1, true),
       "<table border=1>\n"
       "  <caption>T</caption>\n"
       "</table>\n"
       "(0 rows)<br>\n"
       "\n"},
  });
}

TEST(TablePrinter, Latex) {
  // 表 ends in the byte of a backslash and ボ in that of an opening brace.
  const TableInput escaped{"T_1 $",
                           {"a", "b_b"},
                           {"1", "$5 & 10%", "22", "a\\b{c}\nd", "3", "表ボ#^~"},
                           {"(3 rows)"},
                           "rl"};
  // Three columns with the right-aligned one in the middle show that the letters go into the
  // column layout in order, and where the bars of border 2 stand.
  const TableInput three{nullptr, {"a", "b", "c"}, {"1", "2", "3"}, {}, "lrl"};
  // One record without title and footer keeps the expanded cases down to the frame and the record
  // itself.
  const TableInput one_record{nullptr, {"a", "bb"}, {"1", "x"}, {}, "rl"};
  // Dollar, ampersand, percent and braces get a backslash in front, a backslash becomes
  // \backslash, and a line break becomes two backslashes. Border 1 puts bars between the columns,
  // border 2 also around them together with outer rules. With tuples only there is no header and
  // no rule above the rows, so the first \hline at border 2 is the closing one.
  expect_cases({
      {"border 1 with escaping", escaped, options_for(OutputFormat::FormatLatex, 1),
       "\\begin{center}\n"
       "T_1 \\$\n"
       "\\end{center}\n"
       "\n"
       "\\begin{tabular}{r|l}\n"
       "a & b_b \\\\\n"
       "\\hline\n"
       "1 & \\$5 \\& 10\\% \\\\\n"
       "22 & a\\backslashb\\{c\\}\\\\d \\\\\n"
       "3 & \x95\\\x83{#^~ \\\\\n"
       "\\end{tabular}\n"
       "\n"
       "(3 rows) \\\\\n"
       "\n"},
      {"border 0", three, options_for(OutputFormat::FormatLatex, 0),
       "\\begin{tabular}{lrl}\n"
       "a & b & c \\\\\n"
       "\\hline\n"
       "1 & 2 & 3 \\\\\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"border 2", three, options_for(OutputFormat::FormatLatex, 2),
       "\\begin{tabular}{|l|r|l|}\n"
       "\\hline\n"
       "a & b & c \\\\\n"
       "\\hline\n"
       "1 & 2 & 3 \\\\\n"
       "\\hline\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"border 2, tuples only", kSmallTable, options_for(OutputFormat::FormatLatex, 2, false, true),
       "\\begin{tabular}{|r|l|}\n"
       "1 & x \\\\\n"
       "22 & yyy \\\\\n"
       "\\hline\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"expanded border 0", one_record, options_for(OutputFormat::FormatLatex, 0, true),
       "\\begin{tabular}{cl}\n"
       "\\multicolumn{2}{c}{Record 1} \\\\\n"
       "a & 1 \\\\\n"
       "bb & x \\\\\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"expanded border 1, title and footer", kSmallTable,
       options_for(OutputFormat::FormatLatex, 1, true),
       "\\begin{center}\n"
       "T\n"
       "\\end{center}\n"
       "\n"
       "\\begin{tabular}{c|l}\n"
       "\\multicolumn{2}{c}{Record 1} \\\\\n"
       "\\hline\n"
       "a & 1 \\\\\n"
       "bb & x \\\\\n"
       "\\multicolumn{2}{c}{Record 2} \\\\\n"
       "\\hline\n"
       "a & 22 \\\\\n"
       "bb & yyy \\\\\n"
       "\\end{tabular}\n"
       "\n"
       "(2 rows) \\\\\n"
       "\n"},
      {"expanded border 2", one_record, options_for(OutputFormat::FormatLatex, 2, true),
       "\\begin{tabular}{|c|l|}\n"
       "\\hline\n"
       "\\multicolumn{2}{c}{Record 1} \\\\\n"
       "\\hline\n"
       "a & 1 \\\\\n"
       "bb & x \\\\\n"
       "\\hline\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"expanded border 1, tuples only", one_record,
       options_for(OutputFormat::FormatLatex, 1, true, true),
       "\\begin{tabular}{c|l}\n"
       "\\hline\n"
       "a & 1 \\\\\n"
       "bb & x \\\\\n"
       "\\end{tabular}\n"
       "\n"
       "\n"},
      {"expanded, no rows: the frame only", kSmallEmpty,
       options_for(OutputFormat::FormatLatex, 2, true),
       "\\begin{center}\n"
       "T\n"
       "\\end{center}\n"
       "\n"
       "\\begin{tabular}{|c|l|}\n"
       "\\hline\n"
       "\\end{tabular}\n"
       "\n"
       "(0 rows) \\\\\n"
       "\n"},
  });
}

// One column, tuples only: the output is the escaped text between fixed lines.
TEST(TablePrinter, LatexEscapesWholeCharacters) {
  // Pairs of a cell text and its escaped form. In "表\\" the bytes are 0x95 0x5C 0x5C: the first
  // 0x5C is consumed with its lead byte, and just the second one becomes \backslash. Escaping byte
  // by byte would tear the character apart.
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Trail bytes 0x5C of ソ, 表 and 能 belong to their characters.
      {"ソ表能", "\x83\x5c\x95\x5c\x94\x5c"},
      {"表\\", "\x95\x5c\\backslash"},
      {"\x83\x5c\x5c", "\x83\x5c\\backslash"},
      // A lead byte without a valid trail byte stands alone.
      {"\x83$", "\x83\\$"},
      {"a\x83", "a\x83"},
      // Half-width katakana are single bytes.
      {"\xb1{", "\xb1\\{"},
  };
  for (const auto& [text, escaped] : cases) {
    // The pointer leads into the pair in cases, which outlives the rendering.
    const TableInput input{nullptr, {"a"}, {text.c_str()}, {}, "l"};
    // Border 0 with tuples only gives the smallest frame: no header, no rules, and one row that
    // ends in a space and two backslashes.
    EXPECT_EQ(render(input, options_for(OutputFormat::FormatLatex, 0, false, true)),
              "\\begin{tabular}{l}\n" + escaped + " \\\\\n\\end{tabular}\n\n\n")
        << text;
  }
}

// The first failed write is handed back; the rest of the table is not reported again.
TEST(TablePrinter, ReportsTheFirstFailedWrite) {
  // On Linux, writes to this device fail with ENOSPC, as on a full disk, so the error to expect is
  // known.
  FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const char* headers[] = {"a", nullptr};
  // 20000 cells of 10 characters are far more than a stream usually buffers, so the failure shows
  // up while the table is being written, not just at a final flush.
  std::vector<std::string> storage(20000, std::string(10, 'x'));
  std::vector<const char*> cells;
  // The pointers stay valid because storage is not changed after this.
  for (const std::string& cell : storage) cells.push_back(cell.c_str());
  cells.push_back(nullptr);
  for (OutputFormat format : {OutputFormat::FormatUnaligned, OutputFormat::FormatAligned,
                              OutputFormat::FormatHtml, OutputFormat::FormatLatex}) {
    // With a single header each cell is a row of its own. The result is the errno value of the
    // failed write, not a mere flag.
    EXPECT_EQ(render_table(nullptr, headers, cells.data(), nullptr, "l", options_for(format, 1),
                           to_file(full)),
              ENOSPC)
        << static_cast<int>(format);
    // The error mark of a stream stays set until it is cleared; without this the next format would
    // start on a stream already marked as failed.
    std::clearerr(full);
  }
  std::fclose(full);
}

// A format is one row of the format table: \pset finds it by its name, and
// both its printers print, each its own way.
TEST(TablePrinter, EveryRowOfTheFormatTablePrintsBothForms) {
  // The loop runs over the printer's own table, so a format added there is tested without any
  // change here.
  for (const PrintFormatRow& row : print_format_rows()) {
    SCOPED_TRACE(row.name);
    QueryFormatOptions options;
    // Sets the format by name as a user would; if it is refused, the comparison below would look
    // at a format that was never set, so the test stops.
    ASSERT_TRUE(apply_print_setting("format", row.name, options, true).applied);
    EXPECT_EQ(options.table.format, row.format);
    // Name to format above and format to name here: both directions have to lead to the same row.
    EXPECT_STREQ(format_name(row.format), row.name);
    EXPECT_NE(row.table_printer, row.expanded_printer);
    // An unknown format is reported on standard error, so an empty capture shows that both forms
    // found their printer.
    testing::internal::CaptureStderr();
    const std::string table = render(kSmallTable, options_for(row.format, 1));
    const std::string expanded = render(kSmallTable, options_for(row.format, 1, true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // "bb" is a header of the small table, and headers appear in both forms; the exact layouts are
    // left to the tests of the single formats.
    EXPECT_NE(table.find("bb"), std::string::npos);
    EXPECT_NE(expanded.find("bb"), std::string::npos);
    // Catches a row whose two printers are different functions but print the same.
    EXPECT_NE(table, expanded);
  }
}

TEST(TablePrinter, NothingAndUnknownFormats) {
  EXPECT_EQ(render(kSmallTable, options_for(OutputFormat::FormatNone, 1)), "");

  testing::internal::CaptureStderr();
  // A value that no printer answers to: the message goes to standard error, the file stays empty,
  // and render_in still expects the result 0.
  std::string written = render(kSmallTable, options_for(static_cast<OutputFormat>(7), 1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "+ Oops, you shouldn't see this!\n");
  EXPECT_EQ(written, "");
}

// Calls render_table directly, because render always passes a footer list, if only one with a
// closing null. Here the pointer itself is null.
TEST(TablePrinter, AbsentFootersAreEmpty) {
  const char* headers[] = {"a", nullptr};
  const char* cells[] = {"1", nullptr};
  FILE* file = std::tmpfile();
  render_table("T", headers, cells, nullptr, "l", options_for(OutputFormat::FormatUnaligned, 1),
               to_file(file));
  EXPECT_EQ(read_all(file), "T\na\n1\n");
  std::fclose(file);
}

// Standard output with the pager on goes through $PAGER; anything else does not.
class PagerTest : public testing::Test {
 protected:
  // Sends the pager's input to a file, so a test can tell what was paged from what was written
  // directly. The process number in the directory's name keeps parallel runs apart.
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() / ("kelm_pager_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    paged_ = directory_ / "paged";
    // The value is copied into a string before PAGER is overwritten, as the pointer from getenv
    // need not survive setenv.
    const char* saved = std::getenv("PAGER");
    if (saved) saved_pager_ = saved;
    ::setenv("PAGER", ("cat > '" + paged_.string() + "'").c_str(), 1);
  }
  // Puts PAGER back as it was, including the case that it was not set at all; an empty value would
  // not be the same thing.
  void TearDown() override {
    if (saved_pager_) {
      ::setenv("PAGER", saved_pager_->c_str(), 1);
    } else {
      ::unsetenv("PAGER");
    }
    std::filesystem::remove_all(directory_);
  }
  // What reached standard output directly, while the pager wrote its own file.
  std::string render_to_stdout(const TableFormatOptions& options) {
    // One column and one row: "a" and "1" are the whole table, and the second member of the output
    // below is what permits the pager.
    const char* headers[] = {"a", nullptr};
    const char* cells[] = {"1", nullptr};
    testing::internal::CaptureStdout();
    render_table(nullptr, headers, cells, nullptr, "l", options,
                 {stdout, true, shift_jis_encoding()});
    // Whatever is still in the buffer has to reach the capture before it is read, or direct output
    // would be missed.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
  // A missing file reads as an empty text, so "" means that nothing was paged, whether or not a
  // pager ran. It is read right after the printing, so the pager must have finished by then.
  std::string paged() {
    std::ifstream in(paged_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path directory_;
  std::filesystem::path paged_;
  // Without a value if PAGER was not set when the test began.
  std::optional<std::string> saved_pager_;
};

TEST_F(PagerTest, StandardOutputGoesThroughThePager) {
  TableFormatOptions options = options_for(OutputFormat::FormatUnaligned, 1);
  options.pager = true;
  // Two short lines can fit the terminal, and then they would be written directly; this option
  // pages them regardless of the size.
  options.pager_always = true;
  EXPECT_EQ(render_to_stdout(options), "");
  EXPECT_EQ(paged(), "a\n1\n");
}

// An empty PAGER names no program and counts as unset.
TEST_F(PagerTest, UnsetOrEmptyPagerMeansMore) {
  // A script named like the default pager, placed in front of the PATH, stands in for the real one
  // and writes to the same file as the other pager tests.
  const std::filesystem::path more = directory_ / "more";
  {
    // The inner block closes the script before it is run; until then its text may not be complete
    // on disk.
    std::ofstream script(more);
    script << "#!/bin/sh\ncat > '" << paged_.string() << "'\n";
  }
  // Without the execute permission the search of the PATH would pass over the script and find
  // another program of that name.
  std::filesystem::permissions(more, std::filesystem::perms::owner_all);
  // Kept as a copy, since PATH is changed next and put back at the end. The checks in between are
  // not fatal ones, so the end is reached even if one fails.
  const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (directory_.string() + ":" + saved_path).c_str(), 1);
  // The cast gives both list entries the same type, which the loop needs to deduce its list; a
  // bare nullptr would not compile beside "".
  for (const char* pager : {static_cast<const char*>(nullptr), ""}) {
    SCOPED_TRACE(pager ? "empty" : "unset");
    if (pager) {
      ::setenv("PAGER", pager, 1);
    } else {
      ::unsetenv("PAGER");
    }
    // Otherwise the second round could pass on the file left by the first.
    std::filesystem::remove(paged_);
    TableFormatOptions options = options_for(OutputFormat::FormatUnaligned, 1);
    options.pager = true;
    options.pager_always = true;
    EXPECT_EQ(render_to_stdout(options), "");
    EXPECT_EQ(paged(), "a\n1\n");
  }
  ::setenv("PATH", saved_path.c_str(), 1);
}

// With the pager on, a table that fits the terminal (here 10 lines of 20
// columns, as LINES and COLUMNS give it where the terminal reports no size)
// is written directly; one taller, or one line wider, goes to the pager whole.
TEST_F(PagerTest, OnlyWhatDoesNotFitIsPaged) {
  ::setenv("LINES", "10", 1);
  ::setenv("COLUMNS", "20", 1);
  // With tuples only, the output is one line per cell, so the number and width of the lines can be
  // read off the cases.
  TableFormatOptions options = options_for(OutputFormat::FormatUnaligned, 1, false, true);
  // The option that pages regardless of size is left alone, so here the size decides.
  options.pager = true;
  const auto rows = [](std::size_t count, const std::string& value) {
    std::vector<std::string> cells(count, value);
    return cells;
  };
  std::string kanji;  // 10 characters: 20 columns, 30 bytes in UTF-8
  for (int i = 0; i < 10; ++i) kanji += utf8(u8"漢");
  struct FitCase {
    const char* name;
    std::vector<std::string> cells;
    bool paged;
    // The cases without an encoding are Shift_JIS; the UTF-8 ones name theirs.
    int encoding = shift_jis_encoding();
  };
  const int utf8_encoding = pg_char_to_encoding("UTF8");
  // The limits are tested from both sides. Nine lines fit since one of the 10 is kept for the
  // prompt, and a line may fill all 20 columns but not 21. The large table has 200000 lines of 6
  // bytes, 1.2 million in all. The kanji line is 30 bytes long and still fits.
  const std::vector<FitCase> cases = {
      {"nine lines", rows(9, "1"), false},
      {"ten lines, no room for the prompt", rows(10, "1"), true},
      {"a line of 20 columns", rows(1, std::string(20, 'x')), false},
      {"a line of 21 columns", rows(1, std::string(21, 'x')), true},
      // More than a block of the writer: what was held comes first.
      {"a large table", rows(200000, "12345"), true},
      // Columns, not bytes, in the client encoding in force.
      {"UTF-8: a line of 20 columns", rows(1, kanji), false, utf8_encoding},
      {"UTF-8: a line of 21 columns", rows(1, kanji + "x"), true, utf8_encoding},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A file left by an earlier case would count as paged output of this one.
    std::filesystem::remove(paged_);
    std::vector<const char*> cells;
    // The whole table as it must arrive, in one of the two places and with nothing in the other.
    std::string all;
    for (const std::string& cell : c.cells) {
      cells.push_back(cell.c_str());
      all += cell + "\n";
    }
    cells.push_back(nullptr);
    const char* headers[] = {"a", nullptr};
    testing::internal::CaptureStdout();
    render_table(nullptr, headers, cells.data(), nullptr, "l", options, {stdout, true, c.encoding});
    std::fflush(stdout);
    const std::string direct = testing::internal::GetCapturedStdout();
    // Comparing inside EXPECT_TRUE keeps a failure from printing more than a megabyte of text.
    EXPECT_TRUE(direct == (c.paged ? "" : all));
    EXPECT_TRUE(paged() == (c.paged ? all : ""));
  }
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
}

// PAGER is set throughout, so what keeps the pager out is first the option and then the format.
TEST_F(PagerTest, NoPagerWhenOffOrFormatNone) {
  TableFormatOptions options = options_for(OutputFormat::FormatUnaligned, 1);
  EXPECT_EQ(render_to_stdout(options), "a\n1\n");
  options.pager = true;
  options.format = OutputFormat::FormatNone;
  EXPECT_EQ(render_to_stdout(options), "");
  // The shell creates the file as soon as the pager starts, even if it receives nothing, so a
  // missing file shows that no pager was started.
  EXPECT_FALSE(std::filesystem::exists(paged_));
}

// Only the caller knows a stream is the terminal's standard output.
TEST_F(PagerTest, OtherStreamsNeverUseThePager) {
  TableFormatOptions options = options_for(OutputFormat::FormatUnaligned, 1);
  options.pager = true;
  // render passes false as the pager flag with its temporary file, and that outweighs the option
  // set above.
  EXPECT_EQ(render({nullptr, {"a"}, {"1"}, {}, "l"}, options), "a\n1\n");
  EXPECT_FALSE(std::filesystem::exists(paged_));
}

// render_result over results built in memory, one column per type of interest.
class ResultTest : public testing::Test {
 protected:
  void TearDown() override {
    if (result_) PQclear(result_);
  }
  // Builds the result without a server. Called once per test: it overwrites result_, and TearDown
  // frees just the last one. A failed ASSERT leaves this function but not the test that called it.
  void make_result(const std::vector<std::pair<const char*, Oid>>& columns,
                   const std::vector<std::vector<const char*>>& rows) {
    result_ = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
    std::vector<PGresAttDesc> attributes;
    for (const auto& [name, type] : columns) {
      // Apart from the name, the type is the only part that varies; format 0 means text values.
      // The cast is needed because the libpq struct has a non-const name.
      attributes.push_back({const_cast<char*>(name), 0, 0, 0, type, -1, -1});
    }
    // The columns must be set before any value, since PQsetvalue checks the column number against
    // them.
    ASSERT_TRUE(PQsetResultAttrs(result_, static_cast<int>(attributes.size()), attributes.data()));
    // PQsetvalue adds a row when the row number equals the current count, so the rows have to be
    // filled in ascending order.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        const char* value = rows[r][c];
        // A null pointer stands for SQL null.
        ASSERT_TRUE(PQsetvalue(result_, static_cast<int>(r), static_cast<int>(c),
                               const_cast<char*>(value),
                               value ? static_cast<int>(strlen(value)) : -1));
      }
    }
  }
  std::string render_with(const QueryFormatOptions& options) {
    FILE* file = std::tmpfile();
    // Goes through a file that the pager may not take, and expects no write error.
    EXPECT_EQ(render_result(result_, options, to_file(file)), 0);
    std::string text = read_all(file);
    std::fclose(file);
    return text;
  }
  // The same base options as in the table tests, with border 1, wrapped for render_result; title
  // and null display stay at their defaults.
  static QueryFormatOptions query_options(OutputFormat format, bool expanded = false) {
    QueryFormatOptions options;
    options.table = options_for(format, 1, expanded);
    return options;
  }

  PGresult* result_ = nullptr;
};

// render_result adds the footer itself: "(1 row)" in the singular, "(2 rows)" otherwise, and none
// in the expanded form.
TEST_F(ResultTest, RowCountFooterAndTitle) {
  make_result({{"n", 23}, {"s", 25}}, {{"1", "one"}});
  QueryFormatOptions options = query_options(OutputFormat::FormatAligned);
  options.title = "T";
  EXPECT_EQ(render_with(options),
            "    T\n"
            " n |  s  \n"
            "---+-----\n"
            " 1 | one\n"
            "(1 row)\n"
            "\n");
  // Row 1 does not exist yet; setting its first column adds it, and the next call fills the second
  // column of the same row.
  ASSERT_TRUE(PQsetvalue(result_, 1, 0, const_cast<char*>("2"), 1));
  ASSERT_TRUE(PQsetvalue(result_, 1, 1, const_cast<char*>("two"), 3));
  EXPECT_EQ(render_with(query_options(OutputFormat::FormatUnaligned)),
            "n|s\n1|one\n2|two\n(2 rows)\n");
  EXPECT_EQ(render_with(query_options(OutputFormat::FormatUnaligned, true)),
            "n|1\ns|one\n\nn|2\ns|two\n");
}

// The columns are known although there is no row, so the headers appear with a count of 0; the
// expanded aligned form has just its fixed line.
TEST_F(ResultTest, EmptyResult) {
  make_result({{"n", 23}, {"s", 25}}, {});
  EXPECT_EQ(render_with(query_options(OutputFormat::FormatUnaligned)), "n|s\n(0 rows)\n");
  EXPECT_EQ(render_with(query_options(OutputFormat::FormatAligned)),
            " n | s \n---+---\n(0 rows)\n\n");
  EXPECT_EQ(render_with(query_options(OutputFormat::FormatAligned, true)), "(No rows)\n\n");
}

// A null prints as an empty field unless a display text is set.
TEST_F(ResultTest, NullDisplay) {
  make_result({{"a", 25}, {"b", 25}}, {{nullptr, "x"}});
  QueryFormatOptions options = query_options(OutputFormat::FormatUnaligned);
  EXPECT_EQ(render_with(options), "a|b\n|x\n(1 row)\n");
  options.null_display = "(null)";
  EXPECT_EQ(render_with(options), "a|b\n(null)|x\n(1 row)\n");
  options.table.format = OutputFormat::FormatHtml;
  // Without this the cell would read "(null)"; now it is empty, and HTML shows empty cells as
  // &nbsp;.
  options.null_display.reset();
  EXPECT_NE(render_with(options).find("<td align=left>&nbsp;</td>"), std::string::npos);
}

TEST_F(ResultTest, NumericTypesAlignRight) {
  // The LaTeX column layout with border 0 is the alignment string itself.
  const std::vector<std::pair<Oid, char>> types = {
      {20, 'r'}, {21, 'r'},  {23, 'r'},  {26, 'r'},   {27, 'r'},   {28, 'r'},   {29, 'r'},
      {30, 'r'}, {700, 'r'}, {701, 'r'}, {790, 'r'},  {1700, 'r'}, {16, 'l'},   {22, 'l'},
      {25, 'l'}, {31, 'l'},  {702, 'l'}, {1043, 'l'}, {1082, 'l'}, {1184, 'l'}, {1701, 'l'},
  };
  // Several pairs sit side by side, such as 30 and 31 or 1700 and 1701, so a check by range
  // instead of by single type would be noticed.
  std::vector<std::pair<const char*, Oid>> columns;
  std::string expected_specification;
  for (const auto& [type, letter] : types) {
    // The shared name does no harm, as the headers are not printed; the letter is collected in the
    // same pass, which keeps both lists in step.
    columns.push_back({"c", type});
    expected_specification += letter;
  }
  // No rows are needed: the alignment follows from the column types, not from the values.
  make_result(columns, {});
  QueryFormatOptions options = query_options(OutputFormat::FormatLatex);
  // Any other border would put bars between the letters.
  options.table.border = 0;
  // Leaves out the header line and the row count, so just the frame remains around the layout.
  options.table.tuples_only = true;
  EXPECT_EQ(render_with(options),
            "\\begin{tabular}{" + expected_specification + "}\n\\end{tabular}\n\n\n");
}

}  // namespace
