#pragma once
// Base of the game's single objects: one registration per derived class T, reached through
// Instance(). Nothing is created on demand, and the registration is a handle, so an object that
// has been destroyed reads as absent whether or not its class cleared the registration.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quorvel {

template <class T>
class SingletonBehavior : public engine::Component {
public:
    // The registered object of class T, or null.
    static T* Instance() { return instance_.get(); }
    // Makes i the registered object, replacing any earlier one.
    static void InitSignleton(T* i) { instance_ = engine::Ref<T>(i); }
    static void ClearSignleton() { instance_ = nullptr; }

protected:
    // True when a live object other than this one holds the registration; single objects that
    // refuse a second copy check this when they wake.
    bool AnotherInstanceIsAlive() const {
        return instance_.IsAlive() && static_cast<const engine::Component*>(instance_.get()) != this;
    }
    bool IsRegisteredInstance() const {
        return static_cast<const engine::Component*>(instance_.get()) == this;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Quorvel
