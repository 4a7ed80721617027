#pragma once
// dynamic_cast for components, remembered per concrete type. Lookups by type run for every
// component of every object each frame (layout, drawing, hit tests), and a cast that fails walks
// the whole class tree comparing type names. What a cast gives depends only on the object's
// concrete type, so the answer (the offset of the T inside it, or none) is worked out once per
// concrete type and reused.
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;

namespace detail {

// The offset of T inside each concrete type seen so far; kNotA when the type is no T.
struct CastOffsets {
    static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
    std::unordered_map<const std::type_info*, std::ptrdiff_t> byType;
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
        thread_local detail::CastOffsets offsets;
        const std::type_info* type = &typeid(*c);
        auto* bytes = reinterpret_cast<char*>(c);
        if (auto it = offsets.byType.find(type); it != offsets.byType.end())
            return it->second == detail::CastOffsets::kNotA ? nullptr : reinterpret_cast<T*>(bytes + it->second);
        T* t = dynamic_cast<T*>(c);
        offsets.byType.emplace(type, t ? reinterpret_cast<char*>(t) - bytes : detail::CastOffsets::kNotA);
        return t;
    }
}

}  // namespace engine
