/*
 * Draws the networks' ads with the game's own UI: one full-screen ad at a time and a strip for
 * each visible banner. A full-screen ad goes from showFullScreen through build to countDown, which
 * beginFrame repeats until the time is up, and ends in close, which reports how it ended. shown_
 * holds that ad and doubles as the busy flag. Banner strips are not told of changes; syncBanners
 * compares them with the surfaces on each frame and rebuilds those that differ.
 */
#include "platform/ads/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdSize.h"
#include "platform/ads/BannerSurface.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform::ads {
namespace {

using ui::TextAlignment;

constexpr glm::vec4 kBackdrop{0.03f, 0.04f, 0.04f, 0.96f};
constexpr glm::vec4 kBadge{0.96f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kDark{0.05f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 kLight{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kControl{0.0f, 0.0f, 0.0f, 0.6f};

// Anchors are fractions of the parent with y down: {0, 0} is the top left corner and {1, 1} the
// bottom right.
GameObject* widget(Engine& engine, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size) {
    GameObject* o = engine.createObject(name, &parent);
    o->addComponent<ui::UiRect>()->place(anchor, position, size);
    return o;
}

ui::Text* text(Engine& engine, GameObject& parent, const char* name, const std::string& words, int size,
               TextAlignment alignment, glm::vec2 anchor, glm::vec2 position, glm::vec2 box,
               glm::vec4 colour = kLight) {
    auto* t = widget(engine, parent, name, anchor, position, box)->addComponent<ui::Text>(words, size);
    t->alignment = alignment;
    t->color = colour;
    return t;
}

GameObject* button(Engine& engine, GameObject& parent, const char* name, const char* caption,
                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
    GameObject* o = widget(engine, parent, name, anchor, position, size);
    o->addComponent<ui::Image>(kControl);
    o->addComponent<ui::Button>()->onClick.addListener(std::move(onClick));
    // The caption's size is half the control's height: 36 for the 72-unit close control, 12 for
    // the 24-unit banner dismiss.
    text(engine, *o, "Caption", caption, static_cast<int>(size.y * 0.5f), TextAlignment::MiddleCenter,
         {0.5f, 0.5f}, {0, 0}, size);
    return o;
}

GameObject* canvasRoot(Engine& engine, const char* name, int sortOrder) {
    GameObject* root = engine.createObject(name);
    root->addComponent<ui::Canvas>()->sortOrder = sortOrder;
    root->addComponent<ui::UiRect>();
    // A scene load does not remove the root, so an ad outlasts a change of scene and has to be
    // destroyed explicitly.
    engine.markSurvivesLoads(root);
    return root;
}

glm::vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 0.0f};
        case AdPosition::Bottom:
            return {0.5f, 1.0f};
        case AdPosition::TopLeft:
            return {0.0f, 0.0f};
        case AdPosition::TopRight:
            return {1.0f, 0.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 1.0f};
        case AdPosition::BottomRight:
            return {1.0f, 1.0f};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enum, which is placed like Bottom.
    return {0.5f, 1.0f};
}

void setLabel(const ObjectRef& ref, const std::string& words) {
    if (GameObject* o = ref.get()) {
        if (auto* t = o->getComponent<ui::Text>()) t->setText(words);
    }
}

}  // namespace

// Makes the system on the first call and returns the same one afterwards; null when no engine
// exists.
AdScreen* AdScreen::ensure() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    return &engine->systemOrAdd<AdScreen>();
}

// Systems are made by the engine they serve.
AdScreen::AdScreen() : engine_(Engine::currentOrNull()) {}

AdScreen::~AdScreen() {
    if (shown_) {
        // An ad still up when the system goes is reported as interrupted, so its owner is not left
        // waiting. The handler is moved out and shown_ cleared first, so a handler that comes back
        // here finds no ad. Unlike close, this touches neither the objects nor the engine.
        std::function<void(Ending)> onClose = std::move(shown_->ad.onClose);
        shown_.reset();
        if (onClose) onClose(Ending::Interrupted);
    }
}

const char* AdScreen::stripName(int position) {
    // Indexed by the numeric value of AdPosition, so the order must follow the enum's.
    static const char* const names[] = {"AdBannerTop",      "AdBannerBottom",     "AdBannerTopLeft",
                                        "AdBannerTopRight", "AdBannerBottomLeft", "AdBannerBottomRight",
                                        "AdBannerCenter"};
    return position >= 0 && position < 7 ? names[position] : "AdBanner";
}

// A refused ad is dropped without calling any of its handlers; the false result is the caller's
// only notice.
bool AdScreen::showFullScreen(FullScreen ad) {
    if (shown_ || !engine_) return false;
    shown_ = Shown{};
    shown_->ad = std::move(ad);
    // Real time, because the countdown must go on while holdGame stops the game.
    shown_->since = engine_->timeState().realtimeSinceStartup;
    build(*engine_, *shown_);
    engine_->holdGame(true);
    // Fills in the label before the first frame is drawn. An ad of zero seconds ends right here,
    // so onWatched can run before showFullScreen returns.
    countDown(shown_->since);
    return true;
}

