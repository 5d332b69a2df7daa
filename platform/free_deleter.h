#pragma once
// Owner rule for blocks from malloc, calloc and C libraries that hand out
// malloc'ed memory (readline): std::unique_ptr<T, FreeDeleter>.

#include <cstdlib>

struct FreeDeleter {
  void operator()(void* block) const { std::free(block); }
};
