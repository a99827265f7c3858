#include "hunt/LevelsContoller.h"

#include <string>

#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Timer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "progress/GlobalScripts.h"

using platform::GameObject;
using platform::ObjectRef;

LevelsContoller* LevelsContoller::instance = nullptr;
bool LevelsContoller::Played_once = false;
bool LevelsContoller::isReached = false;

namespace {
const platform::StaticState::Registration registration(&LevelsContoller::resetStatics);

std::vector<ObjectRef> childrenOf(const ObjectRef& root) {
    std::vector<ObjectRef> out;
    if (GameObject* o = root.get()) {
        const platform::Transform& t = o->transform();
        out.reserve(t.childCount());
        for (std::size_t i = 0; i < t.childCount(); ++i) out.emplace_back(&t.child(i).gameObject());
    }
    return out;
}

std::vector<ObjectRef> taggedObjects(const platform::Engine& engine, const char* tag) {
    std::vector<ObjectRef> out;
    for (GameObject* o : engine.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}
}  // namespace

void LevelsContoller::resetStatics() {
    instance = nullptr;
    Played_once = false;
    isReached = false;
}

int LevelsContoller::templateIndex(int level) {
    if (level == 13) return 0;
    if (level == 14) return 1;
    return level;
}

void LevelsContoller::onCreate() {
    instance = this;
    const int level = GlobalScripts::CurrLevelIndex;
    if (level >= 0 && level < kLastLevel && level < static_cast<int>(TargetCount.size())) {
        Total_TargetCount = TargetCount[static_cast<std::size_t>(level)];
    }
    // Overwrites the countdown's 300 s default, which its own creation set.
    if (Timer::timemanager && level >= 0 && level < static_cast<int>(TimeCount.size())) {
        Timer::timemanager->time = TimeCount[static_cast<std::size_t>(level)];
    }
}

void LevelsContoller::onDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelsContoller::onStart() {
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);
    Target_Instantiater();
}

void LevelsContoller::AssignedTarget_RandomPostion(int /*ignored*/) {
    RandomPostions = childrenOf(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller::AssignedPlayer_RandomPostion(int /*ignored*/) {
    PlayerPostions = childrenOf(Player_Root);
}

void LevelsContoller::Target_Instantiater() {
    spawned_ = 0;
    if (Total_TargetCount <= 0) return;
    Animals.assign(static_cast<std::size_t>(Total_TargetCount), ObjectRef());
    for (int n = 0; n < Total_TargetCount; ++n) EnemyGenerator(n);
    if (spawned_ < Total_TargetCount) {
        if (GamePlay_UI_Handler* ui = GamePlay_UI_Handler::instance) {
            const auto level = static_cast<std::size_t>(GlobalScripts::CurrLevelIndex);
            if (level < ui->kills.size() && ui->kills[level] > spawned_) ui->kills[level] = spawned_;
        }
    }
}

int LevelsContoller::freePointFor(int r) const {
    const int count = static_cast<int>(isallocated.size());
    for (int i = r; i < count; ++i) {
        if (isallocated[static_cast<std::size_t>(i)] == 0) return i;
    }
    for (int i = r - 1; i >= 0; --i) {
        if (isallocated[static_cast<std::size_t>(i)] == 0) return i;
    }
    return -1;
}

void LevelsContoller::EnemyGenerator(int animalCount) {
    const int level = GlobalScripts::CurrLevelIndex;
    if (level > kLastLevel) return;
    const int points = static_cast<int>(isallocated.size());
    // Fewer than four points would let a draw of levels 0 to 4 miss the table.
    const int bound = level >= 0 && level <= 4 && points >= kFirstLevelsPoints ? kFirstLevelsPoints : points;
    const int r = platform::Random::range(0, bound);
    const int chosen = freePointFor(r);
    if (chosen < 0) {
        platform::Log::error("No free spawn point for animal " + std::to_string(animalCount) +
                             "; it is not spawned");
        return;
    }
    GameObject* holder = TargetsObject.get();
    const int k = templateIndex(level);
    if (!holder || k < 0 || static_cast<std::size_t>(k) >= holder->transform().childCount()) {
        platform::Log::error("No animal template for level " + std::to_string(level));
        return;
    }
    GameObject* point = RandomPostions[static_cast<std::size_t>(chosen)].get();
    if (!point) return;
    isallocated[static_cast<std::size_t>(chosen)] = 1;
    const glm::vec3 position = point->transform().position();
    const glm::quat rotation = point->transform().rotation();
    GameObject& animalTemplate = holder->transform().child(static_cast<std::size_t>(k)).gameObject();
    GameObject* animal = engine().instantiate(animalTemplate, nullptr, &position, &rotation);
    if (animalCount >= 0 && static_cast<std::size_t>(animalCount) < Animals.size()) {
        Animals[static_cast<std::size_t>(animalCount)] = ObjectRef(animal);
    }
    ++spawned_;
    collectOrgans();
}

void LevelsContoller::collectOrgans() {
    AnimalLungs = taggedObjects(engine(), "Lungs");
    AnimalBrain = taggedObjects(engine(), "Brain");
    AnimalHeart = taggedObjects(engine(), "Heart");
}

void LevelsContoller::ActiveMainPlayer(GameObject* player) {
    if (!player) return;
    MainPlayer = ObjectRef(player);
    if (PlayerPosNo >= 0 && static_cast<std::size_t>(PlayerPosNo) < PlayerPostions.size()) {
        if (GameObject* place = PlayerPostions[static_cast<std::size_t>(PlayerPosNo)].get()) {
            player->transform().setPositionAndRotation(place->transform().position(),
                                                       place->transform().rotation());
        }
    }
    player->setActive(true);
}
