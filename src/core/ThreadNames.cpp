/*
 * Gives threads their names through pthread; the eight-character prefix leaves room for an index
 * of seven digits.
 */
#include "core/ThreadNames.h"

#include <pthread.h>

namespace Quilex {

std::string GenerateThreadName(int index) { return "QNative_" + std::to_string(index); }

void SetThreadName(int index, std::thread& thread)
{
    pthread_setname_np(thread.native_handle(), GenerateThreadName(index).c_str());
}

void SetThreadNameCurrent(int) {}

} // namespace Quilex
