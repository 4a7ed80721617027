#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() {
    // Later roots first, so objects made later (often dependants) go before what they depend on.
    while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::CreateObject(std::string name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject& ref = *go;
    roots_.push_back(std::move(go));
    return ref;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroying()) out.push_back(r.get());
    return out;
}

}  // namespace engine
