#pragma once
// Shared by the fromString overloads of the value types.
#include <istream>

namespace LMH {
namespace detail {

// Reads count numbers with exactly one separator character (taken as it stands) between them.
// Each field is written only once its number has been read, so a failure keeps the rest.
template <typename T>
bool readSeparated(std::istream& in, T* const* fields, int count) {
    for (int i = 0; i < count; ++i) {
        char separator;
        if (i > 0 && !in.get(separator)) return false;
        T value;
        if (!(in >> value)) return false;
        *fields[i] = value;
    }
    return true;
}

}  // namespace detail
}  // namespace LMH
