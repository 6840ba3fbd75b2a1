// Building and running the message and error boxes.
#include "MessageBoxes.h"

#include "Application.h"
#include "Shutdown.h"
#include "Text.h"
#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPoint>
#include <QScreen>
#include <QSpacerItem>

#include <optional>
#include <string_view>

namespace brisvale {
namespace {

// The longest text the error box shows whole, in characters; a longer one keeps its beginning and
// its end (where the reason is) around a "…". Every message of an ordinary file is shorter.
constexpr std::size_t ErrorBoxLongest = 400;
constexpr std::size_t ErrorBoxHead = 280;
constexpr std::size_t ErrorBoxTail = ErrorBoxLongest - ErrorBoxHead - 1;

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; // not a UTF-8 continuation byte
}

// Where the character after the first `count` begins; npos when the text has no more. Only the
// bytes up to there are looked at, however long the text.
std::size_t AfterCharacters(std::string_view text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (StartsCharacter(text[at]) && seen++ == count) {
            return at;
        }
    }
    return std::string_view::npos;
}

// Where the last `count` characters begin.
std::size_t LastCharacters(std::string_view text, std::size_t count)
{
    std::size_t at = text.size();
    for (std::size_t seen = 0; seen < count && at > 0;) {
        if (StartsCharacter(text[--at])) {
            ++seen;
        }
    }
    return at;
}

// Qt's box wraps its text only between words, and for a word wider than the box may be (a long
// path, a line of digits) it grows to the whole width of a small screen, its frame beyond it. A word
// wider than half the screen gets invisible break opportunities (zero-width spaces) between its
// characters so that it wraps like the rest; a text whose words all fit is shown exactly as it is.
QString WithBreaksInLongWords(const QString& text, const QFontMetrics& metrics, int widest)
{
    QString result;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !text[at].isSpace()) {
            continue;
        }
        const QString word = text.mid(start, at - start);
        if (metrics.horizontalAdvance(word) > widest) {
            for (const QChar c : word) {
                result += c;
                if (!c.isHighSurrogate()) {
                    result += QChar(0x200B);
                }
            }
        } else {
            result += word;
        }
        if (at < text.size()) {
            result += text[at];
        }
        start = at + 1;
    }
    return result;
}

// Centred on its owner as it is shown, and again whenever its size changes while it is shown and
// it stands where it was put: Qt sizes a message box anew whenever its contents ask for it, after it
// has opened too, and a box centred at its old size would be left off to one side. A box that the
// player has moved stays where the player put it.
class TCentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // gives the box its size
        Centre();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QMessageBox::resizeEvent(event);
        if (isVisible() && centredAt_ == geometry().topLeft()) {
            Centre();
        }
    }

private:
    void Centre()
    {
        CentreOnOwner(*this);
        centredAt_ = geometry().topLeft();
    }

    // Where its client area was put, which a window manager's frame around it leaves as it is; none
    // until it is first shown.
    std::optional<QPoint> centredAt_;
};

// Shows the box application-modally over the window in front and returns when it is closed.
void ShowStandardBox(QMessageBox::Icon icon, const QString& text, const char* objectName)
{
    TCentredMessageBox box(icon, QString::fromLatin1(ApplicationTitle), QString(), QMessageBox::Ok,
                           DialogParent());
    const QScreen* screen = box.screen(); // known once the box is made, over its parent
    box.setText(screen == nullptr ? text
                                  : WithBreaksInLongWords(text, box.fontMetrics(),
                                                          screen->availableGeometry().width() / 2));
    box.setObjectName(QString::fromLatin1(objectName));

    box.setTextFormat(Qt::PlainText);
    // A screen reader reads a box by its name and then its texts, but Orca 48 only those of three
    // words or more: "Мало денег!" would be lost. Named with its text, the box is read whole, and
    // the text once: both Orcas leave out a text that the name holds already. Needed for as long
    // as an Orca we support leaves out a box's texts of fewer than three words.
    box.setAccessibleName(box.windowTitle() + QStringLiteral(": ") + box.text());
    // A short message would make a box too narrow for its title: a row across the whole box holds it
    // wide enough (the box takes its width from its layout when it is shown).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int inside = WidthForTitle(box.windowTitle()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setWindowModality(Qt::ApplicationModal);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK")); // the same word in every language
    ok->setIcon(QIcon());              // a plain button, whatever the style puts on dialog buttons
    // Sized and placed before its window is made, so that the window system only ever knows the box
    // where it is to stay. Made at Qt's first size in the top left corner, then sized, then placed by
    // Qt's own placing and only then centred, its window went through four states before it was
    // mapped, and openbox, taking the new window on, at times reported an earlier one last: Qt then
    // left the box there, in the corner or a few pixels off the middle.
    box.adjustSize();
    CentreOnOwner(box);
    box.exec();
}

} // namespace

void TModalMessageBox::ShowMessage(const std::string& text)
{
    if (shutdown_.Started()) {
        return;
    }
    ShowStandardBox(QMessageBox::NoIcon, ToQString(text), MessageBoxName);
}

QString ErrorBoxText(const std::string& message)
{
    // Only the parts shown are converted: a message may hold a whole line of a file.
    const std::string_view whole = message;
    QString text;
    if (AfterCharacters(whole, ErrorBoxLongest) == std::string_view::npos) {
        text = ToQString(whole);
    } else {
        text = ToQString(whole.substr(0, AfterCharacters(whole, ErrorBoxHead))) + QChar(0x2026) +
               ToQString(whole.substr(LastCharacters(whole, ErrorBoxTail)));
    }
    // Compared by code point, so that a message ending in a Cyrillic letter gets its stop too (a
    // character beyond 16 bits ends in a low surrogate, which sorts after "." as well).
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) {
        text += QLatin1Char('.');
    }
    return text;
}

void TErrorBox::ShowError(const QString& text)
{
    ShowStandardBox(QMessageBox::Critical, text, ErrorBoxName);
}

} // namespace brisvale
