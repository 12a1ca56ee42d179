// One heap for every module of the process: a block allocated in one module can be
// freed in another.

#include <cstdlib>

#include "kplinterface/kplinterface.h"

extern "C" {

void* KPLI_CALL kplIMalloc(std::uint32_t size) { return std::malloc(size); }

void KPLI_CALL kplIFree(void* block) { std::free(block); }
}
