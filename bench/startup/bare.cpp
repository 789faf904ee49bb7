// The floor for start-up: a frameless 320 x 315 Qt window showing one
// Japanese label in the same Gothic face as the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(320, 315);
    QLabel label(QStringLiteral("仕上サイズ (mm)"), &window);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    label.setFont(font);
    label.move(20, 52);
    window.show();
    return QApplication::exec();
}
