// apply_print_setting: every option's effect, confirmation and failure, and
// the format names.

#include "terminal/output/print_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The options as start-up leaves them.
QueryFormatOptions startup_options() {
  // Only the two separators are filled in here; every other field keeps the default
  // QueryFormatOptions gives it, such as border 1 and the pager on.
  QueryFormatOptions options;
  options.table.field_separator = "|";
  options.table.record_separator = "\n";
  return options;
}

// An unset text is a bare - and a set one stands in quotes, so unset, the empty string ('') and a
// text that is itself a dash ('-') give three different results.
std::string optional_text(const std::optional<std::string>& text) {
  return text ? "'" + *text + "'" : "-";
}

// Every field in one line, so that a case also shows what must not change.
std::string describe(const QueryFormatOptions& options) {
  // The automatic states win over the plain flags: with expanded_auto set the line says x=auto
  // whatever expanded holds, and with pager_always set it says pager=always whatever pager holds.
  const TableFormatOptions& table = options.table;
  return std::string("format=") + format_name(table.format) +
         " border=" + std::to_string(table.border) + " x=" +
         (table.expanded_auto ? "auto"
          : table.expanded    ? "on"
                              : "off") +
         " t=" + (table.tuples_only ? "on" : "off") + " pager=" +
         (table.pager_always ? "always"
          : table.pager      ? "on"
                             : "off") +
         " fs=" + optional_text(table.field_separator) +
         " rs=" + optional_text(table.record_separator) +
         " attr=" + optional_text(table.table_attributes) +
         " null=" + optional_text(options.null_display) + " title=" + optional_text(options.title) +
         " csv='" + table.csv_field_separator + "'";
}

// Built by the same two functions the cases go through, so a changed default moves this text along
// with the results. The lines written out in full, such as kStartExpanded, do not move and show
// such a change.
const std::string kStart = describe(startup_options());

// One call of apply_print_setting and all it should leave behind. A null name or value is passed
// on as null, which is not the same as an empty string: format with "" selects unaligned, with
// null it only reports the current format.
struct SettingCase {
  const char* name;
  const char* value;
  // Puts the options in another state before the call; left empty, the case starts from
  // startup_options.
  std::function<void(QueryFormatOptions&)> before;
  bool applied;
  std::string out;
  std::string err;
  // The whole describe line, not only the changed field, so a side effect on another field fails
  // the case.
  std::string after;
};

void run_cases(const std::vector<SettingCase>& cases, bool quiet = false) {
  for (const SettingCase& c : cases) {
    // Each case gets its own options, so the order of the cases does not matter and nothing
    // carries over from one to the next.
    QueryFormatOptions options = startup_options();
    if (c.before) c.before(options);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const PrintSettingResult result = apply_print_setting(c.name, c.value, options, quiet);
    // Both captures end before the first EXPECT, since googletest prints its failures to stdout
    // and they would otherwise land in the captured text.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Building a std::string from a null pointer is undefined, so a missing name or value is
    // replaced by a word here.
    const std::string label =
        std::string(c.name ? c.name : "(none)") + " = " + (c.value ? c.value : "(none)");
    EXPECT_EQ(result.applied, c.applied) << label;
    EXPECT_EQ(out, c.out) << label;
    // The message is handed back for the caller to report; nothing is written here.
    EXPECT_EQ(result.error, c.err) << label;
    EXPECT_EQ(err, "") << label;
    EXPECT_EQ(describe(options), c.after) << label;
  }
}

// The message lists the accepted names only. FormatNone has the name "nothing" in format_name, yet
// "nothing" typed as a value is refused with this text.
const char* const kBadFormat =
    "\\pset: 指定できるフォーマットは unaligned, aligned, html, latex, csv のいずれかです。\n";
const std::string kStartExpanded =
    "format=aligned border=1 x=on t=off pager=on fs='|' rs='\n' attr=- null=- title=- csv=','";

// A value may be shortened and in either case: "h" is html, "L" is latex, "un" is unaligned. The
// empty value begins every name and gives unaligned. A value longer than a name, such as
// "alignedx", matches none and leaves the format alone.
TEST(PrintSettings, Format) {
  auto with_format = [](const char* name) {
    return "format=" + std::string(name) +
           " border=1 x=off t=off pager=on fs='|' rs='\n' attr=- null=- title=- csv=','";
  };
  // The ALIGNED case first sets html, because aligned is the start-up format and a call that did
  // nothing would otherwise pass.
  run_cases({
      {"format", "h", {}, true, "出力フォーマットは html です。\n", "", with_format("html")},
      {"format", "ALIGNED", [](auto& o) { o.table.format = OutputFormat::FormatHtml; }, true,
       "出力フォーマットは aligned です。\n", "", with_format("aligned")},
      {"format", "L", {}, true, "出力フォーマットは latex です。\n", "", with_format("latex")},
      {"format", "csv", {}, true, "出力フォーマットは csv です。\n", "", with_format("csv")},
      {"format",
       "",
       {},
       true,
       "出力フォーマットは unaligned です。\n",
       "",
       with_format("unaligned")},
      {"format",
       "un",
       {},
       true,
       "出力フォーマットは unaligned です。\n",
       "",
       with_format("unaligned")},
      {"format", nullptr, {}, true, "出力フォーマットは aligned です。\n", "", kStart},
      {"format", "x", {}, false, "", kBadFormat, kStart},
      {"format", "alignedx", {}, false, "", kBadFormat, kStart},
      {"format", "nothing", {}, false, "", kBadFormat, kStart},
  });
}

