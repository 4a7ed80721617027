#pragma once
// Weighted pick of an index: each index of the weight list is drawn with a likelihood proportional
// to its weight, the weights counting as percent of a table of 100 slots.
#include <cstdint>
#include <vector>

namespace Quorvel {

class RandomNumberByPercent {
public:
    // Re-seeds the engine's shared generator from the tick count before it draws. Weights past the
    // 100th slot are cut off; when no slot is filled (all weights 0 or less) the result is 0.
    static int32_t GetNumberByPercents(const std::vector<int32_t>& percents);

private:
    // The slot table; a call rewrites only the slots it fills and leaves the rest from earlier calls.
    static inline bool isInited_ = false;
    static inline std::vector<int32_t> numbers_;
};

}  // namespace Quorvel
