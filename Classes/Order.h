#pragma once

#include "engine/scene/Node.h"

#include <string>

/// One speech bubble of the guide: the order's picture in a bubble, spoken by the guide girl. The
/// node's origin is the girl's side of the bubble; the bubble reaches 315 points to the left.
class Order : public engine::Node {
public:
    static constexpr const char* kGirlImage = "NewbieGuide/talk_girl.png";
    static constexpr const char* kBubbleImage = "NewbieGuide/talk_back.png";

    /// Autoreleased; null when the order's picture is missing.
    static Order* create(const std::string& imagePath);

    const std::string& getImagePath() const { return _imagePath; }

protected:
    Order() = default;
    bool initWithImage(const std::string& imagePath);

private:
    std::string _imagePath;
};
