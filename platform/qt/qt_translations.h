#pragma once

#include <QTranslator>

class QLocale;

namespace platform::qt {

// Qt's own texts (the Yes and No of a message box, a text field's context menu) in the
// language of the given locale, for as long as this object lives. The program's own texts
// are German and its windows are laid out left to right, so the windows stay left to right
// even where Qt's catalogue would turn the whole application around (Arabic, Hebrew).
class QtTranslations final {
public:
    explicit QtTranslations(const QLocale& locale);
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Whether a catalogue for the locale was found; without one Qt's texts stay English.
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_qtbase;
    bool m_loaded{false};
};

} // namespace platform::qt
