#pragma once
// The wallet: one amount per kind of resource, kept in memory in the order the kinds were first
// set, saved as the store record "Resources" after every change and announced through
// OnResourceValueChanged. A persistent single object; a second wallet that wakes beside a live one
// removes itself.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/shell/ResourceType.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class ResourceManager : public SingletonBehavior<ResourceManager> {
public:
    using ResourceType = Quorvel::ResourceType;
    using ResourceMap = std::vector<std::pair<ResourceType, int32_t>>;

    // (type, new amount), raised on every change before the record is saved.
    using ResourceValueChanged = engine::Event<ResourceType, int32_t>;
    ResourceValueChanged OnResourceValueChanged;

    const ResourceMap& Resources() const { return resources_; }
    // 0 for a type never set.
    int32_t GetResourceValue(ResourceType type) const;
    // Amounts are 32-bit: a value or sum beyond that range saturates at its limit, with a warning.
    void SetResourceValue(ResourceType type, int64_t value);
    void IncResourceValue(ResourceType type, int32_t count);
    // False, with nothing changed or raised, when the type is absent or its amount is 0 or less.
    // There is no floor otherwise: callers that must not go below zero compare with the price.
    bool DecResourceValue(ResourceType type, int32_t count);

    // (Re)loads the amounts from the record, or sets the first-run amounts when there is none.
    // Raises no change events.
    void InitResources();
    void SaveResources();
    // Deletes every entry of the engine's preference store.
    static void ClearPlayerPrefs();

    void Awake() override;
    void OnDestroy() override;

private:
    void Store(ResourceType type, int32_t value);
    void AfterChange(ResourceType type, int32_t value);

    ResourceMap resources_;
};

}  // namespace Quorvel
