// Drives the installed program under a Wayland compositor from inside its own process, as a
// user's clicks on Qt's title bars and buttons would: Qt loads this as a generic plugin
// (QT_QPA_GENERIC_PLUGINS), so the program itself carries no hook for it. Each step waits
// until the windows show what it needs, checks them and acts; the title-bar requests are
// made the way Qt's own title bar makes them, and a key is pressed on the compositor's own
// keyboard, so it reaches the window the compositor gives the focus. It prints "driver: ..."
// lines, and on a failure names it and ends the process with status 3.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QString mainTitle = QStringLiteral("Frohes Erwarten!");
const QString dialogTitle = QStringLiteral("Einstellungen");
const QString questionTitle = QStringLiteral("Programm ...");

void say(const QString& text) {
    std::fprintf(stderr, "driver: %s\n", qPrintable(text));
}

[[noreturn]] void fail(const QString& text) {
    say(QStringLiteral("FAIL: ") + text);
    std::_Exit(3);
}

// The program's window with this title, once it is shown and the compositor has let it draw:
// a message box or another window (a warning on the dialog bears the dialog's title).
QWidget* shown(const QString& title, bool box = false) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title && widget->windowHandle() &&
            widget->windowHandle()->isExposed() &&
            (qobject_cast<QMessageBox*>(widget) != nullptr) == box) {
            return widget;
        }
    }
    return nullptr;
}

QWidget* window(const QString& title) {
    QWidget* widget = shown(title);
    if (!widget) {
        fail(title + QStringLiteral(" is not shown"));
    }
    return widget;
}

QAbstractButton* button(QWidget* window, const QString& text) {
    for (QAbstractButton* candidate : window->findChildren<QAbstractButton*>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    fail(window->windowTitle() + QStringLiteral(" has no button ") + text);
}

// Later, so that a modal box it opens runs its event loop outside this step.
void clickLater(QAbstractButton* target) {
    QTimer::singleShot(0, target, &QAbstractButton::click);
}

// What a window offers the compositor: a fixed size, and no maximise or minimise button.
void checkFixed(QWidget* widget) {
    const Qt::WindowFlags flags = widget->windowHandle()->flags();
    if (flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)) {
        fail(widget->windowTitle() + QStringLiteral(" asks for a maximise or minimise button"));
    }
    if (widget->minimumSize() != widget->maximumSize()) {
        fail(widget->windowTitle() + QStringLiteral(" can be resized"));
    }
    say(QStringLiteral("%1 has a fixed size of %2 x %3 and no maximise or minimise button")
            .arg(widget->windowTitle())
            .arg(widget->width())
            .arg(widget->height()));
}

void checkBelongsTo(QWidget* widget, QWidget* owner) {
    if (widget->windowHandle()->transientParent() != owner->windowHandle()) {
        fail(widget->windowTitle() + QStringLiteral(" is not transient for ") +
             owner->windowTitle());
    }
    say(widget->windowTitle() + QStringLiteral(" is transient for ") + owner->windowTitle());
}

// As the maximise and minimise buttons of Qt's own title bar ask for them.
void maximise(QWidget* widget) {
    say(QStringLiteral("maximising ") + widget->windowTitle());
    QWindow* handle = widget->windowHandle();
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
}

void minimise(QWidget* widget) {
    say(QStringLiteral("minimising ") + widget->windowTitle());
    widget->windowHandle()->setWindowState(Qt::WindowMinimized);
}

// Shown again in its normal state, at the size it had.
bool backAsItWas(const QString& title, QSize size, bool box = false) {
    QWidget* widget = shown(title, box);
    return widget && widget->windowHandle()->windowStates() == Qt::WindowNoState &&
           widget->size() == size;
}

QLineEdit* hourField(QWidget* dialog) {
    QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    // The calendar's year field is hidden; the hour field is the highest of the other three.
    fields.removeIf([](QLineEdit* field) { return !field->isVisible(); });
    if (fields.isEmpty()) {
        fail(QStringLiteral("the dialog has no time fields"));
    }
    return *std::min_element(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
}

// Presses a key on the keyboard of the X server that weston draws into, from where weston
// hands it to the window that has its keyboard focus.
void pressKey(const QString& key) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"),
                       environment.value(QStringLiteral("HARRWERK_TEST_KEYBOARD_DISPLAY")));
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    if (!xdotool.waitForFinished() || xdotool.exitCode() != 0) {
        fail(QStringLiteral("xdotool could not press ") + key);
    }
}

