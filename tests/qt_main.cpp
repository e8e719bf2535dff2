#include <QApplication>

#include <gtest/gtest.h>

// LeakSanitizer asks for this when the tests run under it. Fontconfig keeps what it finds for
// fallback fonts (Japanese and Arabic glyphs) for as long as the process lives and does not
// free it at exit; that leak is the library's, once per font.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is LeakSanitizer's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char* argv[]) {
    // CTest sets the offscreen platform for every test; listing the tests runs without it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
