#pragma once
// The \if blocks open in one input (a script, standard input, one -c): which
// of their branches runs. Each input starts with none open and closes, at its
// end, those it left open.

#include <cstddef>
#include <vector>

enum class BranchState {
  Taken,    // this branch runs
  Waiting,  // not run; a later \elif or \else of the block may run
  Passed,   // not run: the block ran a branch already, or lies in a branch not run
};

struct OpenBlock {
  BranchState state;
  bool after_else = false;  // \else was met: no \elif or \else may follow
};

class ConditionalStack {
 public:
  // Whether what is read now runs: no block is open, or the innermost one's
  // branch is taken.
  bool active() const { return blocks_.empty() || blocks_.back().state == BranchState::Taken; }
  bool empty() const { return blocks_.empty(); }
  std::size_t depth() const { return blocks_.size(); }
  void open_block(BranchState state) { blocks_.push_back({state}); }
  // The innermost block; only while one is open.
  OpenBlock& innermost() { return blocks_.back(); }
  void close() { blocks_.pop_back(); }
  void close_all() { blocks_.clear(); }

 private:
  std::vector<OpenBlock> blocks_;
};
