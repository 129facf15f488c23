// A dynamically typed value: what property lists, tile-map properties and skeleton payloads hold.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    Value(bool v) : type_(Type::BOOLEAN) { u_.b = v; }
    Value(int v) : type_(Type::INTEGER) { u_.i = v; }
    Value(float v) : type_(Type::FLOAT) { u_.d = v; }
    Value(double v) : type_(Type::DOUBLE) { u_.d = v; }
    Value(const char* v) : type_(Type::STRING), s_(v ? v : "") {}
    Value(std::string v) : type_(Type::STRING), s_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Conversions are lenient, as property lists are loose: "12" reads as 12, 3.7 as 3, "true" as true.
    int asInt() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The container accessors return an empty container for other types.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    Type type_ = Type::NONE;
    union {
        bool b;
        int i;
        double d;
    } u_{};
    std::string s_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
