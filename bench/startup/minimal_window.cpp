// The reference for start-up time: the smallest Qt Widgets window that shows
// a title, built the same way as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(321, 294);
    window.show();
    return app.exec();
}
