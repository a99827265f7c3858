#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/AdCreative.h"
#include "platform/ads/BannerSurface.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"

namespace platform::ads {

// Where the ad networks' test creatives appear: banner strips at their
// anchored positions and full-screen ads over everything, built from UI
// widgets on canvases above the game's (kept across scene loads).
//
// A full-screen ad holds the game (Engine::holdGame) from the moment it is
// shown until the player closes it, so the game goes on exactly where it
// was. An interstitial offers its close control (kCloseButton) after its
// seconds; a rewarded video counts down its seconds and can be skipped
// (kSkipButton), then offers the close control. Banner strips can be
// dismissed (kBannerDismiss) until their next fill; tapping a creative
// counts as a click.
//
// Main thread only. Each frame (beginFrame) it moves the driven network
// clocks to the engine's real time, counts down the full-screen ad and
// brings the strips in line with the banner surfaces.
class AdScreen : public EngineSystem {
public:
    static constexpr int kBannerSortOrder = 1000;
    static constexpr int kFullScreenSortOrder = 1001;
    static constexpr const char* kFullScreenRoot = "AdCreative";
    static constexpr const char* kCloseButton = "AdCloseButton";
    static constexpr const char* kSkipButton = "AdSkipButton";
    static constexpr const char* kCountdown = "AdCountdown";
    static constexpr const char* kBannerDismiss = "AdBannerDismiss";

    enum class Format { Interstitial, Rewarded };
    enum class Ending { Completed, Skipped, Interrupted };
    struct FullScreen {
        Format format = Format::Interstitial;
        AdCreative creative;
        // Interstitial: until the close control; rewarded: the video's length.
        double seconds = 3.0;
        std::function<void()> onClick;
        // Rewarded: the countdown ended (the video was watched).
        std::function<void()> onWatched;
        std::function<void(Ending)> onClose;
    };

    // The screen of the current engine, added when missing (so install it
    // with the other systems: adding one from inside a system's hook is not
    // allowed); nullptr when no engine runs.
    static AdScreen* ensure();

    AdScreen();
    // A full-screen ad still up ends as Interrupted.
    ~AdScreen() override;

    // False, and nothing shown, while another full-screen ad is up.
    bool showFullScreen(FullScreen ad);
    bool covering() const { return shown_.has_value(); }
    // Name of the strip object of a banner at position (e.g. "AdBannerBottomRight").
    static const char* stripName(int position);

    void beginFrame(Engine& engine) override;

private:
    struct Shown {
        FullScreen ad;
        double since = 0.0;
        bool ended = false;  // countdown over
        ObjectRef root, closeButton, skipButton, countdown, progress;
    };
    struct Strip {
        std::weak_ptr<BannerSurface> surface;
        ObjectRef root;
        std::uint64_t fills = 0;
    };

    void build(Engine& engine, Shown& shown);
    void countDown(double now);
    void close(Ending ending);
    void syncBanners(Engine& engine);
    ObjectRef buildStrip(Engine& engine, const std::shared_ptr<BannerSurface>& surface,
                         const BannerSurface::View& view);

    Engine* engine_ = nullptr;
    std::optional<Shown> shown_;
    std::vector<Strip> strips_;
    ObjectRef bannerCanvas_;
};

}  // namespace platform::ads
