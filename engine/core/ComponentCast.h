#pragma once
// dynamic_cast for components, remembered per concrete type. Lookups by type run for every
// component of every object each frame (layout, drawing, hit tests), and a cast that fails walks
// the whole class tree comparing type names. What a cast gives depends only on the object's
// concrete type, so the answer (the offset of the T inside it, or none) is worked out once per
// concrete type and reused.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {

// The offset of T inside each concrete type seen so far (kNotA: the type is no T), in an
// open-addressed table. Plain storage with no destructor: lookups during the teardown at exit
// find it still there.
struct CastOffsets {
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr size_t kSlots = 256;  // more concrete types than the game has
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    Slot slots[kSlots];
    size_t used;

    static size_t Home(const std::type_info* type) { return (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots; }
    const Slot* Find(const std::type_info* type) const {
        for (size_t i = Home(type);; i = (i + 1) % kSlots) {
            if (slots[i].type == type) return &slots[i];
            if (!slots[i].type) return nullptr;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if (used + 1 >= kSlots) return;  // full: later lookups of new types just cast
        size_t i = Home(type);
        while (slots[i].type) i = (i + 1) % kSlots;
        slots[i] = {type, offset};
        ++used;
    }
};

}  // namespace detail

// The same as dynamic_cast<T*>(c), nullptr included.
template <class T, class From>
T* ComponentCast(From* c) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<T, From>) {
        return c;
    } else {
        if (!c) return nullptr;
        // One table per thread: a worker's lookup never races the main thread's.
        thread_local detail::CastOffsets offsets{};
        const std::type_info* type = &typeid(*c);
        auto* bytes = reinterpret_cast<char*>(c);
        if (const auto* slot = offsets.Find(type))
            return slot->offset == detail::CastOffsets::kNotA ? nullptr : reinterpret_cast<T*>(bytes + slot->offset);
        T* t = dynamic_cast<T*>(c);
        offsets.Add(type, t ? reinterpret_cast<char*>(t) - bytes : detail::CastOffsets::kNotA);
        return t;
    }
}

}  // namespace engine
