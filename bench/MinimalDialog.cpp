// The start-up baseline: the least a Qt Widgets program does to put one empty dialog, of the size
// of the game's victory-condition dialog, on screen. With "buttons" it also lays five captioned
// buttons out as that dialog does, which shows what the first text on screen costs by itself.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(138, 169);
    if (argc == 2 && std::strcmp(argv[1], "buttons") == 0) {
        for (int i = 0; i < 5; ++i) {
            auto* button = new QPushButton(QStringLiteral("Кнопка номер %1").arg(i + 1), &dialog);
            button->setGeometry(8, 8 + 32 * i, 121, 25);
        }
    }
    return dialog.exec();
}
