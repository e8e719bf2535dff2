// The rules every window keeps, whichever toolkit shows it: closing through the question, the
// end of the session, which window a message box belongs to, and a client area that shows every
// control whole whatever frame the window system draws around it. They are plain C++, so a
// window that only remembers what it was told stands for the toolkit's here, on every build.
#include "platform/common/window_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using platform::CloseAnswer;
using platform::common::Twips;
using platform::common::WindowBase;

namespace {

// A window of no toolkit: shown or hidden as it is told, made active when the test says so, in a
// frame of a width the test chooses. It holds no controls.
class FakeWindow final : public WindowBase {
public:
    explicit FakeWindow(std::string caption = "Fenster", Twips twips = Twips(15),
                        int clientPixels = 331, int framePixels = 2)
        : WindowBase(twips), m_caption(std::move(caption)), m_client(clientPixels),
          m_frame(framePixels) {}

    platform::Label& addLabel(const platform::LabelDesign& /*design*/) override {
        return none<platform::Label>();
    }
    platform::Button& addButton(const platform::ButtonDesign& /*design*/) override {
        return none<platform::Button>();
    }
    platform::TextBox& addTextBox(const platform::TextBoxDesign& /*design*/) override {
        return none<platform::TextBox>();
    }
    platform::Calendar& addCalendar(const platform::CalendarDesign& /*design*/) override {
        return none<platform::Calendar>();
    }
    void show() override { m_visible = true; }
    void hide() override { m_visible = false; }
    bool isVisible() const override { return m_visible; }
    std::string caption() const override { return m_caption; }

    // As the window system tells a binding that the user made this the active window.
    void activate() { activated(); }

    // Asks the question, answered by answer, counting how often it was asked.
    void askWith(std::function<CloseAnswer()> answer) {
        setOnQueryUnload([this, answer = std::move(answer)] {
            ++asked;
            return answer();
        });
    }

    int clientPixels() const { return m_client; }

    int asked{0};

protected:
    int clientPixelWidth() const override { return m_client; }
    int framePixelWidth() const override { return m_frame; }
    void setClientPixelWidth(int pixels) override { m_client = pixels; }

private:
    template <typename Control> static Control& none() {
        throw std::logic_error("a window of no toolkit holds no controls");
    }

    std::string m_caption;
    bool m_visible{false};
    int m_client;
    int m_frame;
};

// Counts the calls of a window's unload handler.
struct Unloads {
    explicit Unloads(WindowBase& window) {
        window.setOnUnload([this] { ++count; });
    }
    int count{0};
};

} // namespace

TEST(WindowRules, EveryCloseAsksTheQuestionAndOnlyCloseClosesTheWindow) {
    struct Case {
        const char* name;
        bool asks;
        CloseAnswer answer;
        bool closes;
    };
    const Case cases[] = {
        {"Close closes", true, CloseAnswer::Close, true},
        {"Cancel keeps the window", true, CloseAnswer::Cancel, false},
        {"a window without a question closes", false, CloseAnswer::Cancel, true},
    };
    for (const Case& c : cases) {
        FakeWindow window;
        if (c.asks) {
            window.askWith([&c] { return c.answer; });
        }
        const Unloads unloads(window);
        window.show();
        EXPECT_EQ(window.unload(), c.closes) << c.name;
        EXPECT_EQ(window.asked, c.asks ? 1 : 0) << c.name;
        EXPECT_EQ(window.isVisible(), !c.closes) << c.name;
        EXPECT_EQ(unloads.count, c.closes ? 1 : 0) << c.name;
    }
}

TEST(WindowRules, WhileTheQuestionIsOpenAnotherCloseIsRefusedNotAskedAgain) {
    struct Case {
        const char* name;
        std::function<bool(FakeWindow&)> attempt;
    };
    const Case cases[] = {
        {"a second close", [](FakeWindow& window) { return window.unload(); }},
        {"the end of the session", [](FakeWindow& window) { return window.endSession(); }},
        {"the end of the session, asked once for the program",
         [](FakeWindow& /*window*/) { return WindowBase::endSessionOfEveryWindow(); }},
    };
    for (const Case& c : cases) {
        FakeWindow window;
        bool attemptClosed = true;
        window.askWith([&] {
            attemptClosed = c.attempt(window);
            return CloseAnswer::Close;
        });
        const Unloads unloads(window);
        window.show();
        EXPECT_TRUE(window.unload()) << c.name << ": the first close, answered with Close";
        EXPECT_FALSE(attemptClosed) << c.name;
        EXPECT_EQ(window.asked, 1) << c.name;
        EXPECT_EQ(unloads.count, 1) << c.name << ": the window closed once";
    }
}

TEST(WindowRules, TheSessionsEndAsksAndNeinKeepsTheSession) {
    FakeWindow main("Frohes Erwarten!");
    CloseAnswer answer = CloseAnswer::Cancel;
    main.askWith([&answer] { return answer; });
    const Unloads mainUnloads(main);
    // A window without a question, as the dialog, goes with the program: it is not closed
    // for the session's sake.
    FakeWindow dialog("Einstellungen");
    const Unloads dialogUnloads(dialog);
    main.show();
    dialog.show();

    EXPECT_TRUE(dialog.endSession());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialogUnloads.count, 0);

    EXPECT_FALSE(main.endSession()) << "Nein refuses the end";
    EXPECT_EQ(main.asked, 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(mainUnloads.count, 0);

    answer = CloseAnswer::Close;
    EXPECT_TRUE(main.endSession()) << "Ja lets the session end";
    EXPECT_EQ(main.asked, 2);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(mainUnloads.count, 1);
}

