/*
 * A tagged value in which _type says which field counts, with arrays and dictionaries held through
 * owning pointers. Copies are deep; moves take the contents and leave the source as None. The
 * as...() readers convert between types and clamp integers instead of overflowing, while the
 * non-const container accessors turn the value itself into a container. Lookups that find nothing
 * return references to shared constants.
 */
#include "engine/base/Value.h"

#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// These live as long as the program's statics, so the const accessors and valueAt() can return
// references to them instead of to temporaries.
const ValueVector emptyVector;
const ValueMap emptyMap;
const Value nullValue;

// Casting a double outside the target's range is undefined, so the ends are cut off first. The
// limit lies a little inside the true range of about 9.223e18: 9.21e18 already gives the maximum.
// Values between are truncated towards zero, so -2.7 gives -2.
std::int64_t clampToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Reads the longest numeric start of the text and ignores the rest: "12px" gives 12, "abc" gives
// 0.
double parseReal(const std::string& s)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    return end == s.c_str() ? 0.0 : v;
}

std::int64_t parseInt(const std::string& s)
{
    // from_chars accepts neither leading spaces nor '+', so both are stepped over before it is
    // called.
    std::size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return 0;
    std::int64_t v = 0;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    if (*first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Whole numbers return here without passing through a double, which would lose digits above
    // 2^53. "12px" also stops here with 12. "1.5e3" stops at the point and is read again as a
    // real, giving 1500; a number too long for 64 bits takes the same way and is clamped.
    if (ec == std::errc() && (ptr == last || (*ptr != '.' && *ptr != 'e' && *ptr != 'E')))
        return v;
    return clampToInt64(parseReal(s));
}

} // namespace

Value::Value(bool v) : _type(Type::Boolean), _bool(v) {}
Value::Value(int v) : _type(Type::Integer), _int(v) {}
Value::Value(std::int64_t v) : _type(Type::Integer), _int(v) {}
Value::Value(float v) : _type(Type::Real), _real(v) {}
Value::Value(double v) : _type(Type::Real), _real(v) {}
// A null pointer becomes an empty string, as std::string must not be built from null.
Value::Value(const char* v) : _type(Type::String), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::String), _string(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::Vector), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::Map), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : _type(other._type), _bool(other._bool), _int(other._int), _real(other._real), _string(std::move(other._string)), _vector(std::move(other._vector)),
      _map(std::move(other._map))
{
    // Without this the source would still call itself a Vector or Map after its pointer has gone,
    // and the accessors that trust the type would dereference null.
    other._type = Type::None;
}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        // Copying first keeps this value intact if the copy throws, and lets `other` be an element
        // inside this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        _type = other._type;
        _bool = other._bool;
        _int = other._int;
        _real = other._real;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        other._type = Type::None;
    }
    return *this;
}

Value::~Value() = default;

void Value::copyFrom(const Value& other)
{
    _type = other._type;
    _bool = other._bool;
    _int = other._int;
    _real = other._real;
    _string = other._string;
    // Each element is copied through Value's copy constructor, so nested containers are duplicated
    // at every depth.
    _vector = other._vector ? std::make_unique<ValueVector>(*other._vector) : nullptr;
    _map = other._map ? std::make_unique<ValueMap>(*other._map) : nullptr;
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::Boolean: return _bool;
    case Type::Integer: return _int != 0;
    case Type::Real: return _real != 0.0;
    // Only these exact texts are false; "0.0", "False" and "no" all count as true.
    case Type::String: return !(_string.empty() || _string == "0" || _string == "false");
    default: return false;
    }
}

std::int64_t Value::asInt64() const
{
    switch (_type) {
    case Type::Boolean: return _bool ? 1 : 0;
    case Type::Integer: return _int;
    case Type::Real: return clampToInt64(_real);
    case Type::String: return parseInt(_string);
    default: return 0;
    }
}

int Value::asInt() const
{
    std::int64_t v = asInt64();
    // Saturates instead of wrapping: with a 32-bit int, 3000000000 gives 2147483647.
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const
{
    switch (_type) {
    case Type::Boolean: return _bool ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(_int);
    case Type::Real: return _real;
    case Type::String: return parseReal(_string);
    default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const
{
    switch (_type) {
    case Type::Boolean: return _bool ? "true" : "false";
    case Type::Integer: return std::to_string(_int);
    case Type::Real: return realToString(_real);
    case Type::String: return _string;
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const { return _vector ? *_vector : emptyVector; }
const ValueMap& Value::asValueMap() const { return _map ? *_map : emptyMap; }

ValueVector& Value::asValueVector()
{
    // Asking for a mutable array discards whatever else was held, so a string becomes an empty
    // array. Use the const overload to look without changing the value.
    if (_type != Type::Vector)
        *this = Value(ValueVector{});
    return *_vector;
}

ValueMap& Value::asValueMap()
{
    if (_type != Type::Map)
        *this = Value(ValueMap{});
    return *_map;
}

bool Value::operator==(const Value& other) const
{
    // No conversion takes place here: Integer 1 and Real 1.0 are unequal, although asInt() gives 1
    // for both.
    if (_type != other._type)
        return false;
    switch (_type) {
    case Type::None: return true;
    case Type::Boolean: return _bool == other._bool;
    case Type::Integer: return _int == other._int;
    case Type::Real: return _real == other._real;
    case Type::String: return _string == other._string;
    // The pointer may be dereferenced unchecked because a value is tagged Vector only while it
    // owns an array; Map follows the same rule.
    case Type::Vector: return *_vector == *other._vector;
    case Type::Map: return *_map == *other._map;
    }
    return false;
}

const Value& valueAt(const ValueMap& map, std::string_view key)
{
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string. A missing key and a stored null value look the same to the caller.
    auto it = map.find(key);
    return it == map.end() ? nullValue : it->second;
}

} // namespace engine