// What the compositor shows, as it draws it into the X server's screen.
QImage screenshot() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"),
                       environment.value(QStringLiteral("HARRWERK_TEST_KEYBOARD_DISPLAY")));
    QProcess import;
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished() || import.exitCode() != 0) {
        fail(QStringLiteral("import could not take a screenshot"));
    }
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

QMessageBox* question() {
    return qobject_cast<QMessageBox*>(shown(questionTitle, true));
}

QMessageBox* warning() {
    return qobject_cast<QMessageBox*>(shown(dialogTitle, true));
}

struct Step {
    QString waitsFor;
    std::function<bool()> ready;
    std::function<void()> act;
};

class Driver final : public QObject {
public:
    Driver() {
        buildSteps();
        m_poll.setInterval(50);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start();
        m_sinceStep.start();
    }

private:
    void poll() {
        if (m_next >= m_steps.size()) {
            m_poll.stop();
            return;
        }
        const Step& step = m_steps[m_next];
        if (!step.ready()) {
            if (m_sinceStep.elapsed() > 15000) {
                fail(QStringLiteral("waited in vain for ") + step.waitsFor);
            }
            return;
        }
        ++m_next;
        m_sinceStep.restart();
        step.act();
    }

    // A step that lets the compositor answer first.
    std::function<bool()> after(int milliseconds, std::function<bool()> ready) {
        return [this, milliseconds, ready = std::move(ready)] {
            return m_sinceStep.elapsed() >= milliseconds && ready();
        };
    }

