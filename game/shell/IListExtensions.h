#pragma once
// Small helpers on any indexable list (std::vector, std::array, ...).
#include <cstdint>
#include <string>
#include <utility>

#include "engine/platform/Log.h"

namespace Quorvel {

struct IListExtensions {
    // Exchanges two elements; equal indices leave the list alone. An index outside the list is an
    // error and changes nothing.
    template <class List>
    static void Swap(List& list, int32_t firstIndex, int32_t secondIndex) {
        const auto size = static_cast<int64_t>(list.size());
        if (firstIndex < 0 || secondIndex < 0 || firstIndex >= size || secondIndex >= size) {
            engine::Log::Error("IListExtensions.Swap: index out of range (" + std::to_string(firstIndex) + ", " +
                               std::to_string(secondIndex) + ", size " + std::to_string(size) + ")");
            return;
        }
        if (firstIndex == secondIndex) return;
        using std::swap;
        swap(list[firstIndex], list[secondIndex]);
    }
};

}  // namespace Quorvel