void AdScreen::build(Engine& engine, Shown& shown) {
    const FullScreen& ad = shown.ad;
    const bool rewarded = ad.format == Format::Rewarded;
    GameObject* root = canvasRoot(engine, kFullScreenRoot, kFullScreenSortOrder);
    shown.root = root;

    GameObject* backdrop = engine.createObject("AdBackdrop", root);
    backdrop->addComponent<ui::UiRect>()->stretch();
    backdrop->addComponent<ui::Image>(kBackdrop);  // takes every tap the controls do not

    GameObject* card = widget(engine, *backdrop, "AdCard", {0.5f, 0.5f}, {0, 10}, {780, 440});
    card->addComponent<ui::Image>(ad.creative.colour);
    // Looks the handler up in shown_ at the time of the tap, so a late tap after close finds
    // nothing to call.
    card->addComponent<ui::Button>()->onClick.addListener([this] {
        if (shown_ && shown_->ad.onClick) shown_->ad.onClick();
    });
    text(engine, *card, "AdHeadline", ad.creative.headline, 46, TextAlignment::MiddleCenter, {0.5f, 0.0f},
         {0, 24}, {720, 130})
        ->bold = true;
    text(engine, *card, "AdBody", ad.creative.body, 28, TextAlignment::UpperCenter, {0.5f, 0.0f}, {0, 180},
         {700, 150});
    text(engine, *card, "AdCallToAction",
         rewarded ? "Watch to the end for your reward" : "Tap to find out more", 22,
         TextAlignment::MiddleCenter, {0.5f, 1.0f}, {0, -24}, {700, 40});

    GameObject* badge = widget(engine, *backdrop, "AdBadge", {0.0f, 0.0f}, {24, 24}, {140, 40});
    badge->addComponent<ui::Image>(kBadge);
    text(engine, *badge, "Caption", "Test ad", 22, TextAlignment::MiddleCenter, {0.5f, 0.5f}, {0, 0},
         {140, 40}, kDark);

    shown.countdown = text(engine, *backdrop, kCountdown, "", 26, TextAlignment::MiddleRight, {1.0f, 0.0f},
                           {-112, 32}, {320, 56})
                          ->objectRef();
    // The control stays hidden until countDown sets ended, so a tap on it normally reports
    // Completed; Skipped covers a call that comes earlier.
    GameObject* closeControl =
        button(engine, *backdrop, kCloseButton, "X", {1.0f, 0.0f}, {-24, 24}, {72, 72},
               [this] { this->close(shown_ && shown_->ended ? Ending::Completed : Ending::Skipped); });
    closeControl->setActive(false);
    shown.closeButton = closeControl;

    // Other formats leave progress and skipButton empty, and countDown passes over empty
    // references.
    if (rewarded) {
        GameObject* track = widget(engine, *card, "AdProgressTrack", {0.5f, 1.0f}, {0, -72}, {700, 10});
        track->addComponent<ui::Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));
        GameObject* bar = engine.createObject("AdProgress", track);
        bar->addComponent<ui::UiRect>()->stretch();
        auto* fill = bar->addComponent<ui::Image>(kLight);
        fill->type = ui::Image::Type::Filled;
        fill->setFillAmount(0.0f);
        shown.progress = bar;
        shown.skipButton = button(engine, *backdrop, kSkipButton, "Skip", {0.0f, 1.0f}, {24, -24}, {140, 56},
                                  [this] { this->close(Ending::Skipped); });
    }
}

// Works from the start time instead of adding up frame steps, so a long frame costs no accuracy.
// With 6 seconds and 2.5 elapsed the bar stands at about 0.42 and the label reads "Reward in 4".
// Once ended is set, further calls return at once.
void AdScreen::countDown(double now) {
    if (!shown_ || shown_->ended) return;
    Shown& shown = *shown_;
    // A negative length counts as zero, which ends the ad on the first call; the bar is then full
    // without a division by zero.
    const double seconds = std::max(shown.ad.seconds, 0.0);
    const double elapsed = now - shown.since;
    const bool rewarded = shown.ad.format == Format::Rewarded;
    if (GameObject* bar = shown.progress.get()) {
        const double part = seconds > 0.0 ? elapsed / seconds : 1.0;
        bar->getComponent<ui::Image>()->setFillAmount(static_cast<float>(std::min(part, 1.0)));
    }
    if (elapsed < seconds) {
        // Rounded up, so the last fraction of a second still reads 1 and the label never shows 0.
        const int left = static_cast<int>(std::ceil(seconds - elapsed));
        setLabel(shown.countdown, (rewarded ? "Reward in " : "Close in ") + std::to_string(left));
        return;
    }
    // Set before onWatched runs, so the reward is given once even if the handler leads back here.
    shown.ended = true;
    setLabel(shown.countdown, rewarded ? "Reward earned" : "");
    if (GameObject* close = shown.closeButton.get()) close->setActive(true);
    if (rewarded) {
        // Once the reward is earned, leaving through Skip would report Skipped, so only the close
        // control remains.
        if (GameObject* skip = shown.skipButton.get()) skip->setActive(false);
        // Stays last: the handler may close the ad, which would leave the reference shown
        // dangling.
        if (shown.ad.onWatched) shown.ad.onWatched();
    }
}

