// The start-up baseline: the least a Qt Widgets program does to put one empty dialog, of the size
// of the game's victory-condition dialog, on screen.
#include <QApplication>
#include <QDialog>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(138, 169);
    return dialog.exec();
}
