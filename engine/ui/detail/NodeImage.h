#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageSource.h"

namespace engine::ui {

/// A sprite showing `image`; an empty sprite (with a log line) when the image cannot be found.
RefPtr<Node> createImageNode(const ImageSource& image);
/// Shows `image` on a sprite or an image view; false for other nodes or a missing image.
bool setNodeImage(Node* node, const ImageSource& image);

} // namespace engine::ui
