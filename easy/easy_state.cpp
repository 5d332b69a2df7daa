#include "easy/easy_state.h"

EasyState& easy_state() {
  static constinit EasyState state;
  return state;
}