TEST(WindowRules, AskedOnceForTheProgramEachWindowAsksInTurnAndTheFirstRefusalKeepsTheSession) {
    FakeWindow dialog("Einstellungen");
    FakeWindow main("Frohes Erwarten!");
    FakeWindow third("Drittes");
    CloseAnswer mainAnswer = CloseAnswer::Cancel;
    main.askWith([&mainAnswer] { return mainAnswer; });
    third.askWith([] { return CloseAnswer::Close; });
    for (FakeWindow* window : {&dialog, &main, &third}) {
        window->show();
    }

    EXPECT_FALSE(WindowBase::endSessionOfEveryWindow());
    EXPECT_EQ(main.asked, 1);
    EXPECT_EQ(third.asked, 0) << "no window after the one that refused is asked";
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(third.isVisible());

    mainAnswer = CloseAnswer::Close;
    EXPECT_TRUE(WindowBase::endSessionOfEveryWindow());
    EXPECT_EQ(main.asked, 2);
    EXPECT_EQ(third.asked, 1);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(third.isVisible());
    EXPECT_TRUE(dialog.isVisible()) << "the dialog goes with the program";
}

TEST(WindowRules, AWindowThatClosesMayTakeOthersWithItAndTheseAreNotAsked) {
    // The main window's unload handler ends the program, and with it the other windows.
    auto main = std::make_unique<FakeWindow>("Frohes Erwarten!");
    auto other = std::make_unique<FakeWindow>("Einstellungen");
    main->askWith([] { return CloseAnswer::Close; });
    other->askWith([] { return CloseAnswer::Cancel; });
    main->setOnUnload([&other] { other.reset(); });
    main->show();
    other->show();
    EXPECT_TRUE(WindowBase::endSessionOfEveryWindow());
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(main->asked, 1);
}

TEST(WindowRules, WhereNoProgramMayAskTheWindowsWithAQuestionCloseWithoutIt) {
    FakeWindow main("Frohes Erwarten!");
    FakeWindow dialog("Einstellungen");
    main.askWith([] { return CloseAnswer::Cancel; });
    const Unloads mainUnloads(main);
    const Unloads dialogUnloads(dialog);
    main.show();
    dialog.show();

    EXPECT_TRUE(WindowBase::endSessionUnasked());
    EXPECT_EQ(main.asked, 0) << "closed as after Ja, without the question";
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(mainUnloads.count, 1);
    EXPECT_TRUE(dialog.isVisible()) << "a window without a question goes with the program";
    EXPECT_EQ(dialogUnloads.count, 0);

    main.setOnQueryUnload(nullptr);
    EXPECT_FALSE(WindowBase::endSessionUnasked()) << "no window would have asked";
}

TEST(WindowRules, AWindowBelongsToTheLastActiveShownWindowOrElseTheFirstMadeOfThoseShown) {
    FakeWindow main("Frohes Erwarten!");
    FakeWindow dialog("Einstellungen");
    auto third = std::make_unique<FakeWindow>("Drittes");
    EXPECT_EQ(WindowBase::owner(), nullptr) << "no window shown";

    dialog.show();
    EXPECT_EQ(WindowBase::owner(), &dialog) << "the one shown";
    third->show();
    main.show();
    EXPECT_EQ(WindowBase::owner(), &main) << "the first made of those shown, though shown last";

    third->activate();
    dialog.activate();
    EXPECT_EQ(WindowBase::owner(), &dialog) << "the window active last";
    dialog.hide();
    EXPECT_EQ(WindowBase::owner(), &main) << "the active window hidden: the first made shown";
    third->activate();
    EXPECT_EQ(WindowBase::owner(), third.get());
    third.reset();
    EXPECT_EQ(WindowBase::owner(), &main) << "the active window gone";
    main.hide();
    EXPECT_EQ(WindowBase::owner(), nullptr) << "nothing shown";
}

// The main window's layout with a margin of 3 pixels: the countdown label at the left margin,
// the window 4 margins wider than it, "Fertig" ending 3 margins short of that width, as the
// countdown does. The design leaves 3 margins for the frame and the right margin together.
TEST(WindowWidth, TheClientAreaShowsEveryControlWholeWhateverTheFrame) {
    struct Case {
        const char* name;
        double twipsPerPixel;
        int framePixels;
        int expectedClient;
    };
    const Case cases[] = {
        // 334 pixels of countdown at 3 in a window of 346: the countdown ends at 337.
        {"no frame (i3 tells of none)", 15, 0, 346},
        {"openbox, a pixel a side", 15, 2, 344},
        {"the frame of the design, 3 pixels a side: a margin at either side", 15, 6, 340},
        {"xfwm4's default theme, 5 pixels a side: the client area keeps its width", 15, 10, 340},
        {"a frame of 20 pixels a side", 15, 40, 340},
        // At 144 DPI: 501 pixels of countdown at 3 in a window of 513.
        {"xfwm4 at 144 DPI, 7 pixels a side", 10, 14, 507},
        {"openbox at 144 DPI", 10, 2, 511},
    };
    for (const Case& c : cases) {
        const int margin = static_cast<int>(c.twipsPerPixel * 3);
        const int countdownWidth = 5010;
        const int windowWidth = countdownWidth + 4 * margin;
        FakeWindow window("Frohes Erwarten!", Twips(c.twipsPerPixel), 331, c.framePixels);
        window.setOuterWidth(windowWidth);
        EXPECT_EQ(window.clientPixels(), c.expectedClient) << c.name;
        const Twips twips(c.twipsPerPixel);
        EXPECT_GE(window.clientPixels(), twips.toPixels(margin + countdownWidth) + 3)
            << c.name << ": a margin of 3 pixels right of the countdown";
        EXPECT_EQ(window.outerWidth(), twips.fromPixels(c.expectedClient + c.framePixels))
            << c.name;
    }
}
