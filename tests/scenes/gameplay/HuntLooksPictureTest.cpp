// How each environment and thermal vision look, drawn by the real renderer in
// a window under a private X server and read back.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/GameSystems.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiRect.h"
#include "progress/GlobalScripts.h"
#include "scenes/SceneCatalog.h"
#include "support/WindowTest.h"

using platform::GameObject;
using platform::render::Camera;
using platform::render::Image;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

int brightness(const glm::ivec4& p) { return (2126 * p.r + 7152 * p.g + 722 * p.b) / 10000; }

class HuntLooksPictureTest : public WindowTest {
protected:
    void SetUp() override {
        startWindow(kWidth, kHeight, &GameSystems::install);
        SceneCatalog::registerAll(engine().scenes());
    }

    // The hunt of level, dressed as the level selection's choice would (with
    // jungle and snow unlocked), its briefing confirmed.
    void hunt(int level, const std::string& environment) {
        platform::Prefs::setInt("temp", 10);
        platform::Prefs::setInt("temp1", 15);
        Game_Controller::Snow = environment == "snow";
        Game_Controller::Forest = environment == "forest";
        Game_Controller::Jungle = environment == "jungle";
        GlobalScripts::CurrLevelIndex = level;
        ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
        frames(2);
        GamePlay_UI_Handler::instance->OnObjectiveOk();
        frames(3);
    }

    // Colours in 4 bits a channel over a region: a flat or near-empty picture has few.
    static std::size_t colours(const Image& img, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
        std::set<int> seen;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::ivec4 p = img.pixel(x, y);
                seen.insert(((p.r >> 4) << 8) | ((p.g >> 4) << 4) | (p.b >> 4));
            }
        }
        return seen.size();
    }

    static Camera* eye() { return platform::Engine::current().find("FPSCamera")->getComponent<Camera>(); }

    static std::vector<GameObject*> livingAnimals() {
        std::vector<GameObject*> out;
        for (const platform::ObjectRef& ref : LevelsContoller::instance->Animals) {
            if (GameObject* a = ref.get(); a && a->activeInHierarchy()) out.push_back(a);
        }
        return out;
    }

    static glm::vec3 middleOf(const GameObject& animal) {
        return animal.transform().position() + glm::vec3(0, 0.8f, 0);
    }

    // A camera at the player's eye drawn over the rifle's own: the naked
    // eye's view at 60 degrees, a scope's when narrower.
    Camera* probe(float fov) {
        const Camera* main = eye();
        auto* c = engine().createObject("Probe")->addComponent<Camera>();
        c->setDepth(10.0f);
        c->setFieldOfView(fov);
        c->setNearClipPlane(main->nearClipPlane());
        c->setFarClipPlane(main->farClipPlane());
        c->transform().setPosition(main->transform().position());
        return c;
    }
};

struct Place {
    const char* environment;
    glm::ivec3 fog;
};
void PrintTo(const Place& p, std::ostream* os) { *os << p.environment; }

class EnvironmentPictures : public HuntLooksPictureTest, public testing::WithParamInterface<Place> {};

