/*
 * Expands the weights into runs of equal indices in a static slot table, shuffles the filled part
 * and draws one slot from it.
 */
#include "game/shell/RandomNumberByPercent.h"

#include <chrono>

#include "engine/core/Random.h"
#include "game/shell/IListExtensions.h"

namespace Quorvel {

namespace {
constexpr int32_t kSlots = 100;

uint32_t TickCountMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace

int32_t RandomNumberByPercent::GetNumberByPercents(const std::vector<int32_t>& percents) {
    if (!isInited_) {
        numbers_.assign(kSlots, 0);
        isInited_ = true;
    }
    engine::Random::InitState(TickCountMs());

    int32_t n = 0;
    // With weights {20, 30}, slots 0 to 19 hold index 0 and slots 20 to 49 hold index 1, so n is
    // 50 and index 1 comes up in 30 of 50 cases.
    for (size_t i = 0; i < percents.size() && n < kSlots; ++i)
        for (int32_t k = 0; k < percents[i] && n < kSlots; ++k) numbers_[n++] = static_cast<int32_t>(i);
    if (n == 0) return 0;  // nothing to draw from

    for (int32_t k = 0; k < n; ++k) IListExtensions::Swap(numbers_, k, engine::Random::Range(0, n));
    return numbers_[engine::Random::Range(0, n)];
}

}  // namespace Quorvel