// The border takes the number its value begins with: "12px" gives 12, and "thick", which has no
// digits, gives 0 and still counts as applied. With no value the border is only reported, while x,
// vertical, t and pager flip their state.
TEST(PrintSettings, BorderAndToggles) {
  auto with = [](const std::string& from, const std::string& to) {
    // Works on a copy of kStart. The searched text must occur in it: find would otherwise return
    // npos and replace would throw std::out_of_range.
    std::string text = kStart;
    return text.replace(text.find(from), from.size(), to);
  };
  run_cases({
      {"border", "3", {}, true, "境界線スタイルは 3 です。\n", "", with("border=1", "border=3")},
      {"border",
       "12px",
       {},
       true,
       "境界線スタイルは 12 です。\n",
       "",
       with("border=1", "border=12")},
      {"border",
       "thick",
       {},
       true,
       "境界線スタイルは 0 です。\n",
       "",
       with("border=1", "border=0")},
      {"border", nullptr, {}, true, "境界線スタイルは 1 です。\n", "", kStart},
      {"x", nullptr, {}, true, "拡張表示は on です。\n", "", kStartExpanded},
      {"vertical", nullptr, {}, true, "拡張表示は on です。\n", "", kStartExpanded},
      {"t", nullptr, [](auto& o) { o.table.tuples_only = true; }, true, "Tuples only is off.\n", "",
       kStart},
      {"pager", nullptr, {}, true, "Using pager is off.\n", "", with("pager=on", "pager=off")},
      // Toggling leaves auto and always for the other state.
      {"x", nullptr, [](auto& o) { o.table.expanded_auto = true; }, true, "拡張表示は off です。\n",
       "", kStart},
      {"pager", nullptr, [](auto& o) { o.table.pager_always = true; }, true,
       "Using pager is off.\n", "", with("pager=on", "pager=off")},
  });
}

// An on/off setting given a value takes it, whatever it was; another word is
// refused and changes nothing.
TEST(PrintSettings, SwitchesTakeTheirValue) {
  auto with = [](const std::string& from, const std::string& to) {
    std::string text = kStart;
    // Only the first match is replaced, so the key belongs in the searched text: "t=off" finds the
    // tuples field, where "off" alone would hit x=off before it.
    return text.replace(text.find(from), from.size(), to);
  };
  // These three put a switch in the state opposite to its start-up one. Running a value from both
  // sides tells setting from toggling: "on" with expanded already on must stay on, and "off" from
  // off must stay off.
  auto expanded = [](auto& o) { o.table.expanded = true; };
  auto tuples = [](auto& o) { o.table.tuples_only = true; };
  auto no_pager = [](auto& o) { o.table.pager = false; };
  // A refusal names the option in full even when the short name was typed: x with "maybe" speaks
  // of expanded, t with "auto" of tuples_only. The word auto is taken by expanded only, and always
  // by pager only. The CSV separator must be one byte, so ";;" is refused for its length and the
  // double quote for what it is.
  run_cases({
      {"expanded", "on", expanded, true, "拡張表示は on です。\n", "", kStartExpanded},
      {"expanded", "off", {}, true, "拡張表示は off です。\n", "", kStart},
      {"x", "TRUE", {}, true, "拡張表示は on です。\n", "", kStartExpanded},
      {"x", "0", expanded, true, "拡張表示は off です。\n", "", kStart},
      {"x", "auto", expanded, true, "拡張表示は auto です。\n", "", with("x=off", "x=auto")},
      {"x", "maybe", expanded, false, "",
       "\\pset: expanded に指定できる値は on, off, auto のいずれかです。\n", kStartExpanded},
      {"tuples_only", "off", {}, true, "Tuples only is off.\n", "", kStart},
      {"tuples_only", "off", tuples, true, "Tuples only is off.\n", "", kStart},
      {"t", "yes", {}, true, "Showing only tuples.\n", "", with("t=off", "t=on")},
      {"t", "1", tuples, true, "Showing only tuples.\n", "", with("t=off", "t=on")},
      {"t",
       "auto",
       {},
       false,
       "",
       "\\pset: tuples_only に指定できる値は on, off のいずれかです。\n",
       kStart},
      {"pager", "off", no_pager, true, "Using pager is off.\n", "", with("pager=on", "pager=off")},
      {"pager", "no", {}, true, "Using pager is off.\n", "", with("pager=on", "pager=off")},
      {"pager", "on", no_pager, true, "Using pager is on.\n", "", kStart},
      {"pager", "always", no_pager, true, "Using pager is always.\n", "",
       with("pager=on", "pager=always")},
      {"pager", "sometimes", no_pager, false, "",
       "\\pset: pager に指定できる値は on, off, always のいずれかです。\n",
       with("pager=on", "pager=off")},
      {"csv_fieldsep",
       ";",
       {},
       true,
       "CSV のフィールド区切り文字は ';' です。\n",
       "",
       with("csv=','", "csv=';'")},
      {"csv_fieldsep", nullptr, {}, true, "CSV のフィールド区切り文字は ',' です。\n", "", kStart},
      {"csv_fieldsep",
       "\"",
       {},
       false,
       "",
       "\\pset: csv_fieldsep に指定できるのは引用符と改行以外の 1 バイトの文字です。\n",
       kStart},
      {"csv_fieldsep",
       ";;",
       {},
       false,
       "",
       "\\pset: csv_fieldsep に指定できるのは引用符と改行以外の 1 バイトの文字です。\n",
       kStart},
  });
}

