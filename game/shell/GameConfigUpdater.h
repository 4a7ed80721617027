#pragma once
// Base of a set of named remote values. At its first frame the object keeps itself across scene
// switches and gathers every remote value its concrete class declares into `configs`, keyed by the
// field name.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/shell/RemoteConfig.h"

namespace Quorvel {

class GameConfigUpdater : public engine::Component {
public:
    using RemoteConfig = Quorvel::RemoteConfig;
    using RemoteConfig_String = Quorvel::RemoteConfig_String;
    using RemoteConfig_Int = Quorvel::RemoteConfig_Int;
    using RemoteConfig_Long = Quorvel::RemoteConfig_Long;
    using RemoteConfig_Float = Quorvel::RemoteConfig_Float;

    // Field name -> remote value; filled at the first frame. The values belong to this object.
    std::map<std::string, RemoteConfig*> configs;

    void Start() override;

protected:
    struct RemoteField {
        const char* name;
        RemoteConfig* value;
    };
    // The remote values the concrete class declares, by field name.
    virtual std::vector<RemoteField> RemoteFields() { return {}; }
};

}  // namespace Quorvel
