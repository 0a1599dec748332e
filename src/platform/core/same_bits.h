#pragma once
// For results kept while their inputs repeat: equal to the bit, so a -0 and a +0 differ, and so
// do two NaNs of different payloads, where == would call them equal or never equal.
#include <cstring>
#include <type_traits>

namespace rb {

template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace rb
