// Reference: the least a Qt program with a 100 ms timer costs, a window shown and nothing
// done on a tick but comparing the clock second. It shows how much of the idle CPU time is
// Qt's own event loop rather than the program's work.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[]) {
    qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Qt timer"));
    label.setWindowTitle(QStringLiteral("Qt timer"));
    label.show();
    qint64 lastSecond = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&lastSecond] {
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        if (second != lastSecond) {
            lastSecond = second;
        }
    });
    timer.start(100);
    return QApplication::exec();
}
