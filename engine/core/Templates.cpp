/*
 * Builds named object trees inside a BeginBuild/EndBuild pair, so components sleep until the
 * builder has filled the root and the placement has run. Both Instantiate overloads go through
 * Build and differ in whether they pass a placement step.
 */
#include "engine/core/Templates.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject* TemplateRegistry::Build(const std::string& name, GameObject* parent,
                                    const std::function<void(GameObject&)>& place) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("no template named \"" + name + "\"");
        return nullptr;
    }
    world_.BeginBuild();
    GameObject& root = parent ? parent->CreateChild(name) : world_.CreateObject(name);
    it->second(root);
    // Placed before the tree wakes, so Awake already sees where it stands.
    if (place) place(root);
    // Inside another build, such as a scene builder, this just lowers the depth, and the returned
    // tree stays asleep until the outer build ends.
    world_.EndBuild();
    return &root;
}

GameObject* TemplateRegistry::Instantiate(const std::string& name, GameObject* parent) {
    return Build(name, parent, nullptr);
}

GameObject* TemplateRegistry::Instantiate(const std::string& name, GameObject* parent, Vec3 position, float rotation,
                                          bool worldSpace) {
    // Capturing by reference works because Build calls this before it returns.
    return Build(name, parent, [&](GameObject& root) {
        if (worldSpace) {
            root.transform().setPosition(position);
            root.transform().setRotation(rotation);
        } else {
            root.transform().setLocalPosition(position);
            root.transform().setLocalRotation(rotation);
        }
    });
}

}  // namespace engine