void AdScreen::close(Ending ending) {
    if (!shown_) return;
    // The state is moved out and shown_ cleared before the handler runs, so the handler can show
    // the next ad straight away, and a second close does nothing.
    Shown shown = std::move(*shown_);
    shown_.reset();
    if (GameObject* root = shown.root.get()) engine_->destroy(root);
    // Released before onClose; the other way round, it would undo the hold of an ad that the
    // handler has just opened.
    engine_->holdGame(false);
    if (shown.ad.onClose) shown.ad.onClose(ending);
}

void AdScreen::beginFrame(Engine& engine) {
    engine_ = &engine;
    const double now = engine.timeState().realtimeSinceStartup;
    // The networks and the countdown get the same reading of the clock, so both agree on how far
    // this frame has come.
    AdNetworks::advanceTo(now);
    countDown(now);
    syncBanners(engine);
}

ObjectRef AdScreen::buildStrip(Engine& engine, const std::shared_ptr<BannerSurface>& surface,
                               const BannerSurface::View& view) {
    // Made with the first strip and kept when strips go, so later ones share it.
    if (!bannerCanvas_) bannerCanvas_ = canvasRoot(engine, "AdBanners", kBannerSortOrder);
    const AdSize size = surface->size();
    const glm::vec2 box{static_cast<float>(size.width), static_cast<float>(size.height)};
    GameObject* strip = widget(engine, *bannerCanvas_.get(), stripName(static_cast<int>(surface->position())),
                               anchorOf(surface->position()), {0, 0}, box);
    strip->addComponent<ui::Image>(view.creative.colour);
    // The click handlers hold the surface weakly; a strong reference would keep it alive as long
    // as its strip, and syncBanners would not see that its owner had let it go.
    std::weak_ptr<BannerSurface> weak = surface;
    strip->addComponent<ui::Button>()->onClick.addListener([weak] {
        if (auto s = weak.lock(); s && s->onClick) s->onClick();
    });
    GameObject* badge = widget(engine, *strip, "AdBadge", {0.0f, 0.0f}, {4, 4}, {28, 16});
    badge->addComponent<ui::Image>(kBadge);
    text(engine, *badge, "Caption", "Ad", 12, TextAlignment::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {28, 16},
         kDark);
    // On a strip 320 wide the headline starts at 38 and gets 250, ending at 288, which leaves 32
    // units for the dismiss control.
    text(engine, *strip, "AdHeadline", view.creative.headline, 16, TextAlignment::MiddleLeft, {0.0f, 0.5f},
         {38, 0}, {box.x - 70, box.y})
        ->bold = true;
    button(engine, *strip, kBannerDismiss, "x", {1.0f, 0.0f}, {-3, 3}, {24, 24}, [weak] {
        if (auto s = weak.lock()) s->dismiss();
    });
    return strip;
}

void AdScreen::syncBanners(Engine& engine) {
    const std::vector<std::shared_ptr<BannerSurface>> surfaces = AdNetworks::banners();
    // Both must be empty: with no surfaces left, old strips still have to be taken down.
    if (surfaces.empty() && strips_.empty()) return;
    // Strips of surfaces that went, were hidden or filled anew go first.
    std::erase_if(strips_, [&](const Strip& strip) {
        const std::shared_ptr<BannerSurface> s = strip.surface.lock();
        const BannerSurface::View view = s ? s->view() : BannerSurface::View{};
        // A changed fill count means the strip shows an older creative. It is removed here and the
        // loop below builds its successor in the same frame. A strip whose root was destroyed
        // elsewhere is replaced in the same way.
        const bool keep = view.shown && view.fills == strip.fills && strip.root;
        if (!keep) {
            if (GameObject* root = strip.root.get()) engine.destroy(root);
        }
        return !keep;
    });
    for (const std::shared_ptr<BannerSurface>& s : surfaces) {
        // Also sees strips added earlier in this loop, so a surface listed twice still gets one
        // strip.
        const bool drawn = std::any_of(strips_.begin(), strips_.end(),
                                       [&](const Strip& strip) { return strip.surface.lock() == s; });
        const BannerSurface::View view = s->view();
        if (drawn || !view.shown) continue;
        // The creative and the fill count come from the same view, so a fill that arrives after it
        // was read shows up as a difference on the next frame.
        strips_.push_back({s, buildStrip(engine, s, view), view.fills});
    }
}

}  // namespace platform::ads
