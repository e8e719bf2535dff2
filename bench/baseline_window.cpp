// Baseline: the least a Qt Widgets window can be, one label and nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Baseline"));
    label.setWindowTitle(QStringLiteral("Baseline"));
    label.show();
    return QApplication::exec();
}
