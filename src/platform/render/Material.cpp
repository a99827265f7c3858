/*
 * Creates and copies materials, giving each constructed or cloned one an id from nextResourceId().
 */
#include "platform/render/Material.h"

#include "platform/render/internal/ResourceId.h"

namespace platform::render {

Material::Material(std::string n, const glm::vec4& c, MaterialKind k)
    : name(std::move(n)), color(c), kind(k), id_(nextResourceId()) {}

std::shared_ptr<Material> Material::make(std::string name, const glm::vec4& color, MaterialKind kind) {
    return std::make_shared<Material>(std::move(name), color, kind);
}

std::shared_ptr<Material> Material::makeSky(std::string name, const SkyColors& colors) {
    auto m = std::make_shared<Material>(std::move(name), glm::vec4(1.0f), MaterialKind::Sky);
    m->sky = colors;
    return m;
}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    // The copy constructor duplicates the id too, so it must be replaced to tell the clone from
    // its source. The texture pointer stays shared.
    m->id_ = nextResourceId();
    return m;
}

}  // namespace platform::render
