// What a label promises on every binding: it fits its caption while auto-size is on, the
// screen follows the visibility set last, a label hidden while its caption changes shows the
// new caption whole, and the colours its design leaves open are the user's colour scheme.
#include "binding.h"
#include "designs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The pixels, each as one number, to compare and print.
std::vector<std::uint32_t> packed(const std::vector<platform::Colour>& pixels) {
    std::vector<std::uint32_t> result;
    result.reserve(pixels.size());
    for (const platform::Colour pixel : pixels) {
        result.push_back(static_cast<std::uint32_t>(pixel.red) << 16U |
                         static_cast<std::uint32_t>(pixel.green) << 8U | pixel.blue);
    }
    return result;
}

class LabelTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    std::unique_ptr<platform::Window> window = toolkit->createWindow(designs::testWindow);
    platform::Label& label = window->addLabel(designs::displayLabel(300, 300));
};

} // namespace

TEST_F(LabelTest, AutoSizeFitsEveryLineAndStopsWhenTurnedOff) {
    const int left = label.left();
    const int top = label.top();
    label.setCaption("short\r\na much longer middle line \r\nend");
    const binding::PixelSize fitted = binding::pixelSize(label);
    // The trailing space counts: it keeps a margin to the frame.
    EXPECT_GE(fitted.width, binding::textWidth(label, "a much longer middle line ") + 2);
    EXPECT_GE(fitted.height, 3 * binding::lineHeight(label) + 2);
    EXPECT_EQ(label.left(), left) << "auto-size keeps the left edge";
    EXPECT_EQ(label.top(), top) << "and the top edge";

    label.setCaption("short\r\nshorter\r\nend");
    EXPECT_LT(binding::pixelSize(label).width, fitted.width) << "auto-size also shrinks";

    label.setAutoSize(false);
    const binding::PixelSize frozen = binding::pixelSize(label);
    label.setCaption("one\r\ntwo\r\nthree\r\nfour\r\nfive, a long line at the end");
    EXPECT_EQ(binding::pixelSize(label).width, frozen.width);
    EXPECT_EQ(binding::pixelSize(label).height, frozen.height);
    EXPECT_EQ(label.caption(), "one\r\ntwo\r\nthree\r\nfour\r\nfive, a long line at the end");
}

TEST_F(LabelTest, VisibilityFollowsTheLastSettingOnceTheHandlerReturns) {
    window->show();
    label.setVisible(false);
    EXPECT_FALSE(label.isVisible());
    label.setVisible(true);
    EXPECT_TRUE(label.isVisible());
    binding::settle();
    EXPECT_TRUE(binding::shownOnScreen(label));

    label.setVisible(false);
    binding::settle();
    EXPECT_FALSE(binding::shownOnScreen(label));
    EXPECT_FALSE(label.isVisible());

    // Changed while hidden and shown again in one handler, it keeps the new caption (what is
    // painted, each binding's own tests check).
    label.setCaption("eins\r\nzwei");
    label.setVisible(true);
    binding::settle();
    EXPECT_TRUE(binding::shownOnScreen(label));
    EXPECT_EQ(label.caption(), "eins\r\nzwei");
}

// As the countdown changes each second: hidden, given its new caption and shown again in one
// handler. On the screen it then shows what a label made with that caption shows, nothing of
// the caption before: a line more or less, a longer or a shorter one, and with auto-size off.
TEST_F(LabelTest, HiddenChangedAndShownAgainItShowsWhatAFreshLabelShows) {
    window->show();
    label.setCaption("Es sind noch 1.000 Tage,\r\n00 Stunden 00 Minuten und 01 Sekunden");
    binding::settle();
    (void)binding::drawnPixels(label);
    struct Case {
        const char* caption;
        bool autoSize;
    };
    const Case cases[] = {
        {"Es sind noch 999 Tage,\r\n23 Stunden 59 Minuten und 59 Sekunden", true},
        {"Es sind noch 999 Tage,\r\n23 Stunden 59 Minuten und 58 Sekunden\r\nbis zum", true},
        {"Es sind noch 99 Tage,\r\n01 Stunden", true},
        {"Es sind noch 9 Tage,\r\n00 Stunden 00 Minuten und 00 Sekunden", false},
        {"Es sind noch 8 Tage,", false},
    };
    for (const Case& tested : cases) {
        label.setAutoSize(tested.autoSize);
        label.setVisible(false);
        label.setCaption(tested.caption);
        label.setVisible(true);
        binding::settle();
        const std::vector<std::uint32_t> running = packed(binding::drawnPixels(label));

        // A label made with the caption, at the size the running one has if that keeps its
        // size; this window has 15 twips to a pixel.
        platform::LabelDesign design = designs::displayLabel(300, 3000);
        design.caption = tested.caption;
        if (!tested.autoSize) {
            const binding::PixelSize kept = binding::pixelSize(label);
            design.autoSize = false;
            design.bounds.width = kept.width * 15;
            design.bounds.height = kept.height * 15;
        }
        platform::Label& fresh = window->addLabel(design);
        binding::settle();
        EXPECT_EQ(binding::pixelSize(fresh).width, binding::pixelSize(label).width);
        EXPECT_EQ(binding::pixelSize(fresh).height, binding::pixelSize(label).height);
        EXPECT_EQ(running, packed(binding::drawnPixels(fresh))) << tested.caption;
        // Out of the way of the next one.
        fresh.setVisible(false);
    }
}

namespace {

bool shows(const std::vector<platform::Colour>& pixels, platform::Colour colour) {
    return std::any_of(pixels.begin(), pixels.end(), [colour](platform::Colour pixel) {
        return pixel.red == colour.red && pixel.green == colour.green && pixel.blue == colour.blue;
    });
}

class ColourSchemeTest : public LabelTest {
protected:
    void TearDown() override { binding::restoreColourScheme(); }
};

} // namespace

TEST_F(ColourSchemeTest, ALabelWithoutColoursOfItsOwnFollowsTheSchemeAndADesignedOneKeepsItsOwn) {
    // Like the settings dialog's labels, which the design gives no colours.
    platform::Label& plain = window->addLabel({"Hier die Stunde einstellen",
                                               {300, 2000, 3000, 270},
                                               std::nullopt,
                                               std::nullopt,
                                               false,
                                               platform::Alignment::Right,
                                               true,
                                               {"Arial", 12, true, true}});
    label.setCaption("Es sind noch 9 Tage");
    window->show();
    binding::settle();
    const platform::Colour grey{224, 224, 224};
    const platform::Colour black{0, 0, 0};
    struct Scheme {
        const char* name;
        platform::Colour face;
        platform::Colour text;
    };
    // Each one set while the window is open, as a user switches schemes.
    const Scheme schemes[] = {
        {"high contrast black", {0, 0, 0}, {255, 255, 255}},
        {"blue and yellow", {0, 0, 128}, {255, 255, 0}},
    };
    for (const Scheme& scheme : schemes) {
        binding::setColourScheme(scheme.face, scheme.text);
        const std::vector<platform::Colour> open = binding::drawnPixels(plain);
        EXPECT_TRUE(shows(open, scheme.face)) << scheme.name << ": the scheme's face behind it";
        EXPECT_TRUE(shows(open, scheme.text)) << scheme.name << ": the text in the scheme's colour";
        const std::vector<platform::Colour> designed = binding::drawnPixels(label);
        EXPECT_TRUE(shows(designed, grey)) << scheme.name << ": the designed background stays";
        EXPECT_TRUE(shows(designed, black)) << scheme.name << ": and so does the designed text";
        EXPECT_FALSE(shows(designed, scheme.text)) << scheme.name;
    }
}