TEST(PrintSettings, Strings) {
  auto with = [](const std::string& from, const std::string& to) {
    std::string text = kStart;
    return text.replace(text.find(from), from.size(), to);
  };
  // A title is set beforehand so that the call without a value has something to clear: title='old'
  // must become title=-. The same holds for the table attributes below.
  auto titled = [](auto& o) { o.title = "old"; };
  auto attributed = [](auto& o) { o.table.table_attributes = "width=1"; };
  // A missing value means two things here. For title and tableattr it clears the text; for null,
  // fieldsep and recordsep it only reports what is set. An unset null text is reported as '' but
  // stays unset, so the line keeps null=-. A record separator of one newline is confirmed as
  // <newline> and not printed raw.
  run_cases({
      {"null",
       "(null)",
       {},
       true,
       "Null は '(null)' と表示します。\n",
       "",
       with("null=-", "null='(null)'")},
      {"null", nullptr, {}, true, "Null は '' と表示します。\n", "", kStart},
      {"fieldsep",
       ",",
       {},
       true,
       "フィールド区切り文字は ',' です。\n",
       "",
       with("fs='|'", "fs=','")},
      {"fieldsep", nullptr, {}, true, "フィールド区切り文字は '|' です。\n", "", kStart},
      {"recordsep", nullptr, {}, true, "レコード区切り文字は <newline> です。\n", "", kStart},
      {"recordsep",
       ";",
       {},
       true,
       "レコード区切り文字は ';' です。\n",
       "",
       with("rs='\n'", "rs=';'")},
      {"title", "表の題", titled, true, "タイトルは \"表の題\" です。\n", "",
       with("title=-", "title='表の題'")},
      {"title", nullptr, titled, true, "タイトルは設定されていません。\n", "", kStart},
      {"T",
       "width=90%",
       {},
       true,
       "テーブル属性は \"width=90%\" です。\n",
       "",
       with("attr=-", "attr='width=90%'")},
      {"tableattr", nullptr, attributed, true, "テーブル属性は設定されていません。\n", "", kStart},
  });
}

TEST(PrintSettings, UnknownNames) {
  // Option names, unlike format values, must match exactly: neither another case nor a shortened
  // form is taken. A null name fails with an empty error, so a caller cannot take an empty message
  // as a sign of success.
  run_cases({
      {"Format", "html", {}, false, "", "\\pset: unknown option: Format\n", kStart},
      {"form", "html", {}, false, "", "\\pset: unknown option: form\n", kStart},
      {nullptr, "html", {}, false, "", "", kStart},
  });
}

TEST(PrintSettings, QuietConfirmsNothingButStillReportsErrors) {
  // The closing true is the quiet flag. Applied, error and the resulting options are the same as
  // in the loud runs; only the confirmation on stdout is gone.
  run_cases(
      {
          {"format",
           "h",
           {},
           true,
           "",
           "",
           "format=html border=1 x=off t=off pager=on fs='|' rs='\n' attr=- null=- title=- "
           "csv=','"},
          {"x", nullptr, {}, true, "", "", kStartExpanded},
          {"title", nullptr, [](auto& o) { o.title = "old"; }, true, "", "", kStart},
          {"format", "x", {}, false, "", kBadFormat, kStart},
          {"nosuch", nullptr, {}, false, "", "\\pset: unknown option: nosuch\n", kStart},
      },
      true);
}

TEST(PrintSettings, FormatNames) {
  // This name serves display only: the Format cases show that it cannot be chosen as a value.
  EXPECT_STREQ(format_name(OutputFormat::FormatNone), "nothing");
  EXPECT_STREQ(format_name(OutputFormat::FormatUnaligned), "unaligned");
  EXPECT_STREQ(format_name(OutputFormat::FormatAligned), "aligned");
  EXPECT_STREQ(format_name(OutputFormat::FormatHtml), "html");
  EXPECT_STREQ(format_name(OutputFormat::FormatLatex), "latex");
  EXPECT_STREQ(format_name(OutputFormat::FormatCsv), "csv");
  // A number outside the enumeration must still give a printable string, since describe puts the
  // result straight into a std::string.
  EXPECT_STREQ(format_name(static_cast<OutputFormat>(9)), "unknown");
}

}  // namespace
