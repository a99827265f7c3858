/*
 * Assembles the hunt's display from code. Small helpers each create an object, give it a UiRect
 * and add the widget, and build strings them together while storing a reference to each part in
 * the flow controller's fields. Buttons reach that controller through a handle that is looked up
 * again at each click. The countdown has to exist under the same canvas before build runs, because
 * build searches for its Timer there in order to move the time-up notice.
 */
#include "hunt/HuntPanels.h"

#include <functional>

#include "hunt/BloodOverlay.h"
#include "hunt/GamePlay_UI_Handler.h"
#include "hunt/Timer.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

using platform::Engine;
using platform::GameObject;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Text;
using platform::ui::UiRect;

namespace {
// The alpha of 0.85 lets the level show dimly through an open panel.
constexpr glm::vec4 kPanelColour{0.05f, 0.07f, 0.06f, 0.85f};
constexpr glm::vec4 kButtonColour{0.85f, 0.62f, 0.18f, 1.0f};
constexpr glm::vec4 kBarColour{0.35f, 0.8f, 0.35f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 kTimeUpRed{1.0f, 0.25f, 0.2f, 1.0f};
constexpr glm::vec2 kButtonSize{200, 70};
// A panel's content sits around the screen's centre at offsets in reference
// pixels, so that it keeps its proportions on wide phones and squarer
// tablets alike: the time-up notice, the title, the text, the buttons' row.
constexpr glm::vec2 kCentre{0.5f, 0.5f};
// Vertical offsets grow downwards, so negative rows lie above the centre and the button row lies
// below it.
constexpr float kTimeUpRow = -250.0f;
constexpr float kTitleRow = -150.0f;
constexpr float kButtonRow = 130.0f;
// Buttons of a row, centre to centre: 40 reference pixels between two.
constexpr float kButtonPitch = 240.0f;

// The anchor is a fraction of the parent, with {0, 0} its top left corner and {1, 0} its top
// right; position is an offset from that point in reference pixels.
GameObject* placed(Engine& engine, GameObject& parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size) {
    GameObject* o = engine.createObject(name, &parent);
    o->addComponent<UiRect>()->place(anchor, position, size);
    return o;
}

GameObject* fullScreen(Engine& engine, GameObject& parent, const std::string& name, glm::vec4 colour) {
    GameObject* o = engine.createObject(name, &parent);
    o->addComponent<UiRect>()->stretch();
    o->addComponent<Image>(colour);
    return o;
}

// The object must carry a Text, as everything from label does; the pointer is used unchecked.
Text* centred(GameObject* labelObject) {
    auto* text = labelObject->getComponent<Text>();
    text->alignment = platform::ui::TextAlignment::MiddleCenter;
    return text;
}

// A panel covering the screen, off until the flow shows it.
GameObject* panel(Engine& engine, GameObject& parent, const std::string& name, const std::string& title) {
    GameObject* o = fullScreen(engine, parent, name, kPanelColour);
    centred(HuntPanels::label(engine, *o, "Title", title, kCentre, {0, kTitleRow}, {900, 80}, 56))->bold =
        true;
    // Callers go on adding children to the switched-off panel, and these appear together with it.
    o->setActive(false);
    return o;
}

// The outcome panels' result line (kills, shots, hits, coins, time left),
// between the title and the buttons.
void resultLine(Engine& engine, GameObject& panel, GamePlay_UI_Handler& ui) {
    // Starts empty and is registered in ResultTexts, so that one list reaches the result lines of
    // the pause, success and failure panels.
    Text* text = centred(HuntPanels::label(engine, panel, "Result", "", kCentre, {0, -50}, {1000, 100}, 32));
    text->lineSpacing = 1.3f;
    ui.ResultTexts.emplace_back(text);
}

// Works for any parameterless method of the flow controller, passed as a member pointer, so a new
// button needs no function of its own.
void button(Engine& engine, GameObject& parent, const std::string& name, const std::string& caption,
            glm::vec2 anchor, platform::Ref<GamePlay_UI_Handler> handler,
            void (GamePlay_UI_Handler::*operation)(), glm::vec2 position, glm::vec2 size = kButtonSize) {
    GameObject* o = placed(engine, parent, name, anchor, position, size);
    o->addComponent<Image>(kButtonColour);
    // The handle and the member pointer are captured by value because the listener outlives this
    // call. The handle is resolved on each click, so a click after the controller has gone does
    // nothing.
    o->addComponent<Button>()->onClick.addListener([handler, operation] {
        if (GamePlay_UI_Handler* h = handler.get()) (h->*operation)();
    });
    // The caption gets the button's own size, which centres the text over the whole face.
    centred(HuntPanels::label(engine, *o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, 30))->bold = true;
}
}  // namespace

GameObject* HuntPanels::canvas(Engine& engine) {
    GameObject* o = engine.createObject("HuntCanvas");
    o->addComponent<platform::ui::Canvas>();
    o->addComponent<UiRect>();
    return o;
}

// Alignment, weight and colour stay at the Text defaults; callers change them on the Text of the
// returned object.
GameObject* HuntPanels::label(Engine& engine, GameObject& parent, const std::string& name,
                              const std::string& text, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                              int fontSize) {
    GameObject* o = placed(engine, parent, name, anchor, position, size);
    o->addComponent<Text>(text, fontSize);
    return o;
}

Timer* HuntPanels::buildCountdown(Engine& engine, GameObject& canvas) {
    GameObject* o = engine.createObject("Timer", &canvas);
    o->addComponent<UiRect>()->place({0.5f, 0.0f}, {0, 16}, {200, 60});
    auto* text = o->addComponent<Text>("", 40);
    text->alignment = platform::ui::TextAlignment::MiddleCenter;
    // The notice is a child of the canvas and not of the timer object, so it can be moved on its
    // own; build finds it again through Timer::Timeup.
    GameObject* notice = label(engine, canvas, "Timeup", "TIME UP", {0.5f, 0.45f}, {0, 0}, {900, 110}, 96);
    Text* noticeText = centred(notice);
    noticeText->bold = true;
    noticeText->color = kTimeUpRed;
    notice->setActive(false);
    // Added once the label and the notice exist, so both references can be filled straight away.
    auto* timer = o->addComponent<Timer>();
    timer->timerText = text;
    timer->Timeup = notice->ref();
    return timer;
}

// The controller is created first, since every button needs a handle to it. It is a root object of
// its own, while the widgets go under canvas.
GamePlay_UI_Handler* HuntPanels::build(Engine& engine, GameObject& canvas, const Options& options) {
    GameObject* controller = engine.createObject("GameController");
    controller->setTag("GameController");
    auto* ui = controller->addComponent<GamePlay_UI_Handler>();
    const platform::Ref<GamePlay_UI_Handler> handler(ui);
    // The controller works on its own list: when too few animals spawn,
    // LevelsContoller::Target_Instantiater lowers an entry there and the caller's options stay
    // unchanged.
    ui->kills = options.kills;
    ui->GunsModel = options.gunsModel;
    ui->DummyGuns = options.dummyGuns;

    GameObject* banners = engine.createObject("GamePlayBanners", &canvas);
    banners->addComponent<UiRect>()->stretch();
    ui->gameplaybanners = banners->ref();
    // Top right: the kills and, below them, the coin balance.
    ui->HuntedAnimal = label(engine, canvas, "HuntedAnimal", "0/0", {1.0f, 0.0f}, {-24, 16}, {240, 52}, 44)
                           ->getComponent<Text>();
    // Right alignment keeps the text's edge 24 pixels from the screen's side however long the
    // count grows.
    ui->HuntedAnimal->alignment = platform::ui::TextAlignment::UpperRight;
    ui->HuntedAnimal->bold = true;
    // Starts at 68, just where the kill label ends (16 + 52).
    ui->CoinsText =
        label(engine, canvas, "CoinsText", "", {1.0f, 0.0f}, {-24, 68}, {240, 38}, 32)->getComponent<Text>();
    ui->CoinsText->alignment = platform::ui::TextAlignment::UpperRight;
    ui->CoinsText->color = kGold;
    button(engine, canvas, "PauseButton", "II", {0.0f, 0.0f}, handler, &GamePlay_UI_Handler::OnTapPause,
           {16, 16}, {96, 64});

    // The reward, in the upper middle: clear of the reticle and of the aim
    // ray's zone and distance labels just above and below it.
    GameObject* hit = label(engine, canvas, "hitText", "", kCentre, {0, -175}, {600, 64}, 56);
    // The centres are 63 pixels apart and the half heights add up to 60 (32 + 28), which leaves 3
    // pixels between the two labels.
    GameObject* score = label(engine, canvas, "ScoreText", "", kCentre, {0, -112}, {300, 56}, 48);
    centred(hit)->bold = true;
    centred(score)->bold = true;
    score->getComponent<Text>()->color = kGold;
    // Both labels start hidden, and the controller receives the objects and not just their texts,
    // so that it can switch them.
    hit->setActive(false);
    score->setActive(false);
    ui->hitText = hit->ref();
    ui->ScoreText = score->ref();

    ui->BloodImage = BloodOverlay::build(engine, canvas)->ref();

    GameObject* briefing = panel(engine, canvas, "ObjectivePanel", "OBJECTIVE");
    // Rows around the centre: the title spans -190 to -110, the name -90 to -20, the objective 0
    // to 70, and the button begins at 95. A taller text here needs the others moved.
    ui->Animalname =
        label(engine, *briefing, "Animalname", "", kCentre, {0, -55}, {800, 70}, 40)->getComponent<Text>();
    ui->ObjectiveText =
        label(engine, *briefing, "ObjectiveText", "", kCentre, {0, 35}, {900, 70}, 32)->getComponent<Text>();
    ui->Animalname->alignment = platform::ui::TextAlignment::MiddleCenter;
    ui->ObjectiveText->alignment = platform::ui::TextAlignment::MiddleCenter;
    button(engine, *briefing, "OkButton", "OK", kCentre, handler, &GamePlay_UI_Handler::OnObjectiveOk,
           {0, kButtonRow});
    ui->ObjectivePanel = briefing->ref();

    GameObject* paused = panel(engine, canvas, "PausedPanel", "PAUSED");
    resultLine(engine, *paused, *ui);
    button(engine, *paused, "ResumeButton", "RESUME", kCentre, handler, &GamePlay_UI_Handler::OnTapResume,
           {-kButtonPitch, kButtonRow});
    // The names RestartButton and HomeButton recur on the success and failure panels, so a search
    // by name has to start from the right panel.
    button(engine, *paused, "RestartButton", "RESTART", kCentre, handler, &GamePlay_UI_Handler::OnTapRestart,
           {0, kButtonRow});
    button(engine, *paused, "HomeButton", "HOME", kCentre, handler, &GamePlay_UI_Handler::OnTapHome,
           {kButtonPitch, kButtonRow});
    ui->pausedPanel = paused->ref();

    GameObject* success = panel(engine, canvas, "SuccessPanel", "LEVEL COMPLETE");
    resultLine(engine, *success, *ui);
    button(engine, *success, "NextButton", "NEXT", kCentre, handler, &GamePlay_UI_Handler::OnTapNext,
           {-kButtonPitch, kButtonRow});
    // Restarting after a success has a handler of its own, unlike the pause and failure panels,
    // which share OnTapRestart.
    button(engine, *success, "RestartButton", "RESTART", kCentre, handler,
           &GamePlay_UI_Handler::OnTapRestart_Success, {0, kButtonRow});
    button(engine, *success, "HomeButton", "HOME", kCentre, handler, &GamePlay_UI_Handler::OnTapHome,
           {kButtonPitch, kButtonRow});
    ui->successPanel = success->ref();

    GameObject* failed = panel(engine, canvas, "FailedPanel", "LEVEL FAILED");
    resultLine(engine, *failed, *ui);
    // Two buttons sit half a pitch to either side, at -120 and 120, which keeps the same spacing
    // as in the rows of three.
    button(engine, *failed, "RestartButton", "RESTART", kCentre, handler, &GamePlay_UI_Handler::OnTapRestart,
           {-kButtonPitch * 0.5f, kButtonRow});
    button(engine, *failed, "HomeButton", "HOME", kCentre, handler, &GamePlay_UI_Handler::OnTapHome,
           {kButtonPitch * 0.5f, kButtonRow});
    ui->failedPanel = failed->ref();
    // The countdown's time-up notice heads the failure panel, above its dimming.
    if (Timer* timer = canvas.getComponentInChildren<Timer>()) {
        // The countdown is optional: without a Timer under the canvas, or without its notice, the
        // panel is simply built without this heading.
        if (GameObject* notice = timer->Timeup.get()) {
            // Moving the notice does not switch it on, so showing the failure panel alone does not
            // reveal it.
            notice->transform().setParent(&failed->transform(), false);
            // The old anchor (0.5, 0.45) was chosen for the canvas, so the notice is placed afresh
            // in the panel's own rows.
            notice->getComponent<UiRect>()->place(kCentre, {0, kTimeUpRow}, {900, 110});
        }
    }

    GameObject* loadingPanel = panel(engine, canvas, "LoadingPanel", "LOADING");
    GameObject* bar = placed(engine, *loadingPanel, "LoadingBar", {0.5f, 0.6f}, {0, 0}, {600, 30});
    auto* fill = bar->addComponent<Image>(kBarColour);
    // The filled type makes the fill amount decide how much of the bar is drawn; 0 starts it
    // empty.
    fill->type = Image::Type::Filled;
    fill->setFillAmount(0.0f);
    ui->loadingimage = fill;
    ui->loadingPanel = loadingPanel->ref();
    return ui;
}
