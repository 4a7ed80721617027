/*
 * Keeps the tree of game objects: each parent, or the scene for roots, owns its children through
 * unique_ptr lists, while parent_ and scene_ are plain back pointers that must change together
 * with list membership. Activity is worked out by walking up the parents, and the World is told
 * only when the effective result changes. Destruction marks a whole subtree at once and queues its
 * root, leaving the freeing for later.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() {
    // Children before the components of this object, mirroring the destroy order.
    children_.clear();
    components_.clear();
}

GameObject& GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return *g;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Effective activity is compared, not the flag alone. Under an inactive parent both values are
    // false, so the flag changes silently and takes effect when the parent becomes active.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before != after && World::HasCurrent()) World::Current().OnActivationChanged(*this, after);
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene_));
    child->parent_ = this;
    // Marked but not queued: the child is owned by the doomed tree and is freed with it.
    if (IsDestroying()) child->MarkDestroying();
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// Moves ownership out to the caller, who must store the result or the object is deleted. The list
// is chosen by parent_ and scene_, so call this before changing either.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

bool GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return false;  // cannot become its own descendant
    // Activity and world placement depend on the chain of parents, so they are read before the
    // object is detached.
    bool wasActive = activeInHierarchy();
    Vec3 worldPos = transform_.position();
    float worldRot = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    parent_ = newParent;
    if (newParent) {
        // The whole subtree follows the new parent's scene, because scene_ decides which root list
        // an object belongs to. With a null parent the scene stays as it was.
        SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. A
        // zero parent axis cannot be divided by, so the world value is used as it is.
        auto safe = [](float w, float p) { return p == 0 ? w : w / p; };
        transform_.setLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
        transform_.setRotation(worldRot);
        transform_.setPosition(worldPos);
    }
    // The destroy queue frees trees by their queued root: an object leaving a doomed tree is
    // queued itself, and one joining a doomed tree is doomed with it.
    bool parentDoomed = newParent && newParent->IsDestroying();
    if (parentDoomed && !IsDestroying()) MarkTreeDestroying();
    else if (!parentDoomed && IsDestroying() && World::HasCurrent()) World::Current().QueueDestroy(*this);
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && World::HasCurrent()) World::Current().OnActivationChanged(*this, nowActive);
    return true;
}

int GameObject::siblingIndex() const {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, counted after removal. In [A, B, C], moving A to 2 first leaves
// [B, C], then inserts at the end to give [B, C, A]. Out-of-range values go to the nearest end.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Takes one name per step and enters the first live child that matches, with no backtracking: if
// two children are called "Panel", only the first is searched for "Button". An empty path returns
// this object, and a trailing slash is ignored.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name() == part && !c->IsDestroying()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindInChildren(std::string_view n) {
    if (name() == n && !IsDestroying()) return this;
    for (auto& c : children_)
        if (auto* f = c->FindInChildren(n)) return f;
    return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    // The owner is set before the World hears of the component, so anything run from there can
    // reach its object. The reference is taken before the move empties the pointer.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (World::HasCurrent()) World::Current().OnComponentAttached(ref);
}

// Marks components and descendants immediately, so lookups skip them although they stay in memory
// until the queued root is freed.
void GameObject::MarkTreeDestroying() {
    MarkDestroying();
    for (auto& c : components_) c->MarkDestroying();
    for (auto& ch : children_) ch->MarkTreeDestroying();
}

void GameObject::Destroy() {
    if (IsDestroying()) return;
    MarkTreeDestroying();
    if (World::HasCurrent()) World::Current().QueueDestroy(*this);
}

}  // namespace engine
