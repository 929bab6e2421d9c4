#pragma once

#include <string>

namespace engine::ui {

/// An image named by a layout: a sprite frame of the frame cache or an image file of the package.
struct ImageSource {
    enum class Kind { Frame, File };

    std::string name;
    Kind kind = Kind::Frame;

    bool empty() const { return name.empty(); }
    bool isFile() const { return kind == Kind::File; }
    bool operator==(const ImageSource&) const = default;

    /// The game's own rule: a name with a folder is a file, a bare name is a frame.
    static ImageSource guess(std::string name)
    {
        Kind kind = name.find('/') == std::string::npos ? Kind::Frame : Kind::File;
        return {std::move(name), kind};
    }
};

} // namespace engine::ui
