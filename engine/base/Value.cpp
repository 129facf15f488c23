/*
 * Copies, converts and compares values whose type tag selects the storage in use: the union for
 * scalars, a string for text, owned pointers for containers. Scalar reads switch on the tag and
 * fall back to zero, false or empty text. Container reads test the pointers instead, and the const
 * ones fall back to shared empty containers.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

Value::Value(ValueVector v) : type_(Type::VECTOR), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::~Value() = default;

Value::Value(const Value& o) : type_(o.type_), u_(o.u_), s_(o.s_) {
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copying first matters when o sits inside this value's own container, as in v =
        // v.asValueVector()[0]: the move frees that container.
        Value tmp(o);
        *this = std::move(tmp);
    }
    return *this;
}

int Value::asInt() const {
    switch (type_) {
    case Type::BOOLEAN: return u_.b ? 1 : 0;
    case Type::INTEGER: return u_.i;
    case Type::FLOAT:
    case Type::DOUBLE: return static_cast<int>(u_.d);
    // Parsing stops at the first character that does not fit: "12px" gives 12, "abc" gives 0.
    case Type::STRING: return static_cast<int>(std::strtol(s_.c_str(), nullptr, 10));
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
    case Type::BOOLEAN: return u_.b ? 1 : 0;
    case Type::INTEGER: return u_.i;
    case Type::FLOAT:
    case Type::DOUBLE: return u_.d;
    case Type::STRING: return std::strtod(s_.c_str(), nullptr);
    default: return 0;
    }
}

bool Value::asBool() const {
    switch (type_) {
    case Type::BOOLEAN: return u_.b;
    case Type::INTEGER: return u_.i != 0;
    case Type::FLOAT:
    case Type::DOUBLE: return u_.d != 0;
    case Type::STRING: return !(s_.empty() || s_ == "0" || s_ == "false");
    default: return false;
    }
}

std::string Value::asString() const {
    char buf[64];
    switch (type_) {
    case Type::BOOLEAN: return u_.b ? "true" : "false";
    case Type::INTEGER: return std::to_string(u_.i);
    case Type::FLOAT:
    // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
    case Type::DOUBLE: std::snprintf(buf, sizeof buf, "%g", u_.d); return buf;
    case Type::STRING: return s_;
    default: return {};
    }
}

static const ValueVector kEmptyVector;
static const ValueMap kEmptyMap;

const ValueVector& Value::asValueVector() const { return vec_ ? *vec_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

// Unlike the const overload, this converts the value: an integer 5 becomes an empty vector and the
// 5 is lost.
ValueVector& Value::asValueVector() {
    if (!vec_) {
        *this = Value(ValueVector{});
    }
    return *vec_;
}
ValueMap& Value::asValueMap() {
    if (!map_) {
        *this = Value(ValueMap{});
    }
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // No conversion between kinds: integer 1 differs from double 1.0, and a FLOAT differs from a
    // DOUBLE holding the same number.
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::NONE: return true;
    case Type::BOOLEAN: return u_.b == o.u_.b;
    case Type::INTEGER: return u_.i == o.u_.i;
    case Type::FLOAT:
    case Type::DOUBLE: return u_.d == o.u_.d;
    case Type::STRING: return s_ == o.s_;
    case Type::VECTOR: return *vec_ == *o.vec_;
    case Type::MAP: return *map_ == *o.map_;
    }
    return false;
}

}  // namespace engine
