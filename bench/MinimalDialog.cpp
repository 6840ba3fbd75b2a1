// The start-up baseline: the least a Qt Widgets program does to put one empty dialog on screen, at
// the size the game's victory-condition dialog came up at. With "buttons" it also lays five
// captioned buttons out as that dialog does, which shows what the first text on screen costs by
// itself.
//
//   brisvale_bench_dialog WIDTH HEIGHT [buttons]
//   brisvale_bench_dialog layout   ->  "first-button TOP HEIGHT": where the game's dialog has its
//                                      first button, from its top; the buttons are centred across
#include "ui/Unit2.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace brisvale::VictoryDialogLayout;

int Usage()
{
    std::fprintf(stderr, "usage: brisvale_bench_dialog WIDTH HEIGHT [buttons]\n"
                         "       brisvale_bench_dialog layout\n");
    return 2;
}

int SideArgument(const char* text)
{
    const long value = std::strtol(text, nullptr, 10);
    return value > 0 && value <= 10'000 ? static_cast<int>(value) : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "layout") == 0) {
        std::printf("first-button %d %d\n", ButtonTops[0], ButtonHeight);
        return EXIT_SUCCESS;
    }
    const bool buttons = argc == 4 && std::strcmp(argv[3], "buttons") == 0;
    if (argc != 3 && !buttons) {
        return Usage();
    }
    const int width = SideArgument(argv[1]);
    const int height = SideArgument(argv[2]);
    if (width == 0 || height == 0) {
        return Usage();
    }
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(width, height);
    if (buttons) {
        int number = 0;
        for (const int top : ButtonTops) {
            auto* button =
                new QPushButton(QStringLiteral("Кнопка номер %1").arg(++number), &dialog);
            button->setGeometry((width - ButtonWidth) / 2, top, ButtonWidth, ButtonHeight);
        }
    }
    return dialog.exec();
}
