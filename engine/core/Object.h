#pragma once
// Base of everything a handle can name: game objects and components.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

// Process-wide slot table behind Ref<T>. A slot's generation is bumped when its object is freed,
// so every handle to the old object reads as absent from then on. Main thread only.
class ObjectRegistry {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Register(Object* object);  // returns the slot index
    static void Release(uint32_t slot);
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        return IsLive(slot, generation) ? Slots()[slot].object : nullptr;
    }
    static bool IsLive(uint32_t slot, uint32_t generation) {
        auto& s = Slots();
        return generation != 0 && slot < s.size() && s[slot].generation == generation;
    }
    static uint32_t GenerationOf(uint32_t slot) { return Slots()[slot].generation; }
    static size_t LiveCount();

private:
    // Inline members rather than function statics: every handle lookup reads them, and a
    // function-local static costs a call and an initialisation guard each time.
    static std::vector<Slot>& Slots() { return slots_; }
    static std::vector<uint32_t>& FreeList() { return free_; }
    static std::vector<Slot> slots_;
    static std::vector<uint32_t> free_;
};

inline std::vector<ObjectRegistry::Slot> ObjectRegistry::slots_(1);  // slot 0 is never handed out
inline std::vector<uint32_t> ObjectRegistry::free_;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // True once Destroy was asked for; the object stays readable until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

protected:
    explicit Object(std::string name);
    void MarkDestroying() { destroying_ = true; }

private:
    uint32_t slot_;
    uint32_t generation_;
    int32_t instanceId_;
    std::string name_;
    bool destroying_ = false;
};

}  // namespace engine
