#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "platform/render/Overlay2D.h"

namespace platform::ui {

class DrawList;
class Sprite;

// Hands widget triangles to the renderer's 2D overlay. Each sprite gets one
// overlay texture that shares the sprite's pixels, registered on first use,
// handed the sprite's new pixels when its version moved and released once the
// sprite is gone.
class OverlayBridge {
public:
    void submit(const DrawList& list, render::Overlay2D& overlay);
    // Releases the textures of sprites nobody holds any more.
    void collect(render::Overlay2D& overlay);
    std::size_t textureCount() const { return entries_.size(); }

private:
    render::Overlay2D::TextureId textureFor(const std::shared_ptr<const Sprite>& sprite,
                                            render::Overlay2D& overlay);

    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        render::Overlay2D::TextureId id = render::Overlay2D::kWhite;
        std::uint64_t version = 0;
    };
    std::map<std::uint64_t, Entry> entries_;
};

}  // namespace platform::ui
