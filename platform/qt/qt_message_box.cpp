#include "platform/qt/qt_message_box.h"

#include "platform/qt/normal_state.h"
#include "platform/qt/qt_units.h"
#include "platform/qt/qt_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace platform::qt {

namespace {

// Qt sizes a message box by its contents alone, and a window manager shortens a title that
// does not fit the title bar ("Prog...mm ..."). An empty item as wide as the title bar needs,
// below the contents, keeps the box at least that wide.
void makeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) {
        return;
    }
    const QFontMetrics metrics(titleBarFont());
    // Besides the title, the bar holds the window icon, up to three buttons and padding:
    // under openbox, for one, about eight lines' height in all.
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The word with a line break wherever a line no wider than width must end where no line may
// end otherwise: inside a run of letters too long for a line. Between two such breaks each
// piece fits a line, and the label breaks it further where a line may end (after a slash).
QString brokenWord(const QString& word, const QFont& font, int width) {
    QTextLayout layout(word, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QTextBoundaryFinder lineEnds(QTextBoundaryFinder::Line, word);
    QString broken;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        broken += word.mid(line.textStart(), line.textLength());
        const int end = line.textStart() + line.textLength();
        lineEnds.setPosition(end);
        if (end < word.size() && !lineEnds.isAtBoundary()) {
            broken += QLatin1Char('\n');
        }
    }
    layout.endLayout();
    return broken;
}

// A date or time literal of the settings file ("#JJJJ-MM-TT#", "#hh:mm:ss#") is one word to
// the reader, but Qt may end a line after one of its hyphens ("#JJJJ-MM-" and "TT#" on two
// lines). Where a line may end inside such a literal (a run between two "#" without a space),
// a word joiner, which shows nothing, keeps it whole.
QString keepingLiteralsWhole(const QString& text) {
    constexpr QChar wordJoiner(0x2060);
    QString kept;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('#'), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('#'), open + 1);
        if (close < 0) {
            kept += text.mid(at);
            break;
        }
        const QString literal = text.mid(open, close + 1 - open);
        kept += text.mid(at, open - at);
        if (std::any_of(literal.begin(), literal.end(), [](QChar c) { return c.isSpace(); })) {
            // Not a literal; its closing "#" may open one.
            kept += text.mid(open, close - open);
            at = close;
            continue;
        }
        QTextBoundaryFinder lineEnds(QTextBoundaryFinder::Line, literal);
        for (qsizetype index = 0; index < literal.size(); ++index) {
            lineEnds.setPosition(index);
            if (index > 0 && lineEnds.isAtBoundary()) {
                kept += wordJoiner;
            }
            kept += literal[index];
        }
        at = close + 1;
    }
    return kept;
}

// Qt breaks a message's lines only where a line may end (between words, after a slash), and
// clips a run of letters wider than the box can grow, such as a long folder name, without a
// mark. Such a run is broken where it must, into pieces as wide as Qt lets a message's text
// grow before it wraps it (half the screen, at most 500 pixels, with the icon beside the
// text), so that the whole path shows, and a literal of the settings file is kept whole.
// Screen readers read the text as it was.
void breakLongWords(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box.layout()) {
        return;
    }
    const QString text = box.text();
    // Until the box is shown, its label keeps the text on unbroken lines.
    const int beside = box.layout()->minimumSize().width() - label->minimumSizeHint().width();
    const int softLimit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    const QFontMetrics metrics(label->font());
    const int width = std::max(softLimit - std::max(beside, 0), 20 * metrics.averageCharWidth());
    const QString shown = keepingLiteralsWhole(text);
    QStringList lines = shown.split(QLatin1Char('\n'));
    bool changed = shown != text;
    for (QString& line : lines) {
        QStringList words = line.split(QLatin1Char(' '));
        for (QString& word : words) {
            if (metrics.horizontalAdvance(word) > width) {
                word = brokenWord(word, label->font(), width);
                changed = true;
            }
        }
        line = words.join(QLatin1Char(' '));
    }
    if (changed) {
        box.setText(lines.join(QLatin1Char('\n')));
        label->setAccessibleName(text);
    }
}

} // namespace

QFont titleBarFont() {
    // Window managers draw titles in a bold variant of the desktop's font; Qt's own title bars
    // use this font too.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

Answer QtMessageBox::ask(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, toQString(title), toQString(text),
                    QMessageBox::Yes | QMessageBox::No, windowToBelongTo());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    breakLongWords(box);
    makeRoomForTitle(box);
    keepNormalState(box, false);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtMessageBox::warn(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Warning, toQString(title), captionText(text), QMessageBox::Ok,
                    windowToBelongTo());
    breakLongWords(box);
    makeRoomForTitle(box);
    keepNormalState(box, false);
    box.exec();
}

} // namespace platform::qt
