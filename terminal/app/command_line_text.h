#pragma once
// The command line as the core's text: arguments come in the system's charset
// and are converted once, at entry, before anything reads them.

#include <optional>
#include <string>
#include <vector>

// The arguments (argv[0] included, unchanged) as Shift_JIS, with a C-style view
// over them for the option scanner.
class SjisArguments {
 public:
  int count() const { return static_cast<int>(pointers_.size()) - 1; }
  char** values() { return pointers_.data(); }

 private:
  friend std::optional<SjisArguments> sjis_arguments(int argc, char** argv);
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

// None, after the message typed input gets, when an argument holds a character
// without a Shift_JIS form.
std::optional<SjisArguments> sjis_arguments(int argc, char** argv);
