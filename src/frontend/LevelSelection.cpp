/*
 * Start_ rebuilds the panel from the saved progress, and the button handlers then move from stage
 * to stage by switching objects on and off. Enabling the panel and returning to the missions both
 * run it, which clears temp and temp1 and sets the jungle and snow flags afresh. The last step
 * hands over to MainMenuScript::OnOK, which loads the hunt. References that hold no object are
 * skipped.
 */
#include "frontend/LevelSelection.h"

#include "ads/AdmobAds.h"
#include "frontend/MainMenuScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "progress/GlobalScripts.h"
#include "progress/PrefKeys.h"

using platform::ObjectRef;
using platform::Prefs;

std::string LevelSelection::AnimalName;

namespace {
// Constructing this at static initialisation registers resetStatics, so the reset needs no
// instance of the panel.
const platform::StaticState::Registration registration(&LevelSelection::resetStatics);

constexpr int kJungleUnlocked = 10;
constexpr int kSnowUnlocked = 15;

void setActive(const ObjectRef& ref, bool on) {
    if (platform::GameObject* o = ref.get()) o->setActive(on);
}

template <class Widget>
void setUsable(const ObjectRef& ref, bool usable) {
    platform::GameObject* o = ref.get();
    if (auto* widget = o ? o->getComponent<Widget>() : nullptr) widget->setInteractable(usable);
}

void setActiveAt(const std::vector<ObjectRef>& list, std::size_t i, bool on) {
    if (i < list.size()) setActive(list[i], on);
}

}  // namespace

void LevelSelection::resetStatics() { AnimalName.clear(); }

void LevelSelection::onEnable() {
    if (AdmobAds* ads = AdmobAds::instance) ads->reqBannerAdBottomRight();
    setActive(BackMain, true);
    Start_();
}

void LevelSelection::onDisable() {
    if (AdmobAds* ads = AdmobAds::instance) ads->hideBannerBottomRight();
    if (platform::ui::Button* start = Start_button.get()) start->setInteractable(false);
}

void LevelSelection::Start_() {
    temp = false;
    temp1 = false;

    const int count = static_cast<int>(Levels.size());
    UnlockedLevels = Prefs::getInt(progress::keys::Unlocked);
    // The store is lowered but UnlockedLevels keeps the value just read. With 10 buttons and 12
    // stored, 9 is written back while the loop below compares with 12; all ten buttons come out
    // usable either way.
    if (count > 0 && UnlockedLevels >= count) Prefs::setInt(progress::keys::Unlocked, count - 1);

    for (const ObjectRef& container : LevelsContainer) setActive(container, false);
    for (int i = 0; i < count; ++i) {
        setActive(Levels[static_cast<std::size_t>(i)], true);
        // The comparison is inclusive: a stored 0 leaves button 0 usable, and a stored 2 leaves
        // buttons 0, 1 and 2 usable.
        setUsable<platform::ui::Button>(Levels[static_cast<std::size_t>(i)], i <= UnlockedLevels);
    }

    // One saved value drives three things that must agree: the flag, the toggle and the overlay,
    // which shows only while the toggle is locked.
    const bool jungle = Prefs::getInt(progress::keys::temp) == kJungleUnlocked;
    Game_Controller::Jungle = jungle;
    setUsable<platform::ui::Toggle>(jungleEnv, jungle);
    setActive(Chalange_mode, !jungle);

    const bool snow = Prefs::getInt(progress::keys::temp1) == kSnowUnlocked;
    Game_Controller::Snow = snow;
    setUsable<platform::ui::Toggle>(sonwenv, snow);
    setActive(snow_mode, !snow);
}

// Opens one container without closing the others, so it counts on Start_ having hidden them all
// since the last mission was opened. An index outside the list leaves the titles and the back
// control as they were.
void LevelSelection::SelectMission(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= LevelsContainer.size()) return;
    setActiveAt(titleTxt, 1, true);
    setActive(BackMain, false);
    setActiveAt(titleTxt, 0, false);
    setActive(LevelsContainer[static_cast<std::size_t>(index)], true);
}

void LevelSelection::OnBackToMissions() {
    setActiveAt(titleTxt, 1, false);
    setActive(BackMain, true);
    setActiveAt(titleTxt, 0, true);
    // Hides the open mission's container and reads the saved progress again, so the next
    // SelectMission starts from a clean list.
    Start_();
}

void LevelSelection::SelectLevel(int index) {
    GlobalScripts::CurrLevelIndex = index;
    setActive(EnvirponmentPanel, true);
    setActive(LevelsSelectionPanel, true);
    childrenOff(4);
}

void LevelSelection::SelectLevelAnimal(const std::string& animalname) { AnimalName = animalname; }

void LevelSelection::Environmen_Sel(int a) {
    if (a < 0 || a > 3) return;
    // All three flags are written on each valid choice, so exactly one is true afterwards; choice
    // 3, for example, gives snow with temp set.
    Game_Controller::Snow = a == 0 || a == 3;
    Game_Controller::Forest = a == 1;
    Game_Controller::Jungle = a == 2;
    temp = a == 2 || a == 3;
}

void LevelSelection::Select_Env() {
    setActive(cam1, false);
    setActive(cam2, true);
    setActive(EnvirponmentPanel, false);
    setActive(LevelsSelectionPanel, false);
    setActive(GunSelectionPanel, true);
    setActive(GunsModels, true);
}

void LevelSelection::Start_Game() {
    if (MainMenuScript* menu = MainMenuScript::instance.get()) menu->OnOK();
}

void LevelSelection::Backtomain() { childrenOff(4); }

void LevelSelection::Select_Effect_off() { childrenOff(1); }

void LevelSelection::childrenOff(std::size_t child) const {
    for (const ObjectRef& ref : Levels) {
        platform::GameObject* button = ref.get();
        // A child's position must be below the count, so child 4 needs five children; a button
        // with fewer is left alone.
        if (button && child < button->transform().childCount()) {
            button->transform().child(child).gameObject().setActive(false);
        }
    }
}
