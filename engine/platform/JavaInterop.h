#pragma once
// A small model of the Android Java interop: objects made by Java class name, methods called by
// name with arguments of the kinds that cross the border (null, String, boolean, object), static
// fields of named classes, Java interfaces implemented by C++ proxies, and Java exceptions.
//
// On a phone a JNI backend serves these calls. On the desktop a class registry by name serves
// them from C++ classes written for the purpose (the platform SDK's stand-in registers there).
// Every entry point is safe from any thread: Java code calls back on its own threads, so proxies
// and registered classes must be too.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

class JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;
// A java.lang.String that may be null.
using JavaString = std::optional<std::string>;

// The engine's player class and the field that holds the running activity.
inline constexpr std::string_view kPlayerClass = "com.kelm.player.KelmPlayer";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";

// A Java exception surfacing in C++. what() is the exception's message, as Java's getMessage().
class JavaException : public std::runtime_error {
public:
    JavaException(std::string className, const std::string& message)
        : std::runtime_error(message), className_(std::move(className)) {}
    const std::string& className() const { return className_; }

private:
    std::string className_;
};

class JavaValue {
public:
    enum class Kind { Null, String, Boolean, Object };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(const char* s) : JavaValue(s ? JavaString(s) : std::nullopt) {}
    JavaValue(std::string s) : kind_(Kind::String), text_(std::move(s)) {}
    JavaValue(const JavaString& s) : kind_(s ? Kind::String : Kind::Null), text_(s.value_or("")) {}
    JavaValue(bool b) : kind_(Kind::Boolean), flag_(b) {}
    JavaValue(JavaRef o) : kind_(o ? Kind::Object : Kind::Null), object_(std::move(o)) {}
    template <class T>
        requires std::is_base_of_v<JavaObject, T>
    JavaValue(std::shared_ptr<T> o) : JavaValue(JavaRef(std::move(o))) {}

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    // "null", "String", "boolean" or the object's class name.
    std::string TypeName() const;

    // Typed reads. A value of another kind throws a java.lang.ClassCastException.
    JavaString AsString() const;   // null reads as an absent string
    bool AsBool() const;           // null is not a boolean
    JavaRef AsObject() const;      // null reads as an empty reference

private:
    Kind kind_ = Kind::Null;
    std::string text_;
    bool flag_ = false;
    JavaRef object_;
};

using JavaArgs = std::span<const JavaValue>;

class JavaObject {
public:
    virtual ~JavaObject() = default;
    virtual std::string_view className() const = 0;
    // Calls a method by name. An unknown method or wrong arguments throw JavaException.
    virtual JavaValue Invoke(std::string_view method, JavaArgs args) = 0;

    // The three result kinds the bridge uses; a result of another kind is a ClassCastException.
    void Call(std::string_view method, std::initializer_list<JavaValue> args = {});
    bool CallBool(std::string_view method, std::initializer_list<JavaValue> args = {});
    JavaString CallString(std::string_view method, std::initializer_list<JavaValue> args = {});
};

// A Java interface implemented in C++. Java calls its methods on any thread.
class JavaProxy : public JavaObject {
public:
    explicit JavaProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}
    std::string_view className() const override { return interface_; }

private:
    std::string interface_;
};

// Checks an argument list against a method's parameter kinds and throws the exception Java
// would (NoSuchMethodError) when they do not fit. Null fits String and object parameters.
void ExpectArgs(std::string_view className, std::string_view method, JavaArgs args,
                std::initializer_list<JavaValue::Kind> kinds);
[[noreturn]] void ThrowNoSuchMethod(std::string_view className, std::string_view method);

// Classes by name, for the desktop backend.
class ClassRegistry {
public:
    using Factory = std::function<JavaRef(JavaArgs args)>;

    static void Register(std::string className, Factory factory);
    static void Unregister(const std::string& className);
    static bool IsRegistered(const std::string& className);
    // Throws java.lang.ClassNotFoundException for a class nobody registered.
    static JavaRef New(const std::string& className, std::initializer_list<JavaValue> args = {});

    // Static fields. The player's current activity is there from the start: a placeholder
    // object, as the desktop has no activity.
    static void SetStaticField(const std::string& className, const std::string& field, JavaValue value);
    // Throws java.lang.NoSuchFieldError for an unknown field; java.lang.ClassCastException when
    // the field is not an object.
    static JavaRef GetStaticObjectField(const std::string& className, const std::string& field);
};

}  // namespace engine::java
