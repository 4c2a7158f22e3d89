// The baseline for the start-up figures: the least a Qt widgets program shows, a main window
// with one button, built with the same flags as the drill.
#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("minimal window"));
    // Parent-owned, as the drill's form widgets are.
    auto* button = new QPushButton(QStringLiteral("Play"), &window);
    window.setCentralWidget(button);
    window.resize(320, 200);
    window.show();
    return application.exec();
}
