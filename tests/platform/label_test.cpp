// What a label promises on every binding: it fits its caption while auto-size is on, the
// screen follows the visibility set last once the handler or the timer's tick has returned,
// and the colours its design leaves open are the user's colour scheme.
#include "binding.h"
#include "designs.h"

#include "platform/common/tick.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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

TEST_F(LabelTest, WithinATimersTickTheScreenFollowsWhenTheTickEnds) {
    window->show();
    binding::settle();
    {
        // Hidden, changed and shown again in one tick: nothing to show meanwhile.
        const platform::common::Tick tick;
        label.setVisible(false);
        label.setCaption("eins");
        label.setVisible(true);
    }
    EXPECT_TRUE(binding::shownOnScreen(label));
    {
        const platform::common::Tick tick;
        label.setVisible(false);
        EXPECT_TRUE(binding::shownOnScreen(label)) << "not before the tick ends";
        { const platform::common::Tick nested; }
        EXPECT_TRUE(binding::shownOnScreen(label)) << "nor when a tick within it ends";
    }
    EXPECT_FALSE(binding::shownOnScreen(label)) << "as the tick ends, with no event loop";
    {
        const platform::common::Tick tick;
        label.setVisible(true);
    }
    EXPECT_TRUE(binding::shownOnScreen(label));
    EXPECT_EQ(label.caption(), "eins");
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
