#pragma once
// Synchronous multicast events. Handlers run in subscription order; the list is snapshotted per
// raise, so a handler added during a raise runs from the next raise on, and one removed during a
// raise is skipped if it has not run yet. A handler bound to an owner is never called once the
// owner is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Scoped subscription: disconnects when destroyed or reset. Move-only.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            alive_ = std::move(o.alive_);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        if (auto a = alive_.lock()) *a = false;
        alive_.reset();
    }
    bool connected() const {
        auto a = alive_.lock();
        return a && *a;
    }
    // Leaves the handler subscribed for the event's lifetime (or its owner's).
    void Release() { alive_.reset(); }

private:
    std::weak_ptr<bool> alive_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Connection Connect(Handler h) { return Add(std::move(h), Ref<Object>(), false); }
    // Bound to an owner: stays connected until the owner is destroyed (or Disconnect(owner)).
    void Connect(Object* owner, Handler h) { Add(std::move(h), Ref<Object>(owner), true).Release(); }
    void Disconnect(Object* owner) {
        Ref<Object> r(owner);
        for (auto& e : entries_)
            if (e->owned && e->owner == r) *e->alive = false;
    }

    void Raise(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!*e->alive) continue;
            if (e->owned && !e->owner.IsAlive()) {
                *e->alive = false;
                continue;
            }
            e->fn(args...);
        }
        Prune();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t handlerCount() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (*e->alive && (!e->owned || e->owner.IsAlive())) ++n;
        return n;
    }
    void Clear() {
        for (auto& e : entries_) *e->alive = false;
        entries_.clear();
    }

private:
    struct Entry {
        Handler fn;
        Ref<Object> owner;
        bool owned;
        std::shared_ptr<bool> alive;
    };
    Connection Add(Handler h, Ref<Object> owner, bool owned) {
        auto e = std::make_shared<Entry>(Entry{std::move(h), owner, owned, std::make_shared<bool>(true)});
        entries_.push_back(e);
        return Connection(e->alive);
    }
    void Prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !*e->alive; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
