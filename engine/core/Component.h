#pragma once
// Base of every behaviour attached to a game object. The world calls the hooks in a fixed order:
// Awake (when the object first becomes active), OnEnable, Start (once, at the start of the frame
// after it was enabled), Update, LateUpdate, OnDisable, OnDestroy (at the end of the frame in which
// Destroy was asked for).
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    bool hasAwoken() const { return awoken_; }

    template <class T>
    T* GetComponent() const;

    // Removes this component at the end of the frame.
    void Destroy();

    // Step routines: run at once up to their first wait; they end with this component and when its
    // object is deactivated. On an inactive or destroyed component nothing starts (an empty id).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls fn after `seconds` of game time unless this component is gone first. `name` identifies
    // the call for CancelInvoke/IsInvoking and in logs.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool wakePending_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool tornDown_ = false;
};

}  // namespace engine

// Brings the full GameObject (and Component::GetComponent's definition) to every user.
#include "engine/core/GameObject.h"
