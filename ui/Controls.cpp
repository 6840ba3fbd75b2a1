// Creating labels and buttons at their places.
#include "Controls.h"

#include "platform/GroupBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace brisvale {

QLabel* AutoSizeLabel(QWidget* parent, const char* name, int left, int top, int height,
                      const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(left, top);
    // Sets the height for good: SetAutoSizeText reads it back from the label and replaces only the
    // width, here still 0.
    label->resize(0, height);
    SetAutoSizeText(label, text);
    return label;
}

void SetAutoSizeText(QLabel* label, const QString& text)
{
    label->setText(text);
    // Measured in the font the label has now, so a later font change needs another call. Empty
    // text gives width 0.
    label->resize(label->fontMetrics().horizontalAdvance(text), label->height());
}

QLabel* WrappedLabel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is left to the caller. The size does not follow it, so lines beyond the height are
    // cut off.
    label->setGeometry(left, top, width, height);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int top, int width,
                         int height, const QString& caption)
{
    // The parent deletes the button. Unlike in the plain-text labels, an ampersand in the caption
    // marks a shortcut key.
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    return button;
}

QGroupBox* PlaceGroupBox(QWidget* parent, const char* name, int left, int top, int width,
                         int height, const QString& title)
{
    auto* box = new TGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, width, height);
    return box;
}

QString AccessibleNameOf(const QString& caption)
{
    // "Деньги : " becomes "Деньги :", then "Деньги " without its colon, so a second trim is
    // needed. Only one colon is taken off.
    QString name = caption.trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen =
        window->screen() != nullptr ? window->screen() : QApplication::primaryScreen();
    // Without any screen the window stays where it is.
    if (screen == nullptr) {
        return;
    }
    // Uses the window's size at the time of the call, so it must already be final. On a free area
    // of 1920 x 1040 at 0, 0, a window of 426 x 304 goes to 747, 368.
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            screen->availableGeometry()));
}

} // namespace brisvale
