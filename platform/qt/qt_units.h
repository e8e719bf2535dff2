#pragma once

#include "platform/toolkit.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QString>

// Conversions shared by the Qt binding's controls.
namespace platform::qt {

inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// A message box's text, which carries CR LF as captions do, for the QLabel that shows it: Qt
// breaks lines at LF, and leaves a space at the end of a line out of the label's width, so
// those become no-break spaces to keep the margin they give.
inline QString captionText(const std::string& caption) {
    QString text = QString::fromStdString(caption);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool lineEnd = at + 1 == text.size() || text[at + 1] == QLatin1Char('\n');
        if (text[at] == QLatin1Char(' ') && lineEnd) {
            text[at] = QChar::Nbsp;
        }
    }
    return text;
}

// Whether Qt runs on Wayland, where the compositor places windows and Qt has no beep.
inline bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

inline QColor toQColor(Colour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

inline QFont toQFont(const Font& font) {
    QFont result(toQString(font.family));
    result.setPointSizeF(font.points);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

inline Qt::Alignment toQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return Qt::AlignLeft;
    case Alignment::Centre:
        return Qt::AlignHCenter;
    case Alignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace platform::qt
