#!/usr/bin/env python3
"""Stores the text literals of a C or C++ source as Shift_JIS (CP932) bytes.

  cp932_literals.py convert SOURCE OUTPUT
      Writes a copy of SOURCE in which every ordinary string or character
      literal holding non-ASCII text spells that text as CP932 hex escapes.
      Everything else stays byte for byte; a #line directive on top makes
      diagnostics and debug information name SOURCE and its lines.

The compiler then needs no execution-charset option, so gcc and clang build
the same bytes. Literals with an encoding prefix (u8, u, U, L) keep their own
encoding, as they do under gcc's -fexec-charset.
"""

import os
import sys

HEX_DIGITS = frozenset("0123456789abcdefABCDEF")
IDENT_CHARS = frozenset("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$")
STRING_PREFIXES = {"u8", "u", "U", "L"}
RAW_PREFIXES = {"R", "u8R", "uR", "UR", "LR"}


class ConversionError(Exception):
    pass


def _ibm_extension_codes():
    # Python's cp932 writes the IBM extension characters in the NEC-selected
    # rows (0xED, 0xEE); Windows and glibc (thus gcc) write them in rows
    # 0xFA-0xFC. Both decode alike; the program's bytes follow Windows.
    codes = {}
    for lead in (0xFA, 0xFB, 0xFC):
        for trail in range(0x40, 0xFD):
            try:
                codes.setdefault(bytes((lead, trail)).decode("cp932"), bytes((lead, trail)))
            except UnicodeDecodeError:
                pass
    return codes


IBM_EXTENSION = _ibm_extension_codes()


def cp932_bytes(ch):
    """The CP932 form of one character, or None when it has none that reads back."""
    try:
        encoded = ch.encode("cp932")
    except UnicodeEncodeError:
        return None
    if len(encoded) == 1:
        # 0x80, 0xA0, 0xFD-0xFF: Python's private extras, not CP932 characters.
        return encoded if ord(ch) < 0x80 or 0xA1 <= encoded[0] <= 0xDF else None
    if encoded[0] in (0xED, 0xEE) and ch in IBM_EXTENSION:
        return IBM_EXTENSION[ch]
    return encoded


