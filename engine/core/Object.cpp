/*
 * Hands out and recycles the slots behind object handles: the constructor takes a slot and copies
 * its current generation, and the destructor clears the slot and advances that generation, so
 * handles made before then stop matching.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int32_t g_nextInstanceId = 1;
size_t g_live = 0;
}  // namespace

uint32_t ObjectRegistry::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    ++g_live;
    // A recycled slot keeps the generation Release advanced it to, say 2 after one use, so handles
    // holding 1 stay dead.
    if (!free.empty()) {
        uint32_t idx = free.back();
        free.pop_back();
        slots[idx].object = object;
        return idx;
    }
    slots.push_back({object, 1});
    return static_cast<uint32_t>(slots.size() - 1);
}

void ObjectRegistry::Release(uint32_t slot) {
    auto& s = Slots()[slot];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // generation 0 is never valid
    FreeList().push_back(slot);
    --g_live;
}

size_t ObjectRegistry::LiveCount() { return g_live; }

Object::Object(std::string name)
    : slot_(ObjectRegistry::Register(this)),
      generation_(ObjectRegistry::GenerationOf(slot_)),
      instanceId_(g_nextInstanceId++),
      name_(std::move(name)) {}

Object::~Object() { ObjectRegistry::Release(slot_); }

}  // namespace engine