// The vantage view is full of colour, its far ground fades into a sky of the
// fog's colour with no hard seam, and snow is seen falling.
TEST_P(EnvironmentPictures, TheVantageViewLooksLikeAPlace) {
    const Place& place = GetParam();
    hunt(14, place.environment);
    Camera* cam = eye();
    const Image view = picture();
    ASSERT_FALSE(view.empty());
    EXPECT_GT(colours(view), 30u);

    // Straight at the horizon the sky is the fog's own colour. The HUD aside,
    // so that only the world is looked at.
    for (const char* hud : {"HuntCanvas", "HUD"}) engine().find(hud)->setActive(false);
    GameObject* snowfall = engine().find("Snowfalling");
    EXPECT_EQ(snowfall != nullptr, std::string(place.environment) == "snow");
    if (snowfall) snowfall->setActive(false);  // flakes aside while the seam is looked for
    Camera* ahead = probe(60.0f);
    ahead->transform().setEulerAngles({0.0f, cam->transform().eulerAngles().y, 0.0f});
    const Image level = picture();
    const glm::vec3 horizonPoint =
        ahead->transform().position() + ahead->transform().forward() * 2000.0f + glm::vec3(0.0f, 40.0f, 0.0f);
    const glm::vec3 s = ahead->worldToScreenPoint(horizonPoint);
    const glm::ivec4 skyAtHorizon = level.pixel(int(s.x), std::clamp(int(s.y), 0, kHeight - 1));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(skyAtHorizon[c], place.fog[c], 14) << "channel " << c;

    // Down each column from the top, no jump between neighbouring rows as
    // large as the old seam between the haze and a sky of another colour.
    int worst = 0;
    for (int x = 20; x < kWidth; x += 40) {
        for (int y = 1; y < kHeight / 2; ++y) {
            const glm::ivec4 a = level.pixel(x, y - 1), b = level.pixel(x, y);
            worst = std::max(worst, std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
        }
    }
    EXPECT_LT(worst, 60) << "the haze meets the sky without a seam";

    // Only the snow moves in the sky from one second to the next.
    if (snowfall) snowfall->setActive(true);
    const Image now = picture();
    frames(60);
    const Image later = picture();
    int changed = 0;
    for (int y = 0; y < kHeight / 4; ++y) {
        for (int x = 0; x < kWidth; ++x) changed += now.pixel(x, y) != later.pixel(x, y) ? 1 : 0;
    }
    if (std::string(place.environment) == "snow") {
        EXPECT_GT(changed, 150) << "falling snow";
    } else {
        EXPECT_LT(changed, 40);
    }
}

// Through every zoom step, the farthest animal stands out of the haze.
TEST_P(EnvironmentPictures, TheScopeViewStaysReadableAtEveryZoom) {
    hunt(14, GetParam().environment);
    Camera* scope = probe(30.0f);
    const glm::vec3 from = scope->transform().position();
    GameObject* far = nullptr;
    for (GameObject* a : livingAnimals()) {
        if (!far || glm::distance(middleOf(*a), from) > glm::distance(middleOf(*far), from)) far = a;
    }
    ASSERT_NE(far, nullptr);
    ASSERT_GT(glm::distance(middleOf(*far), from), 100.0f);
    const glm::vec3 fog = glm::vec3(platform::render::RenderSettings::fogColor()) * 255.0f;
    for (const float fov : {30.0f, 15.0f, 7.0f, 2.5f}) {
        SCOPED_TRACE(testing::Message() << fov << " degrees");
        scope->setFieldOfView(fov);
        scope->transform().lookAt(middleOf(*far));
        const Image lens = picture();
        const glm::vec3 at = scope->worldToScreenPoint(middleOf(*far));
        // The animal's own pixels lie away from the fog colour.
        int best = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const glm::ivec4 p = lens.pixel(int(at.x) + dx, int(at.y) + dy);
                best = std::max(best, int(std::abs(static_cast<float>(p.r) - fog.r) +
                                          std::abs(static_cast<float>(p.g) - fog.g) +
                                          std::abs(static_cast<float>(p.b) - fog.b)));
            }
        }
        EXPECT_GT(best, 45) << "the animal shows through the haze";
        EXPECT_GT(colours(lens, kWidth / 4, kHeight / 4, kWidth * 3 / 4, kHeight * 3 / 4), 12u);
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, EnvironmentPictures,
                         testing::Values(Place{"forest", {198, 164, 89}}, Place{"jungle", {198, 164, 89}},
                                         Place{"snow", {152, 152, 152}}),
                         [](const testing::TestParamInfo<Place>& item) {
                             return std::string(item.param.environment);
                         });

// Thermal vision, pressed on its button: a cold dark scene in which the
// animals are the warm, bright shapes, also through the scope.
class ThermalPictures : public HuntLooksPictureTest, public testing::WithParamInterface<int> {};

TEST_P(ThermalPictures, AnimalsGlowWarmerThanTheGround) {
    hunt(GetParam(), "forest");
    const Image before = picture();
    GameObject* button = engine().find("ThermalButton");
    const platform::ui::Rect r = button->getComponent<platform::ui::UiRect>()->screenRect();
    platform::input::InputSystem::current()->scripted().tapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    frames(3);
    ASSERT_TRUE(LevelsContoller::instance->isInfrared);
    const Image thermal = picture();
    EXPECT_GT(colours(thermal), 40u);

    // The ground: the lower left quarter (the rifle stands on the right).
    long ground = 0;
    int groundPixels = 0;
    for (int y = kHeight * 3 / 4; y < kHeight; ++y) {
        for (int x = 0; x < kWidth / 3; ++x, ++groundPixels) ground += brightness(thermal.pixel(x, y));
    }
    const int groundMean = static_cast<int>(ground / groundPixels);
    EXPECT_LT(groundMean, 80) << "a cold, dark scene";

    const Camera* cam = eye();
    int seen = 0, warmer = 0;
    for (GameObject* a : livingAnimals()) {
        const glm::vec3 s = cam->worldToScreenPoint(middleOf(*a));
        if (s.z <= 0 || s.x < 3 || s.y < 3 || s.x >= kWidth - 3 || s.y >= kHeight - 3) continue;
        ++seen;
        int hottest = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                hottest = std::max(hottest, brightness(thermal.pixel(int(s.x) + dx, int(s.y) + dy)));
        }
        if (hottest > groundMean + 60) ++warmer;
    }
    ASSERT_GT(seen, 0);
    EXPECT_GE(warmer * 4, seen * 3) << warmer << " of " << seen << " animals glow";
    EXPECT_NE(thermal.rgba, before.rgba);
}

INSTANTIATE_TEST_SUITE_P(Levels, ThermalPictures, testing::Values(17, 5),
                         [](const testing::TestParamInfo<int>& item) {
                             return "Level" + std::to_string(item.param);
                         });

}  // namespace
