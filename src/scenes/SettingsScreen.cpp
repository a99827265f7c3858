/*
 * Builds the settings card and wires its widgets to the code that applies them. Each widget is
 * first set from the current state without notifying, and only then given its listener, so
 * building the panel changes no setting. Listeners hold weak references or look the ad object up
 * again, and do nothing once their target is gone. The whole panel is returned inactive for the
 * caller to show.
 */
#include "scenes/SettingsScreen.h"

#include <string>

#include "ads/AdmobAds.h"
#include "frontend/SettingPanel.h"
#include "frontend/fpsDisplay.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/MenuWidgets.h"

using platform::GameObject;
using platform::Ref;
using platform::render::QualitySettings;

namespace scenes {
namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values other
// than EOF, which a plain char may hold.
std::string levelName(int level) {
    std::string name = QualitySettings::level(level).name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

constexpr float kSwitchRow = 0.47f;
constexpr float kAdRow = 0.68f;

// x is an offset in reference pixels from the card's centre line, row a fraction of its height.
// The returned toggle has no listener yet; the caller adds one.
platform::ui::Toggle* switchRow(platform::Engine& engine, GameObject& card, const char* name,
                                const char* caption, float x, bool on, float row = kSwitchRow) {
    platform::ui::Toggle* t = MenuWidgets::toggle(engine, card, name, caption, {0.5f, row}, {x, 0},
                                                  {230, 100}, glm::vec4(0.16f, 0.26f, 0.19f, 1.0f));
    t->setIsOnWithoutNotify(on);
    return t;
}

}  // namespace

GameObject* SettingsScreen::build(platform::Engine& engine, GameObject& canvas) {
    GameObject* panel = MenuWidgets::cover(engine, canvas, "SettingsPanel", MenuWidgets::kShade);
    GameObject* card = MenuWidgets::card(engine, *panel, "SettingsCard", {0.5f, 0.5f}, {0, 0}, {900, 680},
                                         MenuWidgets::kCard);
    MenuWidgets::label(engine, *card, "Title", "SETTINGS", {0.5f, 0.0f}, {0, 60}, {700, 80}, 52)->bold = true;
    auto* settings = panel->addComponent<SettingPanel>();
    const Ref<SettingPanel> ref(settings);

    MenuWidgets::label(engine, *card, "GraphicsLabel", "GRAPHICS", {0.0f, 0.26f}, {50, 0}, {200, 50}, 30);
    platform::ui::Slider* slider =
        MenuWidgets::slider(engine, *card, "QualitySlider", {0.5f, 0.26f}, {20, 0}, {340, 26});
    // Each level owns an equal part of the track; the value is truncated.
    const int levels = QualitySettings::levelCount();
    slider->setRange(0.0f, static_cast<float>(levels));
    // The half puts the handle in the middle of the level's part: with three levels, level 1
    // starts at 1.5 on a track of 0 to 3, and truncation gives 1 back.
    slider->setValueWithoutNotify(static_cast<float>(QualitySettings::getQualityLevel()) + 0.5f);
    settings->MySLider = slider;
    platform::ui::Text* quality =
        MenuWidgets::label(engine, *card, "QualityName", levelName(QualitySettings::getQualityLevel()),
                           {1.0f, 0.26f}, {-50, 0}, {200, 50}, 30);
    // The slider's value argument is ignored. QualityFun must run before the caption is set,
    // because the caption reads back the quality level then in force.
    slider->onValueChanged.addListener([ref, label = Ref<platform::ui::Text>(quality)](float) {
        SettingPanel* s = ref.get();
        if (!s) return;
        s->QualityFun();
        if (platform::ui::Text* t = label.get()) t->setText(levelName(QualitySettings::getQualityLevel()));
    });

    // The flag is read inverted: ismusic true shows the switch off. The listener drops the new
    // value and just calls Musicfun; the sound switch follows the same pattern with issound.
    switchRow(engine, *card, "MusicSwitch", "MUSIC", -260, !SettingPanel::ismusic)
        ->onValueChanged.addListener([ref](bool) {
            if (SettingPanel* s = ref.get()) s->Musicfun();
        });
    switchRow(engine, *card, "SoundSwitch", "SOUND", 0, !SettingPanel::issound)
        ->onValueChanged.addListener([ref](bool) {
            if (SettingPanel* s = ref.get()) s->Soundfun();
        });
    // Created without the panel as parent, so closing the settings does not hide the readout. It
    // starts inactive to match its switch, which starts off.
    GameObject* readout = engine.createObject("FrameRateReadout");
    readout->addComponent<fpsDisplay>();
    readout->setActive(false);
    switchRow(engine, *card, "FrameRateSwitch", "FRAME RATE", 260, false)
        ->onValueChanged.addListener([r = readout->ref()](bool on) {
            if (GameObject* o = r.get()) o->setActive(on);
        });

    // Ad choices, when the game runs with ads: no ads at all, and whether
    // the ads shown may be personalised.
    if (AdmobAds* ads = AdmobAds::instance.get()) {
        // Inverted as well: the switch is on when ads may not be shown, which matches the meaning
        // of the value passed to RemoveAds.
        switchRow(engine, *card, "RemoveAdsSwitch", "REMOVE ADS", -130, !ads->CanShowAds(), kAdRow)
            ->onValueChanged.addListener([](bool on) {
                if (AdmobAds* a = AdmobAds::instance.get()) a->RemoveAds(on);
            });
        // Only Accept shows as on; any other consent state appears as off.
        switchRow(engine, *card, "ConsentSwitch", "PERSONAL ADS", 130,
                  ads->GetUserConsent() == UserConsent::Accept, kAdRow)
            ->onValueChanged.addListener([](bool on) {
                if (AdmobAds* a = AdmobAds::instance.get()) a->SetUserConsent(on);
            });
    }

    // Closing only deactivates the panel, so its widgets and listeners remain for the next time it
    // is shown.
    MenuWidgets::button(engine, *card, "CloseSettings", "CLOSE", {0.5f, 1.0f}, {0, -40}, {260, 90},
                        [p = panel->ref()] {
                            if (GameObject* o = p.get()) o->setActive(false);
                        });
    panel->setActive(false);
    return panel;
}

}  // namespace scenes
