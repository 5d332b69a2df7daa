/*
 * Stores a result's fetch row and reads it back one byte at a time, so the layout does not depend
 * on the machine's byte order: row 258 becomes the bytes 0, 2, 1, 0, 0.
 */
#include "easy/saved_position.h"

void save_fetch_position(PGresult* result, std::int32_t position) {
  char* status = PQcmdStatus(result);
  if (status == nullptr) return;
  const auto bits = static_cast<std::uint32_t>(position);
  status[0] = '\0';
  for (int i = 0; i < 4; ++i) status[1 + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

std::int32_t saved_fetch_position(PGresult* result) {
  const char* status = PQcmdStatus(result);
  if (status == nullptr) return 0;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(status[1 + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}
