#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
/// Keys stay sorted, so a written plist is the same bytes for the same content.
using ValueMap = std::map<std::string, Value, std::less<>>;

/// The property-list value model: nothing, bool, integer, real, string, array or dictionary.
class Value {
public:
    enum class Type { None, Boolean, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(std::int64_t v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::None; }

    /// Conversions are lenient, as data files mix "12" and <integer>12</integer>: strings are parsed,
    /// numbers convert, anything else gives 0 / false / "".
    bool asBool() const;
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    /// The array or dictionary held; an empty one for any other type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;

private:
    void copyFrom(const Value& other);

    Type _type = Type::None;
    bool _bool = false;
    std::int64_t _int = 0;
    double _real = 0.0;
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

/// The value under a key of a dictionary, or a null value.
const Value& valueAt(const ValueMap& map, std::string_view key);

} // namespace engine
