// Copying the rows of the current result into the caller's variables.
#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "easy/easy_state.h"
#include "easy/merrow.h"

namespace {

// The numeric types whose binary values today's server sends in network byte
// order and the library's callers read as the machine's own (the server of
// the library's first callers sent them so): int8, int2, int4, oid, float4, float8.
bool is_host_order_number(Oid type) {
  constexpr Oid kNumberTypes[] = {20, 21, 23, 26, 700, 701};
  return std::ranges::find(kNumberTypes, type) != std::ranges::end(kNumberTypes);
}

// A binary value of those types, of its full size, turned into host byte order.
void to_host_order(char* value, int size) {
  if constexpr (std::endian::native == std::endian::little) std::reverse(value, value + size);
}

// The pointer arguments of one fetch call: the named first one, then the rest.
struct PointerArguments {
  void* first;
  va_list* rest;
  bool first_taken = false;

  void* next_pointer() {
    if (first_taken) return va_arg(*rest, void*);
    first_taken = true;
    return first;
  }
};

void copy_value(const PGresult* result, int row, int column, void* target) {
  const char* value = PQgetvalue(result, row, column);
  const int length = PQgetlength(result, row, column);
  const int size = PQfsize(result, column);
  char* out = static_cast<char*>(target);
  // Every negative size is variable-length (-1 varlena, -2 cstring).
  if (size < 0) {
    std::memcpy(out, value, static_cast<std::size_t>(length));
    out[length] = '\0';
    return;
  }
  // A value as text may be shorter than its type's size (an int4 "7"): the
  // value is never read past its end, the rest of the size is zeros.
  const int copied = std::min(length, size);
  std::memcpy(out, value, static_cast<std::size_t>(copied));
  std::memset(out + copied, 0, static_cast<std::size_t>(size - copied));
  if (PQfformat(result, column) == 1 && copied == size &&
      is_host_order_number(PQftype(result, column))) {
    to_host_order(out, size);
  }
}

int fetch_row(PointerArguments arguments, bool with_null_flags) {
  EasyState& state = easy_state();
  const PGresult* result = state.current_result;
  if (state.fetch_position >= PQntuples(result)) return -1;
  const int row = state.fetch_position;
  const int columns = PQnfields(result);
  for (int column = 0; column < columns; ++column) {
    void* value = arguments.next_pointer();
    if (value != nullptr) copy_value(result, row, column, value);
    if (with_null_flags) {
      // A null pointer for a flag nobody wants, as for a value.
      auto* null_flag = static_cast<std::int32_t*>(arguments.next_pointer());
      if (null_flag != nullptr) *null_flag = PQgetisnull(result, row, column) ? 1 : 0;
    }
  }
  ++state.fetch_position;
  return row;
}

}  // namespace

extern "C" int fetch(void* param, ...) {
  va_list rest;
  va_start(rest, param);
  const int row = fetch_row(PointerArguments{param, &rest}, false);
  va_end(rest);
  return row;
}

extern "C" int fetchwithnulls(void* param, ...) {
  va_list rest;
  va_start(rest, param);
  const int row = fetch_row(PointerArguments{param, &rest}, true);
  va_end(rest);
  return row;
}

extern "C" void reset_fetch() { easy_state().fetch_position = 0; }
