// What a label promises on every binding: it fits its caption while auto-size is on, and the
// screen follows the visibility set last once the handler has returned.
#include "binding.h"
#include "designs.h"

#include <gtest/gtest.h>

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

    // Changed while hidden and shown again in one handler, it shows the new caption.
    label.setCaption("eins\r\nzwei");
    label.setVisible(true);
    binding::settle();
    EXPECT_TRUE(binding::shownOnScreen(label));
    EXPECT_EQ(label.caption(), "eins\r\nzwei");
}
