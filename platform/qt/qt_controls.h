#pragma once

#include "platform/qt/qt_units.h"
#include "platform/toolkit.h"

#include <QMetaObject>
#include <memory>

class CalendarPool;
class QCalendarWidget;
class CaptionWidget;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform::qt {

// What every control of the binding stands on.
class WidgetControl {
public:
    virtual ~WidgetControl() = default;
    virtual QWidget* widget() const = 0;
};

// Position and size of any control, in twips.
template <typename Base> class QtControl : public Base, public WidgetControl {
public:
    QtControl(QWidget* widget, Twips twips) : m_widget(widget), m_twips(twips) {}

    int left() const override;
    void setLeft(int twips) override;
    int top() const override;
    void setTop(int twips) override;
    int width() const override;
    void setWidth(int twips) override;
    int height() const override;

    QWidget* widget() const override { return m_widget; }

protected:
    void place(const Bounds& bounds);
    const Twips& twips() const { return m_twips; }

private:
    QWidget* m_widget;
    Twips m_twips;
};

class QtLabel final : public QtControl<Label> {
public:
    QtLabel(QWidget* parent, Twips twips, const LabelDesign& design);

    std::string caption() const override { return m_caption; }
    void setCaption(const std::string& caption) override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    void setAutoSize(bool autoSize) override;
    void setLabelFor(Control& control) override;

    CaptionWidget* label() const;

private:
    void nameBuddy();

    std::string m_caption;
    bool m_autoSize{false};
    // The visibility last set; the widget follows once control is back in the event loop.
    struct Visibility {
        bool shown{true};
        bool queued{false};
    };
    std::shared_ptr<Visibility> m_visibility;
};

class QtButton final : public QtControl<Button> {
public:
    QtButton(QWidget* parent, Twips twips, const ButtonDesign& design);
    ~QtButton() override;

    void setOnClick(std::function<void()> handler) override { m_onClick = std::move(handler); }
    void click() override;
    void setFocus() override;
    bool hasFocus() const override;

    ButtonRole role() const { return m_role; }
    QPushButton* button() const;

private:
    ButtonRole m_role;
    std::function<void()> m_onClick;
    QMetaObject::Connection m_connection;
};

class QtTextBox final : public QtControl<TextBox> {
public:
    QtTextBox(QWidget* parent, Twips twips, const TextBoxDesign& design);

    std::string text() const override;
    void setText(const std::string& text) override;
    void setOnKeyPress(std::function<std::uint32_t(std::uint32_t)> handler) override;
    void setFocus() override;
    bool hasFocus() const override;

    QLineEdit* lineEdit() const;
};

class QtCalendar final : public QtControl<Calendar> {
public:
    // With a pool, the calendar widget comes from it and goes back to it.
    QtCalendar(QWidget* parent, Twips twips, const CalendarDesign& design,
               const std::shared_ptr<CalendarPool>& pool = nullptr);
    ~QtCalendar() override;

    std::int16_t year() const override;
    std::int16_t month() const override;
    std::int16_t day() const override;
    void setYear(std::int16_t year) override;
    void setMonth(std::int16_t month) override;
    void setDay(std::int16_t day) override;

    QCalendarWidget* calendar() const;

private:
    void select(int year, int month, int day);

    std::weak_ptr<CalendarPool> m_pool;
    QMetaObject::Connection m_pageFollower;
};

} // namespace platform::qt
