// The main window with Qt's own message box, which runs an event loop of its own.
#include "window_fixture.h"

#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

// Shows the real modal box and closes it after a while, the way a user reads and confirms it;
// the box runs its own event loop meanwhile, as it does in the program.
class SlowReader final : public platform::MessageBox {
public:
    explicit SlowReader(std::function<void()> whileShown) : m_whileShown(std::move(whileShown)) {}
    platform::Answer ask(const std::string& text, const std::string& title) override {
        closeLater();
        return m_box.ask(text, title);
    }
    void warn(const std::string& text, const std::string& title) override {
        closeLater();
        m_box.warn(text, title);
    }

private:
    void closeLater() {
        QTimer::singleShot(450, [this] {
            m_whileShown();
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
            }
        });
    }
    platform::qt::QtMessageBox m_box;
    std::function<void()> m_whileShown;
};

TEST_F(UiTest, LoadFinishesBeforeTheFirstTickWhileAModalBoxIsUp) {
    folder.write("Harrwerk.INI", "garbage\r\n");
    clock.set(2004, 3, 1, 8, 30, 15);
    int readsWhileShown = -1;
    SlowReader reader([&] { readsWhileShown = clock.reads; });
    const platform::Services slow{toolkit, clock, reader, beeper, services.location};
    form = std::make_unique<ui::frmHarrwerk>(slow);
    form->Load();
    EXPECT_EQ(readsWhileShown, 0) << "no tick ran while the box was up";
    const int countdownWidth = form->lblNochZeit().width();
    form->Show();
    // Let the timer tick for real.
    QTest::qWait(350);
    EXPECT_EQ(form->window().outerWidth(), countdownWidth + 4 * 45) << "laid out with margins";
    EXPECT_EQ(form->cmdEnde().left(), form->window().outerWidth() - 135 - 1095);
}
