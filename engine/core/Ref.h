#pragma once
// Generation-checked handle: {slot, generation}. Resolving is the only liveness test.
#include <concepts>
#include <cstddef>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

// The typed pointer is kept beside the handle, so resolving needs no cast and works where T is
// only declared; it is handed out only while the generation still matches.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            object_ = object;
            slot_ = object->handleSlot();
            generation_ = object->handleGeneration();
        }
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {
        if (!other.get()) {  // keep identity of a dead handle (it stays dead)
            slot_ = other.slot();
            generation_ = other.generation();
        }
    }

    T* get() const { return ObjectRegistry::IsLive(slot_, generation_) ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsNull() const { return get() == nullptr; }
    // Alive and not waiting for its end-of-frame destroy.
    bool IsAlive() const {
        T* p = get();
        return p && !p->IsDestroying();
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    T* object_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0: never valid
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.slot()) << 32) ^ r.generation();
    }
};
