#pragma once

#include "WindowSurface.h"

#include <cstdint>
#include <vector>

/// A window as ANativeWindow behaves: buffers of the size last asked for (the window's own before that),
/// rows `padding` pixels longer than the picture, in one pixel format. Counts what the game does to it.
class FakeWindowSurface final : public android_host::WindowSurface {
public:
    static constexpr std::uint32_t kUntouched = 0xdeadbeef;

    struct Record {
        int width = 0;
        int height = 0;
        int locks = 0;
        int posts = 0;
        bool locked = false;
        std::vector<std::uint32_t> words;
        int stride = 0;
    };

    FakeWindowSurface(Record& record, android_host::WindowFormat format, int padding, bool refuses = false)
        : _record(record), _format(format), _padding(padding), _refuses(refuses)
    {
    }

    void setBufferSize(int width, int height) override
    {
        _record.width = width;
        _record.height = height;
    }
    bool lock(android_host::WindowBuffer& buffer) override
    {
        ++_record.locks;
        if (_refuses || _record.width <= 0)
            return false;
        _record.stride = _record.width + _padding;
        // 16-bit pixels take half a word each; the buffer is sized in words either way.
        _record.words.assign(static_cast<std::size_t>(_record.stride) * _record.height, kUntouched);
        buffer = {_record.words.data(), _record.width, _record.height, _record.stride, _format};
        _record.locked = true;
        return true;
    }
    void unlockAndPost() override
    {
        if (_record.locked)
            ++_record.posts;
        _record.locked = false;
    }

private:
    Record& _record;
    android_host::WindowFormat _format;
    int _padding;
    bool _refuses;
};
