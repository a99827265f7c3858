/*
 * Feeds a DrawList's batches to the overlay, turning each batch's sprite into an overlay texture
 * through a cache keyed by sprite id. Submitting fills and refreshes the cache; collecting drops
 * the entries whose sprite has died. The cache refers to sprites weakly, so an entry does not keep
 * its sprite alive.
 */
#include "platform/ui/OverlayBridge.h"

#include "platform/ui/DrawList.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {

render::Overlay2D::TextureId OverlayBridge::textureFor(const std::shared_ptr<const Sprite>& sprite,
                                                       render::Overlay2D& overlay) {
    if (!sprite) return render::Overlay2D::kWhite;
    // The overlay holds the sprite's own pixel buffer, not a copy of it.
    const auto create = [&] {
        return overlay.createTexture(sprite->width(), sprite->height(), sprite->format(),
                                     sprite->sharedPixels(), sprite->smooth);
    };
    auto it = entries_.find(sprite->id());
    if (it == entries_.end()) {
        it = entries_.emplace(sprite->id(), Entry{sprite, create(), sprite->version()}).first;
    } else if (it->second.version != sprite->version() || overlay.texture(it->second.id) == nullptr) {
        // Reached when the sprite's version moved or the overlay no longer knows the id. A
        // successful update keeps the id; otherwise a new texture takes its place in the entry.
        if (!overlay.updateTexture(it->second.id, sprite->width(), sprite->height(), sprite->format(),
                                   sprite->sharedPixels())) {
            it->second.id = create();
        }
        it->second.version = sprite->version();
    }
    return it->second.id;
}

void OverlayBridge::submit(const DrawList& list, render::Overlay2D& overlay) {
    const auto& vertices = list.vertices();
    const auto convert = [](const DrawList::Vertex& v) {
        return render::Overlay2D::Vertex{v.position, v.uv, v.color};
    };
    for (const DrawList::Batch& batch : list.batches()) {
        const auto texture = textureFor(batch.texture, overlay);
        for (std::uint32_t i = batch.firstVertex; i + 2 < batch.firstVertex + batch.vertexCount; i += 3) {
            overlay.addTriangle(texture, convert(vertices[i]), convert(vertices[i + 1]),
                                convert(vertices[i + 2]));
        }
    }
}

void OverlayBridge::collect(render::Overlay2D& overlay) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            // The entry holds the texture's id, so the release has to come before the erase.
            overlay.releaseTexture(it->second.id);
            // erase invalidates the current iterator and returns the next one, so this branch must
            // not advance it again.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::ui
