// How wide a window's client area is for the outer width the one-time layout sets, whatever
// frame the window system draws around it: a rule of every binding, tried on a window of its
// own whose frame the test chooses.
#include "platform/common/window_base.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::common::Twips;

// A label that is only a place in its window.
class PlacedLabel final : public platform::Label {
public:
    explicit PlacedLabel(const platform::Bounds& bounds) : m_bounds(bounds) {}
    int left() const override { return m_bounds.left; }
    void setLeft(int twips) override { m_bounds.left = twips; }
    int top() const override { return m_bounds.top; }
    void setTop(int twips) override { m_bounds.top = twips; }
    int width() const override { return m_bounds.width; }
    int height() const override { return m_bounds.height; }
    std::string caption() const override { return {}; }
    void setCaption(const std::string& /*caption*/) override {}
    bool isVisible() const override { return true; }
    void setVisible(bool /*visible*/) override {}
    void setAutoSize(bool /*autoSize*/) override {}
    void setLabelFor(platform::Control& /*control*/) override {}

private:
    platform::Bounds m_bounds;
};

// A window with a frame of a given width, of labels only, whose tasks for the event loop wait
// until the test returns to the loop.
class FramedWindow final : public platform::common::WindowBase {
public:
    FramedWindow(Twips twips, int clientPixels, int framePixels)
        : WindowBase(twips), m_client(clientPixels), m_frame(framePixels) {}

    platform::Label& addLabel(const platform::LabelDesign& design) override {
        m_labels.push_back(std::make_unique<PlacedLabel>(design.bounds));
        keepControl(*m_labels.back());
        return *m_labels.back();
    }
    // Not used here.
    platform::Button& addButton(const platform::ButtonDesign& /*design*/) override {
        std::terminate();
    }
    platform::TextBox& addTextBox(const platform::TextBoxDesign& /*design*/) override {
        std::terminate();
    }
    platform::Calendar& addCalendar(const platform::CalendarDesign& /*design*/) override {
        std::terminate();
    }
    void show() override {}
    void hide() override {}
    bool isVisible() const override { return true; }
    std::string caption() const override { return {}; }

    platform::Label& add(const platform::Bounds& bounds) {
        platform::LabelDesign design;
        design.bounds = bounds;
        return addLabel(design);
    }
    void returnToLoop() {
        std::vector<std::function<void()>> tasks = std::move(m_waiting);
        m_waiting.clear();
        for (const auto& task : tasks) {
            task();
        }
    }
    int clientPixels() const { return m_client; }

private:
    int clientPixelWidth() const override { return m_client; }
    int framePixelWidth() const override { return m_frame; }
    void setClientPixelWidth(int pixels) override { m_client = pixels; }
    void afterHandler(std::function<void()> task) override { m_waiting.push_back(std::move(task)); }

    int m_client;
    int m_frame;
    std::vector<std::unique_ptr<PlacedLabel>> m_labels;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace

// The main window's layout with a margin of 3 pixels: the countdown label at the left margin,
// the window 4 margins wider than it, "Fertig" ending 3 margins short of that width, as the
// countdown does, and a date line wider than the window, centred at a negative left.
TEST(WindowWidth, TheClientAreaShowsEveryControlWholeWhateverTheFrame) {
    struct Case {
        const char* name;
        double twipsPerPixel;
        int framePixels;
        int expectedClient;
    };
    const Case cases[] = {
        // 334 pixels of countdown in a window of 346; both end at 337.
        {"no frame (i3 tells of none)", 15, 0, 346},
        {"openbox, a pixel a side", 15, 2, 344},
        {"a frame of 3 margins, all the layout leaves room for", 15, 9, 337},
        {"xfwm4's default theme, 5 pixels a side: the client area grows", 15, 10, 337},
        {"a frame of 20 pixels a side", 15, 40, 337},
        // At 144 DPI: 501 pixels of countdown in a window of 513; "Fertig" ends at 505 (its
        // left edge and its width each rounded up by half a pixel), the countdown at 504.
        {"xfwm4 at 144 DPI, 7 pixels a side", 10, 14, 505},
        {"openbox at 144 DPI", 10, 2, 511},
    };
    for (const Case& c : cases) {
        const int margin = static_cast<int>(c.twipsPerPixel * 3);
        const int countdownWidth = 5010;
        const int windowWidth = countdownWidth + 4 * margin;
        FramedWindow window(Twips(c.twipsPerPixel), 331, c.framePixels);
        // As designed, before the layout.
        platform::Label& countdown = window.add({2393, 1080, countdownWidth, 1800});
        platform::Label& ende = window.add({4260, 4260, 1095, 435});
        platform::Label& date = window.add({2393, 60, windowWidth + 300, 300});
        // The layout sets the width first and places the controls after it, in one handler.
        window.setOuterWidth(windowWidth);
        countdown.setLeft(margin);
        ende.setLeft(windowWidth - 3 * margin - 1095);
        date.setLeft(windowWidth / 2 - (windowWidth + 300) / 2);
        const int outerPixels = Twips(c.twipsPerPixel).toPixels(windowWidth);
        EXPECT_EQ(window.clientPixels(), outerPixels - c.framePixels) << c.name << ", at first";
        window.returnToLoop();
        EXPECT_EQ(window.clientPixels(), c.expectedClient) << c.name;
        EXPECT_EQ(window.outerWidth(),
                  Twips(c.twipsPerPixel).fromPixels(c.expectedClient + c.framePixels))
            << c.name;
    }
}
