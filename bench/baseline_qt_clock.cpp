// Reference: the least a Qt program costs that shows a clock to the second. Like the bare Qt
// timer, it wakes every 100 ms and compares the clock second; when the second changes it draws
// the two digits that show it again, and nothing else. What Harrwerk costs beyond this is the
// work of its own texts.
#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Seconds : public QWidget {
public:
    void setSecond(int second) {
        m_text = QStringLiteral("%1").arg(second, 2, 10, QLatin1Char('0'));
        update(digits());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(digits(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QRect digits() const { return {10, 10, fontMetrics().horizontalAdvance(m_text) + 4, 20}; }

    QString m_text = QStringLiteral("00");
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    Seconds window;
    window.setWindowTitle(QStringLiteral("Qt clock"));
    window.resize(200, 60);
    window.show();
    qint64 lastSecond = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&lastSecond, &window] {
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        if (second != lastSecond) {
            lastSecond = second;
            window.setSecond(QTime::currentTime().second());
        }
    });
    timer.start(100);
    return QApplication::exec();
}
