#pragma once
// Remote values of the configuration layer: a short code and the last text received. The numeric
// kinds announce a text that parses as their type; a text that does not parse is only stored.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

namespace Quorvel {

class RemoteConfig {
public:
    RemoteConfig(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    virtual ~RemoteConfig() = default;

    std::string Name;
    std::string Value;

    virtual void SetValue(const std::string& text) { Value = text; }
};

class RemoteConfig_String : public RemoteConfig {
public:
    using RemoteConfig::RemoteConfig;
    engine::Event<const std::string&> OnUpdated;
    void SetValue(const std::string& text) override;
};

class RemoteConfig_Int : public RemoteConfig {
public:
    RemoteConfig_Int(std::string name, int32_t value);
    engine::Event<int32_t> OnUpdated;
    void SetValue(const std::string& text) override;
};

class RemoteConfig_Long : public RemoteConfig {
public:
    RemoteConfig_Long(std::string name, int64_t value);
    engine::Event<int64_t> OnUpdated;
    void SetValue(const std::string& text) override;
};

class RemoteConfig_Float : public RemoteConfig {
public:
    RemoteConfig_Float(std::string name, float value);
    engine::Event<float> OnUpdated;
    void SetValue(const std::string& text) override;
};

}  // namespace Quorvel
