/*
 * Holds the process-wide store in one function-local static slot. Current fills an empty slot with
 * a memory store, while HasCurrent only looks and creates none.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

namespace {
// Used from the main thread only, like the rest of the engine's services.
std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}
}  // namespace

PreferenceStore& PreferenceStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) {
        Log::Warning("no preference store was installed; using one in memory, nothing will persist");
        slot = std::make_unique<MemoryPreferenceStore>();
    }
    return *slot;
}

bool PreferenceStore::HasCurrent() { return CurrentSlot() != nullptr; }

void PreferenceStore::SetCurrent(std::unique_ptr<PreferenceStore> store) {
    auto& slot = CurrentSlot();
    // Must come before the assignment, which destroys the old store.
    if (slot) slot->Flush();
    // A null store empties the slot, so the next Current() installs the memory fallback.
    slot = std::move(store);
}

}  // namespace engine
