#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

// A multi-line text in a frame, like a plain-text QLabel, that repaints only the lines whose
// text changed. The countdown changes two of its seven lines each second; painting the glyphs
// is most of what a refresh costs, so the rest stays as it is on the screen.
class CaptionWidget final : public QFrame {
public:
    explicit CaptionWidget(QWidget* parent);

    void setText(const QString& text); // LF breaks lines
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    void setTextAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect lineRect(qsizetype index) const;

    QStringList m_lines;
    mutable QList<int> m_widths; // -1 where the line has not been measured yet
    Qt::Alignment m_alignment{Qt::AlignLeft};
};
