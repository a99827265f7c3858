/*
 * Builds the whole main menu in code, as one object tree. The 3D backdrop, the score system and
 * the audio come first, then the MainMenuScript object, then the panels on a menu canvas, and last
 * the privacy notice on a canvas above it. The script is created before the panels because the
 * button handlers need a Ref to it. In return, the builders store refs to what they make in the
 * script's fields, and later steps read some of those fields back. Siblings created later draw
 * over earlier ones, so the order of the build calls is also the stacking order. Escape is wired
 * at the end, once every panel it names exists.
 */
#include "scenes/MainMenuScene.h"

#include <functional>
#include <memory>
#include <string>

#include "frontend/AutoType.h"
#include "frontend/Guns_Selection.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuMusic.h"
#include "frontend/PageAddresses.h"
#include "frontend/PanelBackKey.h"
#include "frontend/loadingscript.h"
#include "hunt/ScoreSystem.h"
#include "hunt/TotalScoreLabel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/LevelSelectionPanel.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/MenuTheme.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SettingsScreen.h"

using platform::Engine;
using platform::GameObject;
using platform::ObjectRef;
using platform::Ref;

namespace scenes {
namespace {

using MenuOperation = void (MainMenuScript::*)();

// Turns a MainMenuScript method into a click handler. The script is looked up through its Ref at
// the moment of the click, and a null result makes the click do nothing. For example, call(menu,
// &MainMenuScript::OnExit) gives a handler that runs m->OnExit().
std::function<void()> call(Ref<MainMenuScript> menu, MenuOperation operation) {
    return [menu, operation] {
        if (MainMenuScript* m = menu.get()) (m->*operation)();
    };
}

// The same late lookup for a panel. The ref is captured by value, so the handler does not depend
// on the builder's local variables.
std::function<void()> hide(ObjectRef panel) {
    return [panel] {
        if (GameObject* p = panel.get()) p->setActive(false);
    };
}

// A modal card over a dimmed screen, off.
GameObject* dialog(Engine& engine, GameObject& parent, const std::string& name, const std::string& title,
                   glm::vec2 size, GameObject** cardOut) {
    // The shade is what gets switched on and off. The card is its child, so the two come and go
    // together.
    GameObject* shade = MenuWidgets::cover(engine, parent, name, MenuWidgets::kShade);
    GameObject* card =
        MenuWidgets::card(engine, *shade, name + "Card", {0.5f, 0.5f}, {0, 0}, size, MenuWidgets::kCard);
    // The title is 40 units narrower than the card, which leaves 20 on each side: a card 760 wide
    // gets a 720 wide title.
    MenuWidgets::label(engine, *card, "Title", title, {0.5f, 0.0f}, {0, 60}, {size.x - 40, 80}, 48)->bold =
        true;
    // A caller that needs the dialog up from the start must switch it on itself, as buildNotice
    // does.
    shade->setActive(false);
    *cardOut = card;
    return shade;
}

// settings is filled once the settings panel exists (it draws over this one).
void buildMainPanel(Engine& engine, GameObject& canvas, MainMenuScript& script, Ref<MainMenuScript> menu,
                    const std::shared_ptr<ObjectRef>& settings) {
    GameObject* panel = engine.createObject("MainMenuPanel", &canvas);
    panel->addComponent<platform::ui::UiRect>()->stretch();
    // Set this early because build() later parents the score card to this panel and registers it
    // for Escape.
    script.MainMenuPanel = panel->ref();
    // The shadow is created before the title so that the title draws over it. The offset and the
    // slightly larger anchor put it a little to the right and below.
    MenuWidgets::label(engine, *panel, "TitleShadow", "VANTAGE", {0.5f, 0.2f}, {5, 6}, {1000, 150}, 132,
                       glm::vec4(0, 0, 0, 0.55f))
        ->bold = true;
    MenuWidgets::label(engine, *panel, "Title", "VANTAGE", {0.5f, 0.18f}, {0, 0}, {1000, 150}, 132)->bold =
        true;
    MenuWidgets::label(engine, *panel, "Subtitle", "SNIPER HUNTING", {0.5f, 0.36f}, {0, 0}, {700, 50}, 34,
                       glm::vec4(0.98f, 0.84f, 0.5f, 1.0f));

    script.Playbtn =
        MenuWidgets::button(engine, *panel, "PlayButton", "PLAY", {0.5f, 0.52f}, {0, 0}, {400, 116},
                            call(menu, &MainMenuScript::OnPlayButtonClicked), MenuWidgets::kPrimary, 60)
            ->ref();
    // Both buttons share one anchor. At 135 units either side of the centre and 250 wide, they
    // cover -260 to -10 and 10 to 260, a gap of 20.
    MenuWidgets::button(engine, *panel, "ContinueButton", "CONTINUE", {0.5f, 0.69f}, {-135, 0}, {250, 84},
                        call(menu, &MainMenuScript::OnClickContinue), MenuWidgets::kSecondary, 30);
    MenuWidgets::button(engine, *panel, "NewGameButton", "NEW GAME", {0.5f, 0.69f}, {135, 0}, {250, 84},
                        call(menu, &MainMenuScript::OnClickNewGame), MenuWidgets::kSecondary, 30);

    // The bottom row; a page button only when the build has its address.
    struct Row {
        const char* name;
        const char* caption;
        std::function<void()> onClick;
        // The script field that receives the button's ref, or null when no field is kept, as for
        // Settings.
        ObjectRef* field;
        // False drops the entry from both the count and the layout, so the remaining buttons close
        // up.
        bool placed;
    };
    Row row[] = {
        {"SettingsButton", "SETTINGS",
         [settings] {
             // Read on each click through the shared holder. The settings panel is built after
             // this one, so a plain copy of the ref taken here would still be empty.
             if (GameObject* s = settings->get()) s->setActive(true);
         },
         nullptr, true},
        {"RateButton", "RATE", call(menu, &MainMenuScript::OnRateButtonClicked), &script.RateBtn,
         !PageAddresses::gameStore().empty()},
        {"MoreButton", "MORE GAMES", call(menu, &MainMenuScript::OnMoreButtonClicked), &script.Morebtn,
         !PageAddresses::makerStore().empty()},
        {"PrivacyButton", "PRIVACY", call(menu, &MainMenuScript::OnClickPrivacy), &script.PrivacyBtn, true},
        {"ExitButton", "EXIT", call(menu, &MainMenuScript::OnExit), &script.ExitBtn, true},
    };
    // Counted in a pass of its own, because the position of even the first button depends on the
    // total.
    int shown = 0;
    for (const Row& r : row) shown += r.placed ? 1 : 0;
    int slot = 0;
    for (const Row& r : row) {
        if (!r.placed) continue;
        // Centres the row. Slots are 228 apart and buttons 212 wide, so 16 units separate them.
        // Five buttons land at -456, -228, 0, 228 and 456; three land at -228, 0 and 228. The slot
        // advances only for placed buttons, since skipped ones have already left the loop body.
        const float x = (float(slot++) - float(shown - 1) * 0.5f) * 228.0f;
        GameObject* b = MenuWidgets::button(engine, *panel, r.name, r.caption, {0.5f, 0.88f}, {x, 0},
                                            {212, 78}, r.onClick, glm::vec4(0.12f, 0.18f, 0.14f, 0.92f), 26);
        if (r.field) *r.field = b->ref();
    }
}

// Builds the loading screen switched off and gives the script its root, its bar and its text. The
// bar starts empty and the text blank.
void buildLoading(Engine& engine, GameObject& canvas, MainMenuScript& script) {
    GameObject* loading = MenuWidgets::cover(engine, canvas, "loading", glm::vec4(0.05f, 0.08f, 0.06f, 1.0f));
    MenuWidgets::label(engine, *loading, "LoadingTitle", "LOADING THE HUNT", {0.5f, 0.35f}, {0, 0}, {900, 90},
                       56)
        ->bold = true;
    GameObject* frame = MenuWidgets::card(engine, *loading, "LoadingFrame", {0.5f, 0.55f}, {0, 0}, {760, 40},
                                          glm::vec4(1, 1, 1, 0.15f));
    // 12 units smaller than the frame in both directions, so a border 6 units wide shows all
    // round.
    GameObject* bar = MenuWidgets::card(engine, *frame, "LoadingBar", {0.5f, 0.5f}, {0, 0}, {748, 28},
                                        MenuWidgets::kPrimary);
    // A card carries an Image, so this lookup finds one. In Filled mode the fill amount decides
    // how much of the bar is drawn, and its rectangle never has to be resized.
    auto* fill = bar->getComponent<platform::ui::Image>();
    fill->type = platform::ui::Image::Type::Filled;
    fill->setFillAmount(0.0f);
    script.loadingBar = bar->ref();
    script.loadingText =
        MenuWidgets::label(engine, *loading, "LoadingText", "", {0.5f, 0.65f}, {0, 0}, {300, 60}, 30);
    platform::ui::Text* hint = MenuWidgets::label(engine, *loading, "Hint", "", {0.5f, 0.8f}, {0, 0},
                                                  {1100, 60}, 30, glm::vec4(0.95f, 0.86f, 0.6f, 1.0f));
    // The label is built blank. Its words go to the AutoType on the same object, which is pointed
    // back at the label through guiText.
    auto* typing = hint->gameObject().addComponent<AutoType>();
    typing->guiText = hint;
    typing->message1 = "Hold your breath to steady the scope. A head shot pays $100.";
    loading->setActive(false);
    script.loading = loading->ref();
}

// Builds the notice and the loadingscript that controls it. The control sits on a root object of
// its own instead of under the notice, so switching the notice off does not switch off the object
// that carries its script.
void buildNotice(Engine& engine, GameObject& canvas, ObjectRef& noticeOut) {
    GameObject* card = nullptr;
    GameObject* notice = dialog(engine, canvas, "PrivacyNotice", "YOUR PRIVACY", {960, 520}, &card);
    // dialog() returns its panel off, but this one has to be up when the menu opens.
    notice->setActive(true);
    MenuWidgets::label(
        engine, *card, "NoticeText",
        "Vantage keeps your progress on this device. Read how the game treats your data in our "
        "privacy policy, then accept to play.",
        {0.5f, 0.4f}, {0, 0}, {820, 150}, 30);
    auto* script = engine.createObject("PrivacyNoticeControl")->addComponent<loadingscript>();
    script->Privacy = notice->ref();
    const Ref<loadingscript> ref(script);
    MenuWidgets::button(engine, *card, "AcceptButton", "ACCEPT", {0.5f, 1.0f}, {170, -80}, {280, 96}, [ref] {
        if (loadingscript* s = ref.get()) s->WaitforLoad();
    });
    if (!PageAddresses::privacyPolicy().empty()) {
        MenuWidgets::button(
            engine, *card, "PolicyButton", "READ POLICY", {0.5f, 1.0f}, {-170, -80}, {280, 96},
            [] {
                // This builder is not passed the menu's Ref, so it reaches the script through the
                // static instance, and the click does nothing while that is empty.
                if (MainMenuScript* m = MainMenuScript::instance.get()) m->openprivacypolicy();
            },
            MenuWidgets::kSecondary, 30);
    }
    // Quits directly through the current engine, without the menu script or its confirmation
    // dialog. The button starts hidden, and its ref goes to loadingscript.
    GameObject* exit = MenuWidgets::button(
        engine, *card, "Exitbutton", "EXIT", {1.0f, 0.0f}, {-80, 45}, {120, 60},
        [] { Engine::current().quit(); }, MenuWidgets::kDanger, 26);
    exit->setActive(false);
    script->Exitbutton = exit->ref();
    // Passed back so that build() can register the notice for Escape.
    noticeOut = notice->ref();
}

}  // namespace

// The build callback ignores its second argument, so nothing handed over with a scene load reaches
// the menu.
platform::SceneDefinition MainMenuScene::definition() {
    platform::SceneDefinition def;
    def.name = kName;
    def.buildIndex = kBuildIndex;
    def.build = [](Engine& engine, const std::shared_ptr<void>&) { build(engine); };
    return def;
}

void MainMenuScene::build(Engine& engine) {
    // Lives until build() returns, so the deferral spans all of the wiring below, including fields
    // that are filled long after their component was added.
    platform::Engine::HookDeferral deferHooks(engine);
    const MenuBackdropHandles backdrop = MenuBackdrop::build(engine);
    // Before the total's label, which reads it when it starts.
    engine.createObject("ScoreSystem")->addComponent<ScoreSystem>();

    const auto& bank = platform::audio::SoundBank::shared();
    engine.createObject("ButtonClickSound")
        ->addComponent<platform::audio::AudioSource>(bank.clip("button_click"));
    GameObject* music = engine.createObject("MenuMusic");
    // The clip is synthesised once per process, so coming back to the menu reuses it instead of
    // rendering 16 seconds of sound again.
    auto* theme = music->addComponent<platform::audio::AudioSource>(MenuTheme::clip());
    // The clip is normalised to a peak of 0.7, so its loudest sample plays at about 0.42.
    theme->volume = 0.6f;
    music->addComponent<MenuMusic>()->source = theme;

    GameObject* menuObject = engine.createObject("MainMenu");
    auto* script = menuObject->addComponent<MainMenuScript>();
    const Ref<MainMenuScript> menu(script);
    script->cam1 = backdrop.cam1->ref();
    script->cam2 = backdrop.cam2->ref();

    GameObject* canvas = MenuWidgets::canvas(engine, "MenuCanvas", 0);
    // A shared holder for a ref that does not exist yet. The Settings button's handler keeps a
    // share of it, and the ref is written into it once SettingsScreen::build has returned.
    auto settingsRef = std::make_shared<ObjectRef>();
    buildMainPanel(engine, *canvas, *script, menu, settingsRef);

    const LevelSelectionPanelHandles panel = LevelSelectionPanel::build(engine, *canvas, backdrop, menu);
    LevelSelection* selection = panel.selection;
    script->LevelSelection = selection->gameObject().ref();
    script->missionselection = panel.missionList->ref();
    // The missions array counts from zero, so mission2 is element 1. Element 0 is not stored in
    // the script.
    script->mission2 = panel.missions[1]->ref();
    script->mission3 = panel.missions[2]->ref();
    script->mission4 = panel.missions[3]->ref();

    // The balance over the selection's and the armoury's top strips, under
    // the dialogs; the armoury's purchases write the same label.
    GameObject* coins = MenuWidgets::card(engine, *canvas, "currencyInfo", {1.0f, 0.0f}, {-24, 20}, {240, 64},
                                          glm::vec4(0, 0, 0, 0.5f));
    MenuWidgets::card(engine, *coins, "Coin", {0.0f, 0.5f}, {32, 0}, {34, 34},
                      glm::vec4(0.98f, 0.78f, 0.2f, 1.0f));
    // Shifted 20 units right to make room for the coin: 190 wide in a 240 card, the label covers
    // 45 to 235.
    script->coins = MenuWidgets::label(engine, *coins, "coins", "$ 0", {0.5f, 0.5f}, {20, 0}, {190, 56}, 32);
    script->currencyInfo = coins->ref();
    // Wired here because the label did not exist yet when the selection panel was built.
    panel.guns->cash = script->coins;
    // The shot reports' running total, on the main screen under the coins.
    GameObject* score = MenuWidgets::card(engine, *script->MainMenuPanel.get(), "ScoreInfo", {1.0f, 0.0f},
                                          {-24, 92}, {240, 52}, glm::vec4(0, 0, 0, 0.5f));
    // The score card is a child of MainMenuPanel and disappears with it. The coins hang on the
    // canvas, so they can stay up over other panels.
    TotalScoreLabel::build(engine, *score, {0.5f, 0.5f}, {0, 0}, {228, 48}, 22);

    GameObject* settings = SettingsScreen::build(engine, *canvas);
    *settingsRef = settings->ref();

    GameObject* card = nullptr;
    GameObject* exitPanel = dialog(engine, *canvas, "ExitPanel", "LEAVE VANTAGE?", {760, 380}, &card);
    MenuWidgets::button(engine, *card, "YesButton", "YES", {0.5f, 1.0f}, {-150, -90}, {240, 96},
                        call(menu, &MainMenuScript::OnClickYes), MenuWidgets::kDanger);
    MenuWidgets::button(engine, *card, "NoButton", "NO", {0.5f, 1.0f}, {150, -90}, {240, 96},
                        call(menu, &MainMenuScript::OnClickNo), MenuWidgets::kSecondary);
    script->ExitPanel = exitPanel->ref();

    // card is reused and from here on points at the privacy card. Widgets for the exit dialog must
    // be added above this call.
    GameObject* privacy = dialog(engine, *canvas, "PrivacySubPanel", "PRIVACY", {860, 460}, &card);
    MenuWidgets::label(
        engine, *card, "PrivacyText",
        "Your progress, coins and rifles stay on this device. The policy tells what else the game "
        "and its partners may use.",
        {0.5f, 0.42f}, {0, 0}, {760, 140}, 28);
    // Without a policy address the panel still opens, with its text and Close alone.
    if (!PageAddresses::privacyPolicy().empty()) {
        MenuWidgets::button(engine, *card, "PolicyLink", "PRIVACY POLICY", {0.5f, 1.0f}, {-160, -80},
                            {300, 90}, call(menu, &MainMenuScript::openprivacypolicy),
                            MenuWidgets::kSecondary, 28);
    }
    MenuWidgets::button(engine, *card, "CrossButton", "CLOSE", {0.5f, 1.0f}, {160, -80}, {240, 90},
                        call(menu, &MainMenuScript::OnClickCross));
    script->PrivacySubPanel = privacy->ref();

    // Built last on this canvas, so that it covers the panels, the coins and the dialogs.
    buildLoading(engine, *canvas, *script);

    // Sort order 10 against the menu canvas's 0 keeps the notice above everything there, the
    // loading screen included.
    GameObject* noticeCanvas = MenuWidgets::canvas(engine, "NoticeCanvas", 10);
    ObjectRef notice;
    buildNotice(engine, *noticeCanvas, notice);

    // Escape: the innermost panel showing backs out; the loading screen keeps it.
    auto* back = menuObject->addComponent<PanelBackKey>();
    // The entries below run from the innermost panel outwards, because several can be showing at
    // once. Opening the settings, for instance, leaves the main panel on, so the settings entry
    // has to come before the main panel's. A new panel belongs ahead of whatever it can cover.
    const Ref<LevelSelection> level(selection);
    back->add(script->loading, [] {});
    // The empty handler uses up the key: Escape neither dismisses the notice nor reaches the
    // panels beneath it.
    back->add(notice, [] {});
    // Escape counts as answering No, through the same method as the button.
    back->add(exitPanel->ref(), call(menu, &MainMenuScript::OnClickNo));
    back->add(privacy->ref(), call(menu, &MainMenuScript::OnClickCross));
    back->add(settings->ref(), hide(settings->ref()));
    back->add(selection->GunSelectionPanel, [level] {
        if (LevelSelection* s = level.get()) LevelSelectionPanel::backFromArmoury(*s);
    });
    // This ref, like the others taken from selection, is read now, so LevelSelectionPanel::build
    // must have filled it already.
    back->add(selection->EnvirponmentPanel, hide(selection->EnvirponmentPanel));
    // One entry per container, all with the same way back to the missions.
    for (const ObjectRef& container : selection->LevelsContainer) {
        back->add(container, [level] {
            if (LevelSelection* s = level.get()) s->OnBackToMissions();
        });
    }
    back->add(script->LevelSelection, call(menu, &MainMenuScript::OnBackToMain));
    back->add(script->MainMenuPanel, call(menu, &MainMenuScript::OnExit));
}

}  // namespace scenes
