"""The build's Shift_JIS literal conversion (cmake/cp932_literals.py): a
program compiled from the converted copy writes the same bytes as the original
compiled with gcc's -fexec-charset=CP932, with g++ and with clang++; the copy
keeps lines, comments and prefixed literals; a character without a CP932 form
stops the conversion with its file and line."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOL = os.environ.get("CP932_TOOL", os.path.join(os.path.dirname(__file__), "..", "..",
                                                 "cmake", "cp932_literals.py"))

# Every form of literal; main writes the bytes of each, so that the programs'
# outputs can be compared byte for byte.
PROGRAM = r'''// コメント "ソ" 'x' は変えない
/* ブロック "表" */
#include <cstdio>
#include <cstring>
#define TEXT "マクロ表"
const char* const texts[] = {
    "ソa表b能F",                 // a trail byte 0x5C, then hex digits
    "\x41ソ\"ソ\\\101\n",         // escapes already in the text
    "abc" "ソ" "9",
    R"x(生ソ
"二行目" 表F)x",
    R"(ascii only \n)",
    TEXT,
    "ⅰ①㈱",                     // IBM and NEC extensions
    "ｶﾀｶﾅ",
    "",
};
const int chars[] = {'ア', 'ソ', 'ソA', 'a', '\''};
int digits = 1'000;
const char8_t kept[] = u8"ソ";
int main() {
  for (const char* text : texts) std::fwrite(text, 1, std::strlen(text) + 1, stdout);
  for (int c : chars) std::fwrite(&c, sizeof c, 1, stdout);
  std::fwrite(kept, 1, sizeof kept - 1, stdout);
  std::printf("%d %d\n", digits, __LINE__);
  return 0;
}
'''


def convert(source, output):
    return subprocess.run([sys.executable, TOOL, "convert", source, output],
                          capture_output=True, text=True)


class Cp932Literals(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="cp932-literals.")
        self.source = os.path.join(self.folder, "program.cpp")
        with open(self.source, "w", encoding="utf-8") as f:
            f.write(PROGRAM)
        self.copy = os.path.join(self.folder, "copy", "program.cpp")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def output_of(self, compiler, source, *options):
        program = os.path.join(self.folder, "program-" + compiler)
        subprocess.run([compiler, "-std=c++20", "-w", *options, source, "-o", program], check=True)
        return subprocess.run([program], capture_output=True, check=True).stdout

    def test_converted_program_writes_what_gcc_execution_charset_writes(self):
        self.assertEqual(convert(self.source, self.copy).returncode, 0)
        expected = self.output_of("g++", self.source, "-fexec-charset=CP932")
        self.assertIn("ソa表".encode("cp932"), expected)
        self.assertIn("ソ".encode("utf-8"), expected)  # u8 keeps UTF-8
        compilers = [c for c in ("g++", "clang++") if shutil.which(c)]
        for compiler in compilers:
            with self.subTest(compiler=compiler):
                self.assertEqual(self.output_of(compiler, self.copy), expected)

    def test_copy_keeps_lines_comments_and_prefixed_literals(self):
        self.assertEqual(convert(self.source, self.copy).returncode, 0)
        with open(self.copy, encoding="utf-8") as f:
            lines = f.read().split("\n")
        self.assertEqual(lines[0], f'#line 1 "{self.source}"')
        original = PROGRAM.split("\n")
        self.assertEqual(len(lines) - 1, len(original))
        for number, (before, after) in enumerate(zip(original, lines[1:]), 1):
            if "//" in before and before.lstrip().startswith("//") or "/*" in before:
                self.assertEqual(after, before, number)
        self.assertIn('u8"ソ"', lines[original.index('const char8_t kept[] = u8"ソ";') + 1])
        self.assertIn(r'"\x83\x5c" "a\x95\x5c" "b\x94\x5c" "F"', "\n".join(lines))

    def test_character_without_cp932_form_is_refused_with_its_place(self):
        for text in ("¥", "—", "😀", "\u0080"):
            with self.subTest(text=text):
                with open(self.source, "w", encoding="utf-8") as f:
                    f.write(f'// ok\nconst char* t = "a{text}";\n')
                done = convert(self.source, self.copy)
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"{self.source}:2:", done.stderr)
                self.assertIn("CP932", done.stderr)
                self.assertFalse(os.path.exists(self.copy))


if __name__ == "__main__":
    unittest.main(verbosity=2)
