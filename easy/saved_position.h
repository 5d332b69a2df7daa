#pragma once
// A result put aside keeps its fetch position in its own command-status text:
// byte 0 becomes zero (the status then reads as empty), bytes 1 to 4 hold the
// position, little-endian. libpq's command-status buffer belongs to the result
// and is longer than five bytes.

#include <libpq-fe.h>

#include <cstdint>

void save_fetch_position(PGresult* result, std::int32_t position);
std::int32_t saved_fetch_position(PGresult* result);
