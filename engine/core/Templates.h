#pragma once
// Named builders of object trees ("prefabs"). A builder fills a fresh root object; the tree wakes
// once it is complete.
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class World;

class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;
    explicit TemplateRegistry(World& world) : world_(world) {}

    void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }

    // Instantiates under parent (nullptr: a root of the active scene). Unknown names give nullptr.
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& name, GameObject* parent, Vec3 position, float rotation = 0,
                            bool worldSpace = true);

private:
    GameObject* Build(const std::string& name, GameObject* parent, const std::function<void(GameObject&)>& place);
    World& world_;
    std::map<std::string, Builder> builders_;
};

}  // namespace engine
