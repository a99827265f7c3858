/*
 * Gives the player a DamageCharacter and builds the canvas widgets that show its health: a dark
 * frame holding a heart icon and a red bar. The bar image is handed to the component, which can
 * reach the frame as the bar's parent. The heart is computed pixel by pixel from a curve and kept
 * in a static, so later builds reuse one sprite.
 */
#include "scenes/PlayerHealthHud.h"

#include <cstdint>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"
#include "wildlife/DamageCharacter.h"

namespace scenes {
namespace {

// A heart's coverage, alpha only (drawn in its image's colour), drawn once per process.
std::shared_ptr<platform::ui::Sprite> heartSprite() {
    static const std::shared_ptr<platform::ui::Sprite> heart = [] {
        constexpr int kSide = 48;
        auto sprite =
            platform::ui::Sprite::create("Heart", kSide, kSide, platform::ui::Sprite::Format::Alpha8, {});
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // The heart curve (x^2 + y^2 - 1)^3 = x^2 y^3, y up, sampled 4 x 4 per pixel.
                int inside = 0;
                // s % 4 picks a sample's column and s / 4 its row, each at the centre of its
                // quarter: s = 5 lies 0.375 of a pixel in on both axes. The factor 2.6 maps the
                // sprite to -1.3..1.3, and adding 0.15 moves the vertical range to -1.15..1.45,
                // because the lobes rise above 1.
                for (int s = 0; s < 16; ++s) {
                    const float fx =
                        ((static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4.0f) / kSide - 0.5f) *
                        2.6f;
                    // NOLINTBEGIN(bugprone-integer-division): sample row
                    const float fy =
                        (0.5f - (static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4.0f) / kSide) *
                            2.6f +
                        0.15f;
                    // NOLINTEND(bugprone-integer-division)
                    const float a = fx * fx + fy * fy - 1.0f;
                    inside += a * a * a - fx * fx * fy * fy * fy <= 0.0f;
                }
                // Partial coverage smooths the edge: 8 of 16 samples inside give 8 * 255 / 16 =
                // 127, all 16 give 255.
                sprite->setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(inside * 255 / 16)});
            }
        }
        return sprite;
    }();
    return heart;
}

}  // namespace

DamageCharacter* PlayerHealthHud::build(platform::Engine& engine, platform::GameObject& player,
                                        platform::GameObject& canvas) {
    using platform::ui::Image;
    // The frame is the bar's container (the fill's parent): the dark track,
    // with the heart just left of it.
    platform::GameObject* frame = engine.createObject("HealthBarFrame", &canvas);
    frame->addComponent<platform::ui::UiRect>()->place({0.0f, 0.0f}, {60, 98}, {260, 18});
    frame->addComponent<Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.55f))->raycastTarget = false;
    platform::GameObject* heart = engine.createObject("HealthHeart", frame);
    heart->addComponent<platform::ui::UiRect>()->place({0.0f, 0.5f}, {-20, 0}, {28, 28});
    auto* icon = heart->addComponent<Image>(glm::vec4(0.9f, 0.15f, 0.12f, 1.0f));
    icon->sprite = heartSprite();
    icon->raycastTarget = false;
    platform::GameObject* fill = engine.createObject("HealthBar", frame);
    fill->addComponent<platform::ui::UiRect>()->stretch();
    auto* bar = fill->addComponent<Image>(glm::vec4(0.85f, 0.15f, 0.12f, 1.0f));
    bar->raycastTarget = false;
    // A filled image draws part of itself along one axis, so the bar can shorten while its
    // rectangle still covers the track.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // Heart and fill are children of the frame, so this one switch hides the whole display.
    frame->setActive(false);

    const auto& bank = platform::audio::SoundBank::shared();
    auto* health = player.addComponent<DamageCharacter>();
    health->TotalHealth = 100.0f;
    health->HealthBar = bar;
    health->hitsound = bank.clip("player_hit");
    health->deadSound = bank.clip("death");
    health->audioSource = player.addComponent<platform::audio::AudioSource>();
    return health;
}

}  // namespace scenes
