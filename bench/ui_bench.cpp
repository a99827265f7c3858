// Widgets and sound per frame: building a menu's draw list, hit-testing a tap,
// laying out a label (against a bare stb_truetype width loop over the same
// text), and advancing many sound sources on the silent mixer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "BenchTiming.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace {

// Both text measurements read this one line, so their ratio compares like with like. It holds 52
// characters, the count in the printed figure's name, and stays ASCII because rawWidth takes each
// char as a whole codepoint.
const char* const kLine = "Kill 5 deer within 2 minutes. Aim for the head: $100";

// The same width a label of kLine needs, straight from stb_truetype.
float rawWidth(const stbtt_fontinfo& font, float size) {
    // stb_truetype reports advances and kerning in unscaled font units; this factor turns them
    // into pixels for an em of the given size.
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, size);
    float width = 0.0f;
    int previous = 0;
    for (const char* p = kLine; *p; ++p) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font, *p, &advance, &bearing);
        // Kerning belongs to a pair of characters, so the first one, met while previous is still
        // 0, adds its advance alone.
        if (previous) width += static_cast<float>(stbtt_GetCodepointKernAdvance(&font, previous, *p)) * scale;
        width += static_cast<float>(advance) * scale;
        previous = *p;  // NOLINT(bugprone-signed-char-misuse): the label is ASCII
    }
    return width;
}

}  // namespace

int main() {
    using namespace platform;
    using namespace platform::ui;
    Log::setEcho(false);

    // A level-selection screen: 40 level buttons with labels over a backdrop.
    Engine engine;
    GameObject* root = engine.createObject("Canvas");
    root->addComponent<Canvas>();
    root->addComponent<UiRect>();
    GameObject* backdrop = engine.createObject("Backdrop", root);
    backdrop->addComponent<UiRect>()->stretch();
    backdrop->addComponent<Image>(glm::vec4(0.1f, 0.1f, 0.1f, 1));
    // Eight columns by five rows: i = 39 falls in column 7, row 4, which gives the offset 40 + 150
    // * 7 = 1090 and 60 + 120 * 4 = 540.
    for (int i = 0; i < 40; ++i) {
        GameObject* b = engine.createObject("Level", root);
        // NOLINTBEGIN(bugprone-integer-division): whole rows
        b->addComponent<UiRect>()->place(
            {0, 0}, {40.0f + 150.0f * static_cast<float>(i % 8), 60.0f + 120.0f * static_cast<float>(i / 8)},
            {130, 100});
        // NOLINTEND(bugprone-integer-division)
        b->addComponent<Image>();
        b->addComponent<Button>();
        GameObject* label = engine.createObject("Label", b);
        label->addComponent<UiRect>()->stretch();
        label->addComponent<Text>("Level " + std::to_string(i + 1), 24)->alignment =
            TextAlignment::MiddleCenter;
    }
    UiSystem& ui = engine.systemOrAdd<UiSystem>();
    // One frame runs untimed, so that first-frame work stays out of the medians below.
    engine.runFrame();
    const double buildUs = medianSeconds(300, [&] { ui.buildDrawList(); }) * 1e6;
    const double frameUs = medianSeconds(300, [&] { engine.runFrame(); }) * 1e6;
    // The hit is kept outside the lambda and read by the return statement, so the timed call has a
    // result that is used.
    Selectable* sink = nullptr;
    const double hitUs = medianSeconds(2000, [&] { sink = ui.selectableAt({1100, 600}); }) * 1e6;

    // Label layout against the bare width loop.
    const Rect box{0, 0, 2000, 100};
    // Even at a full em per character, 52 characters at size 32 take 1664 pixels, less than the
    // box's 2000, so the label fits on one line and lines[0] carries its whole width.
    const std::vector<TextRun> runs{TextRun{kLine, {}, {}, false}};
    TextLayout::Style style;
    style.size = 32;
    float sinkWidth = 0.0f;
    const double layoutUs =
        medianSeconds(2000, [&] { sinkWidth += TextLayout::layout(runs, box, style).lines[0].width; }) * 1e6;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    // A missing font file leaves this empty; rawUs then stays 0 and the ratio is not printed. The
    // buffer must outlive font, which points into it rather than copying it.
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    double rawUs = 0.0;
    stbtt_fontinfo font{};
    if (!bytes.empty() && stbtt_InitFont(&font, bytes.data(), 0) != 0) {
        rawUs = medianSeconds(2000, [&] { sinkWidth += rawWidth(font, 32); }) * 1e6;
    }

    // 64 sound sources, each with its clip and a one-shot, on the silent mixer.
    Engine audioEngine;
    // All 64 sources share this one clip of 22050 * 30 = 661,500 samples.
    const auto clip =
        audio::AudioClip::create("tone", 22050, std::vector<float>(std::size_t{22050} * 30, 0.1f));
    std::vector<audio::AudioSource*> sources;
    for (int i = 0; i < 64; ++i) {
        auto* s = audioEngine.createObject("Source")->addComponent<audio::AudioSource>(clip);
        // Looping keeps the source from running out of clip while the 1000 frames are timed.
        s->loop = true;
        s->play();
        s->playOneShot(clip);
        sources.push_back(s);
    }
    audioEngine.runFrame();
    const double audioUs = medianSeconds(1000, [&] { audioEngine.runFrame(); }) * 1e6;

    std::printf("figure: ui_draw_list_40_buttons_us %.2f us\n", buildUs);
    std::printf("figure: ui_frame_40_buttons_us %.2f us\n", frameUs);
    std::printf("figure: ui_hit_test_us %.3f us\n", hitUs);
    std::printf("figure: text_layout_52_chars_us %.3f us\n", layoutUs);
    std::printf("figure: text_width_raw_stb_us %.3f us\n", rawUs);
    // Without a raw measurement the divisor would be 0, so the ratio is left out.
    if (rawUs > 0.0) std::printf("figure: text_layout_over_raw_width %.2f\n", layoutUs / rawUs);
    std::printf("figure: audio_frame_64_sources_us %.2f us\n", audioUs);
    // Reading both sinks keeps the timed results in use. Exit code 1 needs a null hit together
    // with a negative width sum, so widths that add up to zero or more end in 0.
    return (sink == nullptr && sinkWidth < 0.0f) ? 1 : 0;
}
