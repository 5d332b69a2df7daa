#pragma once
// The library's one set of process-wide variables. No locks: calls into the
// easy-access functions must not overlap.

#include <libpq-fe.h>

#include <cstdint>

enum class ErrorMode { Stop = 0, Continue = 1 };

struct EasyState {
  PGconn* connection = nullptr;
  // The result fetch reads.
  PGresult* current_result = nullptr;
  // Index of the next row of the current result to fetch.
  std::int32_t fetch_position = 0;
  // Read only by doquery.
  ErrorMode error_mode = ErrorMode::Stop;
  // Set by set_result, cleared by unset_result.
  bool result_set_in_force = false;
  // The current result belongs to the caller (get_result, unset_result).
  bool result_handed_out = false;
};

EasyState& easy_state();