    void buildSteps() {
        const auto mainBack = [this] { return backAsItWas(mainTitle, m_mainSize); };
        const auto dialogBack = [this] {
            return backAsItWas(dialogTitle, m_dialogSize) && !shown(mainTitle) &&
                   hourField(shown(dialogTitle))->text() == QStringLiteral("13");
        };
        const auto mainAlone = [] { return shown(mainTitle) && !shown(dialogTitle); };
        // The compositor gives the focus to the window it keeps on top; Qt follows it.
        const auto questionOnTop = [this, mainBack] {
            return mainBack() && backAsItWas(questionTitle, m_questionSize, true) &&
                   QGuiApplication::focusWindow() == question()->windowHandle();
        };
        const auto warningOnTop = [this] {
            return backAsItWas(dialogTitle, m_dialogSize) && !shown(mainTitle) &&
                   backAsItWas(dialogTitle, m_warningSize, true) &&
                   QGuiApplication::focusWindow() == warning()->windowHandle();
        };
        m_steps = {
            {"the main window", [] { return shown(mainTitle) != nullptr; },
             [this] {
                 QWidget* main = m_mainWidget = window(mainTitle);
                 checkFixed(main);
                 m_mainLook = main->grab().toImage();
             }},
            {"the clock to tick", after(1500, [] { return true; }),
             [this] {
                 QWidget* main = window(mainTitle);
                 if (main->grab().toImage() == m_mainLook) {
                     fail(QStringLiteral("the main window shows the same after 1.5 s"));
                 }
                 say(QStringLiteral("the main window follows the clock"));
                 // Its first tick fits the window to the countdown: the size it keeps from then
                 // on is the one it must come back to.
                 m_mainSize = main->size();
                 say(QStringLiteral("closing the main window as its close box does"));
                 QPointer<QWindow> handle = main->windowHandle();
                 QTimer::singleShot(0, handle, [handle] { handle->close(); });
             }},
            {"the question on closing the first time", [] { return question() != nullptr; },
             [] {
                 say(QStringLiteral("answering No with Esc, pressed on the compositor's keyboard"));
                 pressKey(QStringLiteral("Escape"));
             }},
            // Once the window has the focus again, which repaints it whole.
            {"the main window alone after No",
             after(1500, [] { return shown(mainTitle) && !question(); }),
             [this] { m_screenAfterQuestion = screenshot(); }},
            // The clock goes on on the screen, as the compositor shows it: once a question had
            // been shown, the countdown stood still there (under weston, mutter, KWin and sway),
            // while the program's own picture of the window went on changing.
            {"the clock to tick on the screen", after(2500, [] { return true; }),
             [this] {
                 if (screenshot() == m_screenAfterQuestion) {
                     fail(QStringLiteral("the screen shows the same 2.5 s after the question"));
                 }
                 say(QStringLiteral("the screen follows the clock after the question"));
                 maximise(window(mainTitle));
             }},
            {"the main window back in its normal state", after(700, mainBack),
             [] { minimise(window(mainTitle)); }},
            {"the main window shown again", after(700, mainBack),
             [] { clickLater(button(window(mainTitle), QStringLiteral("&Einstellen"))); }},
            {"the dialog instead of the main window",
             [] { return shown(dialogTitle) && !shown(mainTitle); },
             [this] {
                 QWidget* dialog = window(dialogTitle);
                 checkFixed(dialog);
                 checkBelongsTo(dialog, m_mainWidget);
                 m_dialogSize = dialog->size();
                 hourField(dialog)->setText(QString());
                 clickLater(button(dialog, QStringLiteral("&Ok")));
             }},
            {"a warning on the empty hour", [] { return warning() != nullptr; },
             [this] {
                 checkBelongsTo(warning(), window(dialogTitle));
                 m_warningSize = warning()->size();
                 maximise(window(dialogTitle));
             }},
            {"the dialog back after a maximise, its warning above it with the focus",
             after(700, warningOnTop),
             [] {
                 say(QStringLiteral("the warning came back with the dialog; closing it with "
                                    "Enter, pressed on the compositor's keyboard"));
                 pressKey(QStringLiteral("Return"));
             }},
            {"the warning closed by Enter",
             after(300, [] { return !warning() && shown(dialogTitle) && !shown(mainTitle); }),
             [] {
                 QWidget* dialog = window(dialogTitle);
                 // Typed before the requests, it must still be there after them.
                 hourField(dialog)->setText(QStringLiteral("13"));
                 maximise(dialog);
             }},
            {"the dialog back in its normal state, still holding what was typed",
             after(700, dialogBack), [] { minimise(window(dialogTitle)); }},
            {"the dialog shown again, still holding what was typed", after(700, dialogBack),
             [] { clickLater(button(window(dialogTitle), QStringLiteral("&Ok"))); }},
            {"the main window back after OK", mainAlone,
             [] {
                 say(QStringLiteral("OK brought the main window back"));
                 clickLater(button(window(mainTitle), QStringLiteral("&Einstellen")));
             }},
            {"the dialog once more", [] { return shown(dialogTitle) && !shown(mainTitle); },
             [this] {
                 checkBelongsTo(window(dialogTitle), m_mainWidget);
                 clickLater(button(window(dialogTitle), QStringLiteral("&Abbrechen")));
             }},
            {"the main window back after Cancel", mainAlone,
             [] {
                 say(QStringLiteral("Cancel brought the main window back; closing it as its "
                                    "close box does"));
                 QPointer<QWindow> handle = window(mainTitle)->windowHandle();
                 QTimer::singleShot(0, handle, [handle] { handle->close(); });
             }},
            {"the question on closing", [] { return question() != nullptr; },
             [this] {
                 QMessageBox* box = question();
                 checkFixed(box);
                 checkBelongsTo(box, m_mainWidget);
                 m_questionSize = box->size();
                 maximise(box);
             }},
            {"the question back in its normal state",
             after(700, [this] { return backAsItWas(questionTitle, m_questionSize, true); }),
             [] { minimise(question()); }},
            {"the question shown again",
             after(700, [this] { return backAsItWas(questionTitle, m_questionSize, true); }),
             [] { maximise(window(mainTitle)); }},
            {"the main window back after a maximise, its question above it with the focus",
             after(700, questionOnTop), [] { minimise(window(mainTitle)); }},
            {"the main window back after a minimise, its question above it with the focus",
             after(700, questionOnTop),
             [] {
                 say(QStringLiteral("the question came back with its window; answering No "
                                    "with Esc, pressed on the compositor's keyboard"));
                 pressKey(QStringLiteral("Escape"));
             }},
            {"the main window still there after No",
             after(500, [] { return shown(mainTitle) && !question(); }),
             [] {
                 say(QStringLiteral("No kept the program; pressing Fertig"));
                 clickLater(button(window(mainTitle), QStringLiteral("&Fertig")));
             }},
            {"the question on Fertig", [] { return question() != nullptr; },
             [this] {
                 checkBelongsTo(question(), m_mainWidget);
                 say(QStringLiteral("all steps passed; answering Yes"));
                 question()->button(QMessageBox::Yes)->click();
             }},
        };
    }

    std::vector<Step> m_steps;
    std::size_t m_next{0};
    QTimer m_poll;
    QElapsedTimer m_sinceStep;
    QSize m_mainSize;
    QSize m_dialogSize;
    QSize m_questionSize;
    QSize m_warningSize;
    QImage m_mainLook;
    QImage m_screenAfterQuestion;
    QWidget* m_mainWidget{nullptr};
};

} // namespace

class DriverPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")

public:
    QObject* create(const QString&, const QString&) override { return new Driver; }
};

#include "driver.moc"
