#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Node;
class Touch;

/// What a listener receives next to its arguments. Events live only for one dispatch.
class Event {
public:
    enum class Type { Touch, Keyboard, Custom };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    /// Ends the dispatch after the current listener.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called, or null for a fixed-priority listener.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), _phase(phase), _touch(touch) {}
    Phase getPhase() const { return _phase; }
    Touch* getTouch() const { return _touch; }

private:
    Phase _phase;
    Touch* _touch;
};

class EventKeyboard : public Event {
public:
    /// Only the hardware keys a phone has; the numbers are fixed because hosts and logs use them.
    enum class KeyCode : int { None = 0, Back = 6, Menu = 18 };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

/// A named event, optionally carrying an integer.
class EventCustom : public Event {
public:
    EventCustom(std::string_view name, std::optional<int> payload)
        : Event(Type::Custom), _name(name), _payload(payload)
    {
    }
    const std::string& getEventName() const { return _name; }
    const std::optional<int>& getPayload() const { return _payload; }

private:
    std::string _name;
    std::optional<int> _payload;
};

} // namespace engine
