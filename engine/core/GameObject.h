#pragma once
// A node of the scene graph: owns its components and its children.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    GameObject& root();

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Creates a child at local origin. Inside a build (scene or template) its components wake when
    // the build ends; otherwise each component wakes as it is added. A child made under an object
    // being destroyed goes with it.
    GameObject& CreateChild(std::string name);
    // Moves this object under newParent (nullptr: the root of its scene). With worldPositionStays
    // the world position, rotation and scale are kept (scale as far as a sheared parent allows).
    // Moving under one's own subtree is refused (false).
    bool SetParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    GameObject* FindChild(std::string_view path) const;
    // Depth-first search of the subtree (this object included) for the first object with this name.
    GameObject* FindInChildren(std::string_view name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindBelow<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame; calling it again does nothing.
    void Destroy();

private:
    friend class Scene;
    friend class World;
    friend class SceneManager;
    GameObject(std::string name, Scene* scene);

    // Depth-first, this object's components before its children's: a stable order.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    template <class T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_) ch->template CollectBelow<T>(out, includeInactive);
    }
    template <class T>
    T* FindBelow(bool includeInactive) {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf_)
                if (auto* t = ch->template FindBelow<T>(includeInactive)) return t;
        return nullptr;
    }
    void AttachComponent(std::unique_ptr<Component> c);
    void MarkTreeDestroying();
    void SetSceneRecursive(Scene* s);
    std::unique_ptr<GameObject> DetachFromOwner();

    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    std::string tag_;
    bool activeSelf_ = true;
};

}  // namespace engine

template <class T>
T* engine::Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