class Scanner:
    def __init__(self, text, name):
        self.text = text
        self.name = name
        self.pos = 0
        self.out = []

    def line_at(self, pos):
        return self.text.count("\n", 0, pos) + 1

    def fail(self, pos, message):
        raise ConversionError(f"{self.name}:{self.line_at(pos)}: {message}")

    def run(self):
        text = self.text
        n = len(text)
        line_start = True
        while self.pos < n:
            c = text[self.pos]
            if c == "\n":
                self.out.append(c)
                self.pos += 1
                line_start = True
                continue
            if c in " \t\r\f\v":
                self.out.append(c)
                self.pos += 1
                continue
            if c == "#" and line_start:
                self.directive()
            elif text.startswith("//", self.pos):
                self.line_comment()
            elif text.startswith("/*", self.pos):
                self.block_comment()
            elif c in IDENT_CHARS and not c.isdigit():
                self.identifier()
            elif c.isdigit() or (c == "." and self.pos + 1 < n and text[self.pos + 1].isdigit()):
                self.number()
            elif c == '"':
                self.string_literal(self.pos)
            elif c == "'":
                self.char_literal(self.pos)
            else:
                self.out.append(c)
                self.pos += 1
            line_start = False
        return "".join(self.out)

    def copy_to(self, end):
        self.out.append(self.text[self.pos:end])
        self.pos = end

    def directive(self):
        # Header names are no literals: an include line is copied as it is.
        text = self.text
        i = self.pos + 1
        while i < len(text) and text[i] in " \t":
            i += 1
        j = i
        while j < len(text) and text[j] in IDENT_CHARS:
            j += 1
        if text[i:j] in ("include", "include_next", "import"):
            end = text.find("\n", j)
            self.copy_to(len(text) if end < 0 else end)
        else:
            self.copy_to(self.pos + 1)

    def line_comment(self):
        text = self.text
        i = self.pos
        while True:
            end = text.find("\n", i)
            if end < 0:
                self.copy_to(len(text))
                return
            # A backslash before the newline continues the comment.
            before = text[i:end].rstrip("\r")
            if before.endswith("\\"):
                i = end + 1
                continue
            self.copy_to(end)
            return

    def block_comment(self):
        end = self.text.find("*/", self.pos + 2)
        self.copy_to(len(self.text) if end < 0 else end + 2)

    def identifier(self):
        text = self.text
        start = self.pos
        end = start
        while end < len(text) and (text[end] in IDENT_CHARS or ord(text[end]) > 0x7F):
            end += 1
        word = text[start:end]
        following = text[end] if end < len(text) else ""
        if following == '"' and word in RAW_PREFIXES:
            self.pos = end
            self.raw_string(start, word[:-1])
        elif following in ('"', "'") and word in STRING_PREFIXES:
            # Prefixed literals keep their own encoding, as under gcc.
            self.pos = end
            self.skip_quoted(start, following)
        else:
            self.copy_to(end)

    def number(self):
        # A pp-number, so that a digit separator (1'000) opens no literal.
        text = self.text
        i = self.pos + 1
        while i < len(text):
            c = text[i]
            if c in "+-" and text[i - 1] in "eEpP":
                i += 1
            elif c in IDENT_CHARS or c == ".":
                i += 1
            elif c == "'" and i + 1 < len(text) and text[i + 1] in IDENT_CHARS:
                i += 2
            else:
                break
        self.copy_to(i)

    def quoted_body(self, quote):
        """Splits the body after the opening quote into pieces: (True, text)
        for ASCII text and escapes, (False, text) for a run of non-ASCII
        characters. Returns the pieces and the position of the closing quote,
        or None and the end of the line when the line ends first."""
        text = self.text
        i = self.pos + 1
        pieces = []
        while i < len(text):
            c = text[i]
            if c == quote:
                return pieces, i, i + 1
            if c == "\n":
                return pieces, None, i
            if c == "\\":
                if i + 1 < len(text) and ord(text[i + 1]) > 0x7F:
                    self.fail(i, f"a backslash before {text[i + 1]!r} is no escape")
                piece, i = text[i:i + 2], i + 2
                ascii_piece = True
            elif ord(c) > 0x7F:
                j = i
                while j < len(text) and ord(text[j]) > 0x7F:
                    j += 1
                piece, i = text[i:j], j
                ascii_piece = False
            else:
                j = i
                while j < len(text) and text[j] not in (quote, "\n", "\\") and ord(text[j]) <= 0x7F:
                    j += 1
                piece, i = text[i:j], j
                ascii_piece = True
            if pieces and pieces[-1][0] == ascii_piece:
                pieces[-1] = (ascii_piece, pieces[-1][1] + piece)
            else:
                pieces.append((ascii_piece, piece))
        return pieces, None, len(text)

    def skip_quoted(self, start, quote):
        _, _, end = self.quoted_body(quote)
        self.pos = start
        self.copy_to(end)

    def escaped(self, run, pos):
        out = []
        for k, ch in enumerate(run):
            encoded = cp932_bytes(ch)
            if encoded is None:
                self.fail(pos + k, f"'{ch}' (U+{ord(ch):04X}) has no Shift_JIS (CP932) form")
            out.extend(encoded)
        return out

    def string_literal(self, start):
        pieces, close, _ = self.quoted_body('"')
        if close is None or all(ascii_piece for ascii_piece, _ in pieces):
            self.skip_quoted(start, '"')
            return
        out = ['"']
        pos = self.pos + 1
        for index, (ascii_piece, piece) in enumerate(pieces):
            if ascii_piece:
                out.append(piece)
            else:
                out.append("".join(f"\\x{b:02x}" for b in self.escaped(piece, pos)))
                following = pieces[index + 1][1] if index + 1 < len(pieces) else ""
                if following[:1] in HEX_DIGITS:
                    # A new literal, so that the digit does not join the escape.
                    out.append('" "')
            pos += len(piece)
        out.append('"')
        self.out.append("".join(out))
        self.pos = close + 1

    def char_literal(self, start):
        pieces, close, _ = self.quoted_body("'")
        if close is None or all(ascii_piece for ascii_piece, _ in pieces):
            self.skip_quoted(start, "'")
            return
        out = ["'"]
        pos = self.pos + 1
        for index, (ascii_piece, piece) in enumerate(pieces):
            if ascii_piece:
                out.append(piece)
            else:
                encoded = self.escaped(piece, pos)
                following = pieces[index + 1][1] if index + 1 < len(pieces) else ""
                escapes = [f"\\x{b:02x}" for b in encoded]
                if following[:1] in HEX_DIGITS:
                    # A character literal cannot be split: octal takes three digits at most.
                    escapes[-1] = f"\\{encoded[-1]:03o}"
                out.append("".join(escapes))
            pos += len(piece)
        out.append("'")
        self.out.append("".join(out))
        self.pos = close + 1

    def raw_string(self, start, prefix):
        text = self.text
        open_paren = text.find("(", self.pos + 1)
        if open_paren < 0:
            self.fail(start, "raw string literal without '('")
        delimiter = text[self.pos + 1:open_paren]
        closing = ")" + delimiter + '"'
        close = text.find(closing, open_paren + 1)
        if close < 0:
            self.fail(start, "unterminated raw string literal")
        end = close + len(closing)
        body = text[open_paren + 1:close]
        if prefix or all(ord(c) <= 0x7F for c in body):
            self.pos = start
            self.copy_to(end)
            return
        # ASCII runs stay raw (with their newlines, so the lines keep their
        # numbers); non-ASCII runs become ordinary literals of hex escapes.
        out = []
        i = 0
        while i < len(body):
            j = i
            ascii_run = ord(body[i]) <= 0x7F
            while j < len(body) and (ord(body[j]) <= 0x7F) == ascii_run:
                j += 1
            if ascii_run:
                out.append(f'R"{delimiter}({body[i:j]}){delimiter}"')
            else:
                run_bytes = self.escaped(body[i:j], open_paren + 1 + i)
                out.append('"' + "".join(f"\\x{b:02x}" for b in run_bytes) + '"')
            i = j
        self.out.append(" ".join(out))
        self.pos = end


def read_source(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise ConversionError(f"{path}: not UTF-8 (byte {e.start})")


def convert(source, output):
    text = read_source(source)
    converted = Scanner(text, source).run()
    quoted = source.replace("\\", "\\\\").replace('"', '\\"')
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    # Written aside and renamed, so that a failed run leaves no stale output.
    partial = output + ".partial"
    with open(partial, "w", encoding="utf-8", newline="") as f:
        f.write(f'#line 1 "{quoted}"\n')
        f.write(converted)
    os.replace(partial, output)


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "convert":
            convert(argv[2], argv[3])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except ConversionError as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
