// Handing results to the caller and taking them back, fetch position included.
#include <libpq-fe.h>

#include "easy/easy_state.h"
#include "easy/merrow.h"
#include "easy/saved_position.h"

extern "C" PGresult* get_result() {
  EasyState& state = easy_state();
  state.result_handed_out = true;
  if (state.current_result != nullptr) {
    save_fetch_position(state.current_result, state.fetch_position);
  }
  return state.current_result;
}

extern "C" void set_result(PGresult* newres) {
  EasyState& state = easy_state();
  if (newres == nullptr) halt("set_result called with null result pointer\n");
  // The result being put aside: ours to clear, or the caller's to come back to.
  PGresult* old = state.current_result;
  if (old != nullptr && !state.result_handed_out) {
    if (!state.result_set_in_force) {
      // Never the result about to become current: it would be read after its release.
      if (old != newres) PQclear(old);
    } else {
      save_fetch_position(old, state.fetch_position);
    }
  }
  state.result_set_in_force = true;
  state.result_handed_out = false;
  state.fetch_position = saved_fetch_position(newres);
  state.current_result = newres;
}

extern "C" void unset_result(PGresult* oldres) {
  EasyState& state = easy_state();
  if (oldres == nullptr) halt("unset_result called with null result pointer\n");
  if (!state.result_set_in_force) halt("Unset of result without being set.\n");
  state.result_handed_out = true;
  save_fetch_position(oldres, state.fetch_position);
  state.result_set_in_force = false;
}
