// The hunt as a player sees it, drawn by the real renderer in a window under
// a private X server and read back.
#include <set>
#include <string>

#include "app/AutoplayDriver.h"
#include "app/GameSystems.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Game_Controller.h"
#include "hunt/LevelsContoller.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "progress/GlobalScripts.h"
#include "rifle/Gun.h"
#include "scenes/SceneCatalog.h"
#include "support/WindowTest.h"

using platform::GameObject;
using platform::render::Image;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

class HuntPictureTest : public WindowTest {
protected:
    void SetUp() override {
        startWindow(kWidth, kHeight, &GameSystems::install);
        SceneCatalog::registerAll(engine().scenes());
    }

    // Colours in 4 bits a channel: a flat or near-empty picture has few.
    static std::size_t colours(const Image& img) {
        std::set<int> seen;
        for (int y = 0; y < img.height; y += 2) {
            for (int x = 0; x < img.width; x += 2) {
                const glm::ivec4 p = img.pixel(x, y);
                seen.insert(((p.r >> 4) << 8) | ((p.g >> 4) << 4) | (p.b >> 4));
            }
        }
        return seen.size();
    }

    // Living animals whose middle or one of whose hit zones (the head the
    // scope magnifies, on a long neck) the main camera sees inside the picture.
    static int animalsInView() {
        const auto* camera = platform::render::Camera::main();
        const LevelsContoller* setup = LevelsContoller::instance;
        if (!camera || !setup) return 0;
        const auto inPicture = [camera](const glm::vec3& p) {
            const glm::vec3 s = camera->worldToScreenPoint(p);
            return s.z > 0 && s.x >= 0 && s.x < kWidth && s.y >= 0 && s.y < kHeight;
        };
        int seen = 0;
        for (const platform::ObjectRef& animal : setup->Animals) {
            if (!animal) continue;
            bool shown = inPicture(animal->transform().position() + glm::vec3(0, 1, 0));
            for (const auto* zone : animal->getComponentsInChildren<platform::physics::Collider>()) {
                shown = shown || inPicture(zone->bounds().centre);
            }
            if (shown) ++seen;
        }
        return seen;
    }
};

TEST_F(HuntPictureTest, VantageAndScopeViewsShowTheHunt) {
    GlobalScripts::CurrLevelIndex = 0;
    Game_Controller::Forest = true;
    ASSERT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
    frames(2);
    GamePlay_UI_Handler::instance->OnObjectiveOk();
    frames(3);

    const Image vantage = picture();
    ASSERT_FALSE(vantage.empty());
    EXPECT_GT(colours(vantage), 60u) << "terrain, sky, trees and animals";
    EXPECT_GT(animalsInView(), 0);
    const glm::ivec4 skyTop = vantage.pixel(kWidth / 2, 2);
    const glm::ivec4 groundLow = vantage.pixel(kWidth / 2, kHeight - 3);
    EXPECT_NE(skyTop, groundLow);

    // The driver turns onto an animal and raises the scope; it holds fire.
    GameObject* hands = engine().createObject("Autoplay");
    auto* driver = hands->addComponent<AutoplayDriver>();
    driver->fire = false;
    ASSERT_TRUE(runUntil([] { return Gun::instance && Gun::instance->Zooming; }, 1200));
    frames(40);  // the field of view eases in
    const Image scope = picture();
    EXPECT_GT(colours(scope), 20u);
    EXPECT_GT(animalsInView(), 0) << "the scope rests on an animal";
    EXPECT_NE(scope.rgba, vantage.rgba);
}

}  // namespace
