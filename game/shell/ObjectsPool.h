#pragma once
// A process-wide store of inactive copies of templates, so short-lived effect objects are reused
// instead of built and destroyed again. Copies are handed out oldest first.
//
// A template is named by its registry name in the current world's templates. Each copy the pool
// makes is named <template name><template id>(Pool), and that name is the key a copy is stored
// back under: a copy renamed by its user is filed under its new name. The id tells templates apart
// for as long as the process runs.
//
// Copies belong to the scene they were made in and go with it while their entries may remain, so
// users Clear the pool when a new scene of theirs starts. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Quorvel {

class ObjectsPool {
public:
    static constexpr const char* instancesOptionalNameEnding = "(Pool)";

    // Makes `number` copies (none for 0 or less), moves each under `parent` when given (keeping its
    // world position) and stores it.
    static void PreLoadInstances(const std::string& templateName, int number, engine::GameObject* parent = nullptr);
    // The oldest stored copy, or a new one when none is stored or the oldest was destroyed
    // meanwhile; activated, then moved under `parent` when given (keeping its world position).
    // Null, with an error logged, for a template the registry does not know.
    static engine::GameObject* GetInstance(const std::string& templateName, engine::GameObject* parent = nullptr);
    // Deactivates the copy and files it under its current name.
    static void StoreInstance(engine::GameObject& copy);
    // Forgets every stored copy (they are not destroyed).
    static void Clear();

    static std::string GeneratePrefabInstancesName(const std::string& templateName);
    // Stored copies under a pool name (tests and diagnostics).
    static size_t StoredCount(const std::string& poolName);
    static size_t ListCount() { return pool().size(); }

private:
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& pool();
    static engine::Ref<engine::GameObject> GetInstanceFromPool(const std::string& templateName);
    static engine::GameObject* Instantiate(const std::string& templateName);
    static int32_t TemplateId(const std::string& templateName);
};

}  // namespace Quorvel
