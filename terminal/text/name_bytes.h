#pragma once
// The bytes of a variable's name (":name"): ASCII letters, digits and "_";
// and the blanks between words of a command line.

inline bool is_name_byte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

// A blank, a tab or a line end, as separate the words of a typed line.
inline bool is_blank_byte(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}
