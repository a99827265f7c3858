/*
 * Builds a small but complete hunt scene for the hunt tests and gives them shorthands for driving
 * it. SetUp registers the scene with a builder that reads the test's config at load time, so a
 * test edits config first and then calls loadHunt, or startHunt to go past the briefing as well.
 * The accessors reach the scene through the static instances of its components and need a loaded
 * scene. Time advances in frames, 60 to a second.
 */
#include "HuntScene.h"

#include <cmath>

#include "ads/AdmobAds.h"
#include "hunt/DamageManager.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/HuntPanels.h"
#include "hunt/HuntSpawnPoints.h"
#include "hunt/LevelsContoller.h"
#include "hunt/Timer.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "progress/GlobalScripts.h"

using platform::Engine;
using platform::GameObject;

namespace {
GameObject* child(Engine& e, GameObject* parent, const std::string& name,
                  const std::string& tag = "Untagged") {
    GameObject* o = e.createObject(name, parent);
    o->setTag(tag);
    return o;
}

// Head/Brain and Body/Heart, Body/Lungs, each organ with its marker.
void limbs(Engine& e, GameObject* root) {
    GameObject* head = child(e, root, "Head");
    head->transform().setLocalPosition({0, 1, 1});
    child(e, child(e, head, "Brain", "Brain"), "Marker");
    GameObject* body = child(e, root, "Body");
    child(e, child(e, body, "Heart", "Heart"), "Marker");
    child(e, child(e, body, "Lungs", "Lungs"), "Marker");
}

void buildHunt(Engine& e, const HuntSceneConfig& config) {
    GameObject* canvas = HuntPanels::canvas(e);
    HuntPanels::buildCountdown(e, *canvas);

    HuntSpawnPoints::Options spawn;
    for (int i = 0; i < config.spawnPoints; ++i) {
        spawn.spawnPoints.push_back({{10.0f * static_cast<float>(i), 0.0f, 0.0f}, {1, 0, 0, 0}});
    }
    spawn.playerPositions = {{{0, 2, -50}, {1, 0, 0, 0}}};
    spawn.timeCount = config.timeCount;
    spawn.targetCount = config.targetCount;
    spawn.lastLevelCount = config.lastLevelCount;
    // The spawn set-up comes before the animals because its holder object becomes their parent.
    LevelsContoller* setup = HuntSpawnPoints::build(e, spawn);

    std::vector<platform::ObjectRef> bodies;
    for (int j = 0; j < config.deadBodies; ++j) {
        GameObject* body = e.createTemplate("DeadBody" + std::to_string(j));
        // Head and Body carry the same names as on the living animal, which is how the pose copy
        // pairs them; the organs have no counterpart here.
        child(e, body, "Head");
        child(e, body, "Body");
        bodies.emplace_back(body);
    }
    GameObject& holder = HuntSpawnPoints::templates(*setup);
    // 41 animals, numbered like levels 0 to 40. Each gets its own hit points and a list of the
    // same bodies, which is empty when deadBodies is 0.
    for (int k = 0; k <= 40; ++k) {
        GameObject* animal = e.createObject("Animal" + std::to_string(k), &holder);
        limbs(e, animal);
        auto* health = animal->addComponent<DamageManager>();
        health->deadbody = bodies;
        health->hp = config.hp;
    }

    HuntPanels::Options panels;
    panels.kills = config.kills;
    for (int g = 0; g < 6; ++g) {
        panels.gunsModel.emplace_back(e.createObject("Gun" + std::to_string(g)));
        panels.dummyGuns.emplace_back(e.createObject("DummyGun" + std::to_string(g)));
    }
    GamePlay_UI_Handler* ui = HuntPanels::build(e, *canvas, panels);
    // What the labels show before the briefing is written.
    ui->Animalname->setText("Scene headline");
    ui->ObjectiveText->setText("Scene objective");
}
}  // namespace

void HuntTest::SetUp() {
    EngineTest::SetUp();
    platform::Prefs::install(platform::prefs::PreferenceStore::open(dir.path() / "prefs.db"));
    platform::ads::AdNetworkSettings networks;
    networks.clock = platform::ads::AdServer::Clock::Driven;
    networks.latencySeconds = 3600.0;  // no answer within a test: nothing covers the level
    platform::ads::AdNetworks::configure(networks);
    engine().createObject("AdmobAds")->addComponent<AdmobAds>();
    engine().scenes().registerScene({"MainMenu", 1, [](Engine&, const std::shared_ptr<void>&) {}, {}});
    // config is read through this when the scene loads, not now, so changes a test makes up to
    // loadHunt still count.
    engine().scenes().registerScene(
        {"Game_Play", 2, [this](Engine& e, const std::shared_ptr<void>&) { buildHunt(e, config); }, {}});
}

void HuntTest::TearDown() {
    // The engine goes down first, while the preference store is still installed.
    EngineTest::TearDown();
    platform::Prefs::reset();
}

void HuntTest::loadHunt(int level) {
    // Set before the load because the scene picks its level up as it starts; the frame afterwards
    // lets the start finish.
    GlobalScripts::CurrLevelIndex = level;
    EXPECT_TRUE(engine().scenes().loadSceneNow("Game_Play"));
    frames(1);
}

void HuntTest::startHunt(int level) {
    loadHunt(level);
    ui().OnObjectiveOk();
}

GamePlay_UI_Handler& HuntTest::ui() { return *GamePlay_UI_Handler::instance; }
LevelsContoller& HuntTest::setup() { return *LevelsContoller::instance; }
Timer& HuntTest::timer() { return *Timer::timemanager; }

std::vector<DamageManager*> HuntTest::animals() {
    std::vector<DamageManager*> out;
    for (const platform::ObjectRef& a : setup().Animals) {
        // Removed animals are skipped, so positions in the result shift once one is gone.
        if (GameObject* o = a.get()) out.push_back(o->getComponent<DamageManager>());
    }
    return out;
}

GameObject* HuntTest::active(const std::string& name) { return engine().find(name); }

std::string HuntTest::text(const std::string& objectName) {
    for (GameObject* o : engine().findAllWithTag("Untagged")) {
        if (o->name() == objectName) {
            if (auto* t = o->getComponent<platform::ui::Text>()) return t->text();
        }
    }
    // A failed comparison then names the label that was looked for instead of showing an empty
    // text.
    return "<no label " + objectName + ">";
}

// Rounding, not truncation, keeps a product just under a whole number from losing a frame; 0.2 s
// becomes 12 frames.
void HuntTest::seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }

int HuntTest::adRequests() {
    // Requests are counted by their traces in the log, which come as either of two messages, so
    // both counts are added.
    return static_cast<int>(
        platform::Log::count("testing") +
        platform::Log::count("Interstitial ad not ready at the moment! Please try again later!"));
}
