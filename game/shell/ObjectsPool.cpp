/*
 * Keeps inactive template copies in lists keyed by object name. GetInstance takes the head of a
 * list or builds a new copy, and the user gives it back through StoreInstance, which reads the key
 * from the copy itself. The table and the template ids are shared static state; Clear empties only
 * the table.
 */
#include "game/shell/ObjectsPool.h"

#include "engine/core/World.h"

namespace Quorvel {

std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& ObjectsPool::pool() {
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> table;
    return table;
}

int32_t ObjectsPool::TemplateId(const std::string& templateName) {
    static std::map<std::string, int32_t> ids;
    // The size is read before the insert, so ids count up from 1; a known name keeps its id.
    return ids.try_emplace(templateName, static_cast<int32_t>(ids.size()) + 1).first->second;
}

std::string ObjectsPool::GeneratePrefabInstancesName(const std::string& templateName) {
    return templateName + std::to_string(TemplateId(templateName)) + instancesOptionalNameEnding;
}

engine::GameObject* ObjectsPool::Instantiate(const std::string& templateName) {
    engine::GameObject* copy = engine::World::Current().templates().Instantiate(templateName, nullptr);
    if (copy) copy->setName(GeneratePrefabInstancesName(templateName));
    return copy;
}

void ObjectsPool::PreLoadInstances(const std::string& templateName, int number, engine::GameObject* parent) {
    for (int i = 0; i < number; ++i) {
        engine::GameObject* copy = Instantiate(templateName);
        if (!copy) return;
        if (parent) copy->SetParent(parent, true);
        StoreInstance(*copy);
    }
}

engine::Ref<engine::GameObject> ObjectsPool::GetInstanceFromPool(const std::string& templateName) {
    auto it = pool().find(GeneratePrefabInstancesName(templateName));
    if (it == pool().end() || it->second.empty()) return {};
    engine::Ref<engine::GameObject> head = it->second.front();
    // The entry leaves the list even when its copy is dead; GetInstance checks for that.
    it->second.erase(it->second.begin());
    return head;
}

engine::GameObject* ObjectsPool::GetInstance(const std::string& templateName, engine::GameObject* parent) {
    engine::Ref<engine::GameObject> taken = GetInstanceFromPool(templateName);
    // A copy destroyed with its scene (or by hand) is replaced, one entry per call.
    engine::GameObject* copy = taken.IsAlive() ? taken.get() : Instantiate(templateName);
    if (!copy) return nullptr;
    copy->SetActive(true);
    if (parent) copy->SetParent(parent, true);
    return copy;
}

// Store a copy once per use: a second call adds a second entry, and two takers would get the same
// object.
void ObjectsPool::StoreInstance(engine::GameObject& copy) {
    copy.SetActive(false);
    pool()[copy.name()].push_back(engine::Ref<engine::GameObject>(&copy));
}

void ObjectsPool::Clear() { pool().clear(); }

size_t ObjectsPool::StoredCount(const std::string& poolName) {
    // A lookup with find, unlike operator[], adds no empty list for an unknown name. Entries of
    // destroyed copies count too.
    auto it = pool().find(poolName);
    return it == pool().end() ? 0 : it->second.size();
}

}  // namespace Quorvel
