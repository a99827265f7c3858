#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Texture.h"

namespace platform::render {

// How a material is shaded:
//   Lit      colour x (ambient + directional light) + emission, fogged;
//   Unlit    colour + emission, fogged;
//   Emissive colour + emission, never fogged (glows through fog);
//   Sky      only as RenderSettings' sky: a vertical gradient of sky colours,
//            multiplied by the texture (an equirectangular panorama) if any.
// Colour multiplies the vertex colours and the texture.
enum class MaterialKind { Lit, Unlit, Emissive, Sky };

// Opaque writes depth; Transparent blends by alpha; Additive adds. Blended
// materials are drawn after opaque ones, far to near, without depth writes.
enum class BlendMode { Opaque, Transparent, Additive };

// Above the horizon the sky goes from horizon to top by elevation^curve
// (the sine of the angle above the horizon): 0.5 leaves the horizon colour
// quickly, larger values hold it higher up (a hazy sky); below, from horizon
// to bottom by the square root.
struct SkyColors {
    glm::vec3 top{0.25f, 0.45f, 0.80f};
    glm::vec3 horizon{0.75f, 0.85f, 0.95f};
    glm::vec3 bottom{0.45f, 0.45f, 0.42f};
    float curve = 0.5f;
};

// Shared surface description (MaterialPtr): renderers hold lists of them and
// the game swaps whole materials at run time; editing a shared material
// changes every renderer that uses it.
class Material {
public:
    explicit Material(std::string name = {}, const glm::vec4& color = glm::vec4(1.0f),
                      MaterialKind kind = MaterialKind::Lit);
    static std::shared_ptr<Material> make(std::string name, const glm::vec4& color = glm::vec4(1.0f),
                                          MaterialKind kind = MaterialKind::Lit);
    static std::shared_ptr<Material> makeSky(std::string name, const SkyColors& colors);
    // An independent copy (with its own id) to tweak without touching the original.
    std::shared_ptr<Material> clone() const;

    std::string name;
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    MaterialKind kind = MaterialKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    TexturePtr texture;
    // Multiplies the mesh's uvs.
    glm::vec2 textureScale{1.0f};
    // Drawn from both sides (leaves, flat cards).
    bool doubleSided = false;
    // How warm the surface reads to a thermal view (ColorTint's Thermal
    // mode), 0 cold to 1 hot; nothing else sees it.
    float heat = 0.0f;
    SkyColors sky;

    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform::render
