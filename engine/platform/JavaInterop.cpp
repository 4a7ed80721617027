/*
 * Passes typed values between C++ and objects that are reached by class and method name. New finds
 * a factory in a process-wide registry and runs it, and the object it returns answers calls
 * through Invoke, whose result the Call helpers convert to the kind the caller expects. Failures
 * surface as JavaException carrying a Java class name, so callers handle them as they would on a
 * phone. One reader-writer lock guards both the factories and the static fields.
 */
#include "engine/platform/JavaInterop.h"

#include <map>
#include <mutex>
#include <shared_mutex>

namespace engine::java {

namespace {

// The message pairs the value's own type with the wanted one, such as "boolean cannot be cast to
// java.lang.String".
[[noreturn]] void ThrowClassCast(const JavaValue& v, std::string_view wanted) {
    throw JavaException("java.lang.ClassCastException",
                        v.TypeName() + " cannot be cast to " + std::string(wanted));
}

// What an activity is on a machine without one: an object that answers nothing.
class PlaceholderActivity final : public JavaObject {
public:
    std::string_view className() const override { return "com.kelm.player.DesktopActivity"; }
    JavaValue Invoke(std::string_view method, JavaArgs) override { ThrowNoSuchMethod(className(), method); }
};

// Both maps may be touched only with the lock held: shared to read, exclusive to change.
struct Registry {
    std::shared_mutex lock;
    std::map<std::string, ClassRegistry::Factory, std::less<>> classes;
    std::map<std::pair<std::string, std::string>, JavaValue> fields;

    // Seeding the field here lets a lookup of the current activity succeed before anyone has
    // called SetStaticField.
    Registry() {
        fields[{std::string(kPlayerClass), std::string(kCurrentActivityField)}] =
            JavaValue(std::make_shared<PlaceholderActivity>());
    }
};

// Never destroyed: SDK threads may still reach it while the process exits.
Registry& TheRegistry() {
    static Registry* r = new Registry;
    return *r;
}

const char* KindName(JavaValue::Kind k) {
    switch (k) {
        case JavaValue::Kind::Null: return "null";
        case JavaValue::Kind::String: return "String";
        case JavaValue::Kind::Boolean: return "boolean";
        case JavaValue::Kind::Object: return "Object";
    }
    return "?";
}

}  // namespace

// Building a value from an empty reference gives Kind::Null, which is why an Object can be
// dereferenced here without a check.
std::string JavaValue::TypeName() const {
    if (kind_ == Kind::Object) return std::string(object_->className());
    return KindName(kind_);
}

// Null and the empty string stay distinct: null gives nullopt, while "" gives a present, empty
// string.
JavaString JavaValue::AsString() const {
    if (kind_ == Kind::Null) return std::nullopt;
    if (kind_ != Kind::String) ThrowClassCast(*this, "java.lang.String");
    return text_;
}

bool JavaValue::AsBool() const {
    if (kind_ != Kind::Boolean) ThrowClassCast(*this, "boolean");
    return flag_;
}

JavaRef JavaValue::AsObject() const {
    if (kind_ == Kind::Null) return nullptr;
    if (kind_ != Kind::Object) ThrowClassCast(*this, "java.lang.Object");
    return object_;
}

// The result is dropped whatever its kind. The span points into the caller's initializer list,
// which ends with the call, so an Invoke that keeps an argument must copy it.
void JavaObject::Call(std::string_view method, std::initializer_list<JavaValue> args) {
    Invoke(method, JavaArgs(args.begin(), args.size()));
}

bool JavaObject::CallBool(std::string_view method, std::initializer_list<JavaValue> args) {
    return Invoke(method, JavaArgs(args.begin(), args.size())).AsBool();
}

JavaString JavaObject::CallString(std::string_view method, std::initializer_list<JavaValue> args) {
    return Invoke(method, JavaArgs(args.begin(), args.size())).AsString();
}

void ThrowNoSuchMethod(std::string_view className, std::string_view method) {
    throw JavaException("java.lang.NoSuchMethodError", std::string(className) + "." + std::string(method));
}

void ExpectArgs(std::string_view className, std::string_view method, JavaArgs args,
                std::initializer_list<JavaValue::Kind> kinds) {
    bool fits = args.size() == kinds.size();
    size_t i = 0;
    // The sizes are compared first and the loop stops at the first misfit, so args[i] stays in
    // range. For the kinds String and Boolean, (null, true) fits and ("a", null) does not.
    for (auto it = kinds.begin(); fits && it != kinds.end(); ++it, ++i) {
        const JavaValue::Kind have = args[i].kind();
        fits = have == *it || (have == JavaValue::Kind::Null && *it != JavaValue::Kind::Boolean);
    }
    if (fits) return;
    // Lists the types actually passed, for example "show(String,null)", to tell a wrong argument
    // from a missing method.
    std::string sig = std::string(method) + "(";
    for (size_t k = 0; k < args.size(); ++k) sig += (k ? "," : "") + args[k].TypeName();
    ThrowNoSuchMethod(className, sig + ")");
}

void ClassRegistry::Register(std::string className, Factory factory) {
    auto& r = TheRegistry();
    std::unique_lock lock(r.lock);
    r.classes[std::move(className)] = std::move(factory);
}

// Objects already made live on, and a New that has copied the factory can still finish.
void ClassRegistry::Unregister(const std::string& className) {
    auto& r = TheRegistry();
    std::unique_lock lock(r.lock);
    r.classes.erase(className);
}

bool ClassRegistry::IsRegistered(const std::string& className) {
    auto& r = TheRegistry();
    std::shared_lock lock(r.lock);
    return r.classes.count(className) > 0;
}

JavaRef ClassRegistry::New(const std::string& className, std::initializer_list<JavaValue> args) {
    // A copy, so that the factory stays valid if another thread unregisters the class once the
    // lock is released.
    Factory factory;
    {
        auto& r = TheRegistry();
        std::shared_lock lock(r.lock);
        auto it = r.classes.find(className);
        if (it == r.classes.end()) throw JavaException("java.lang.ClassNotFoundException", className);
        factory = it->second;
    }
    // Outside the lock: a constructor may itself look classes up.
    JavaRef made = factory(JavaArgs(args.begin(), args.size()));
    // A factory that returns null becomes an exception, so callers of New can use the result
    // without a null check.
    if (!made) throw JavaException("java.lang.InstantiationException", className);
    return made;
}

void ClassRegistry::SetStaticField(const std::string& className, const std::string& field, JavaValue value) {
    auto& r = TheRegistry();
    std::unique_lock lock(r.lock);
    r.fields[{className, field}] = std::move(value);
}

// The reference is copied out under the lock, so the object survives a later SetStaticField. A
// field holding null is found and gives an empty reference, while an unknown field throws.
JavaRef ClassRegistry::GetStaticObjectField(const std::string& className, const std::string& field) {
    auto& r = TheRegistry();
    std::shared_lock lock(r.lock);
    auto it = r.fields.find({className, field});
    if (it == r.fields.end()) throw JavaException("java.lang.NoSuchFieldError", className + "." + field);
    return it->second.AsObject();
}

}  // namespace engine::java
