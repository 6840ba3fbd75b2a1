// Creating labels and buttons at their places.
#include "Controls.h"

#include "platform/GroupBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace brisvale {
namespace {

// Enter and the keypad's Enter press a button as Space does: down with the key, a click when it is
// released, none for the key's repeats, nothing on a disabled button. Qt's buttons click on Enter's
// press, and a dialog closed on a key's press leaves a screen reader (Orca 48) moving its focus to
// the window below without saying where it is.
class TEnterAsSpace final : public QObject {
public:
    explicit TEnterAsSpace(QPushButton* button) : QObject(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* enter = static_cast<const QKeyEvent*>(event);
        if (enter->key() != Qt::Key_Return && enter->key() != Qt::Key_Enter) {
            return false;
        }
        QKeyEvent space(enter->type(), Qt::Key_Space, enter->modifiers(), QStringLiteral(" "),
                        enter->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &space);
        return true;
    }
};

} // namespace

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
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    new TEnterAsSpace(button);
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
