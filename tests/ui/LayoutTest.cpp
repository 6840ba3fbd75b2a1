// The three windows' layout: every control at its place and size, the client areas, the font, and
// every caption fitting its control without clipping or running into its neighbour. The suite runs
// at the normal scale and at a scale factor of 2.
#include "UiTestSupport.h"

#include "game/JobLadder.h"
#include "game/VictoryConditions.h"
#include "platform/Text.h"
#include "platform/WindowFont.h"
#include "platform/WindowPlacement.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brisvale::test {
namespace {

struct TPlace {
    const char* name;
    const char* parent;
    int left, top, width, height;
};

// The controls of a fixed size; the labels that size themselves to their text come below.
constexpr TPlace MainWindowControls[] = {
    {"Gauge1", "ClientArea", 64, 32, 129, 17},     {"Gauge2", "ClientArea", 64, 56, 129, 17},
    {"Label14", "ClientArea", 104, 120, 97, 33},   {"GroupBox1", "ClientArea", 200, 8, 225, 113},
    {"Button1", "GroupBox1", 8, 16, 209, 25},      {"Button10", "GroupBox1", 8, 80, 209, 25},
    {"Button2", "GroupBox1", 8, 48, 209, 25},      {"GroupBox2", "ClientArea", 200, 128, 225, 41},
    {"GroupBox3", "ClientArea", 8, 152, 185, 145}, {"Button3", "GroupBox3", 8, 16, 169, 25},
    {"Button4", "GroupBox3", 8, 48, 169, 25},      {"Button5", "GroupBox3", 8, 80, 169, 25},
    {"Button12", "GroupBox3", 8, 112, 169, 25},    {"GroupBox4", "ClientArea", 200, 176, 225, 121},
    {"Button6", "GroupBox4", 8, 16, 209, 25},      {"Button7", "GroupBox4", 8, 48, 209, 25},
    {"Button11", "GroupBox4", 8, 80, 209, 25},
};

// An auto-size label, the longest text it may hold, and the x where the next control begins.
struct TLabel {
    const char* name;
    const char* parent;
    int left, top;
    QString longest;
    int limit;
};

std::vector<TLabel> MainWindowLabels()
{
    const QString widestNumber = QStringLiteral("-2147483648");
    std::vector<TLabel> labels{
        {"Label1", "ClientArea", 8, 8, "День : ", 48},
        {"Label2", "ClientArea", 48, 8, widestNumber, 200},
        {"Label3", "ClientArea", 8, 32, "Сытость : ", 64},
        {"Label11", "ClientArea", 8, 56, "Радость : ", 64},
        {"Label5", "ClientArea", 8, 80, "Деньги : ", 56},
        {"Label6", "ClientArea", 56, 80, widestNumber, 200},
        {"Label7", "ClientArea", 8, 104, "Знания : ", 56},
        {"Label8", "ClientArea", 56, 104, widestNumber, 200},
        {"Label13", "ClientArea", 8, 120, "Условие победы :", 104},
        {"Label9", "GroupBox2", 8, 16, "Текущая работа : ", 100},
    };
    for (const TJobRung& rung : JobLadder) {
        // Up to the group box's frame.
        labels.push_back({"Label10", "GroupBox2", 100, 16, ToQString(rung.Title), 225 - 2});
    }
    return labels;
}

constexpr TPlace DialogControls[] = {
    {"Button1", "Form2", 8, 8, 121, 25},   {"Button2", "Form2", 8, 40, 121, 25},
    {"Button3", "Form2", 8, 72, 121, 25},  {"Button5", "Form2", 8, 104, 121, 25},
    {"Button4", "Form2", 8, 136, 121, 25},
};

constexpr TPlace AboutBoxControls[] = {
    {"Panel1", "AboutBox", 8, 8, 281, 161},
    {"ProgramIcon", "Panel1", 8, 8, 65, 65},
    {"Comments", "Panel1", 8, 112, 248, 39},
    {"OKButton", "AboutBox", 111, 180, 75, 25},
};

// Each control at its place, moved right by `shift` pixels.
void ExpectPlaces(QWidget* window, const TPlace* begin, const TPlace* end, int shift = 0)
{
    for (const TPlace* place = begin; place != end; ++place) {
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(place->name));
        ASSERT_NE(control, nullptr) << place->name;
        EXPECT_EQ(control->parentWidget()->objectName(), place->parent) << place->name;
        EXPECT_EQ(control->geometry(),
                  QRect(place->left + shift, place->top, place->width, place->height))
            << place->name;
    }
}

// A line of text as the platform's rasteriser draws it in a font, at the screen's pixel ratio:
// each glyph drawn alone at its place in the line, in black on white.
struct TInk {
    int left = 0, right = 0; // the inked columns, in logical pixels from the text's origin
    int touch = 0;           // the most pixels where two neighbouring glyphs touch (see below)
    QString where;           // the two characters there
    QString otherFace;       // the face of a glyph that does not come from the font's own
};

// Two neighbouring glyphs touch where both ink three quarters or more of one pixel, or of two
// pixels side by side. Letters that stand close in the font (as "ал", antialiased) touch at one
// pixel at most; the grid-fitted glyphs that GDI draws under Wine touch at two or three ("00",
// "Де"), and glyphs wider than their advance all along a stroke.
constexpr int Solid = 192;
constexpr int RunIntoEachOther = 2;

TInk InkOf(const QFont& font, const QString& text, qreal ratio)
{
    TInk ink;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int pad = 8;
    const QSize size(int(std::ceil((line.naturalTextWidth() + 2 * pad) * ratio)),
                     int(std::ceil((line.height() + 2 * pad) * ratio)));
    std::vector<QImage> glyphs;
    for (const QGlyphRun& run : line.glyphRuns()) {
        if (run.rawFont().familyName() != QFontInfo(font).family()) {
            ink.otherFace = run.rawFont().familyName();
        }
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QGlyphRun one = run;
            one.setGlyphIndexes({run.glyphIndexes()[i]});
            one.setPositions({run.positions()[i]});
            QPainter painter(&image);
            painter.setPen(Qt::black);
            painter.drawGlyphRun(QPointF(pad, pad), one);
            glyphs.push_back(std::move(image));
        }
    }
    const auto inkAt = [](const QImage& image, int x, int y) {
        return 255 - qGray(image.pixel(x, y));
    };
    std::vector<int> contacts(glyphs.size(), 0);
    int first = size.width(), last = -1;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int here = inkAt(glyphs[g], x, y);
                if (here == 0) {
                    continue;
                }
                first = std::min(first, x);
                last = std::max(last, x);
                if (g + 1 < glyphs.size()) {
                    // On the same pixel, or on the next one to the right: no gap between them.
                    const int next =
                        std::max(inkAt(glyphs[g + 1], x, y),
                                 x + 1 < size.width() ? inkAt(glyphs[g + 1], x + 1, y) : 0);
                    if (std::min(here, next) >= Solid) {
                        ++contacts[g];
                    }
                }
            }
        }
    }
    for (std::size_t g = 0; g < contacts.size(); ++g) {
        if (contacts[g] > ink.touch) {
            ink.touch = contacts[g];
            ink.where = text.mid(qsizetype(g), 2);
        }
    }
    ink.left = int(std::floor(first / ratio)) - pad;
    ink.right = int(std::ceil((last + 1) / ratio)) - pad;
    return ink;
}

// The text drawn at origin lies between the columns from and to, no two of its glyphs run into each
// other, and all of them come from the font itself.
void ExpectDrawnWithin(const QWidget* control, const QString& text, int origin, int from, int to)
{
    const TInk ink = InkOf(control->font(), text, control->devicePixelRatioF());
    const std::string what = control->objectName().toStdString() + ": " + text.toStdString();
    EXPECT_GE(origin + ink.left, from) << what;
    EXPECT_LE(origin + ink.right, to) << what;
    EXPECT_LT(ink.touch, RunIntoEachOther) << what << " (at \"" << ink.where.toStdString() << "\")";
    EXPECT_EQ(ink.otherFace, QString()) << what;
}

// Every button's caption fits inside its frame and margins, by its metrics and as drawn.
void ExpectButtonCaptionsFit(QWidget* window)
{
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + 2 * margin, button->width())
            << button->objectName().toStdString() << ": " << button->text().toStdString();
        EXPECT_LE(metrics.height() + 4, button->height()) << button->objectName().toStdString();
        // Centred as the style centres it.
        const int origin = (button->width() - metrics.horizontalAdvance(button->text())) / 2;
        ExpectDrawnWithin(button, button->text(), origin, margin, button->width() - margin);
    }
}

void ExpectFont(const QWidget* window)
{
    const QFontInfo font(window->font());
    EXPECT_TRUE(font.family() == "MS Sans Serif" || FacesWithArialWidths().contains(font.family()))
        << font.family().toStdString();
    EXPECT_EQ(font.pixelSize(), 11);
}

struct Layout : ::testing::Test {
    Layout() { EXPECT_TRUE(Program.StartFromDialog("Button1")); }
    TTestProgram Program;
};

// The main window: every control at its place and size, a client area of 426 x 304 below the menu,
// one size only, a minimize box but no maximize box, the caption "Brisvale".
TEST_F(Layout, TheMainWindowHasEveryControlInPlace)
{
    TForm1& form1 = Program.Form1();
    ExpectPlaces(&form1, std::begin(MainWindowControls), std::end(MainWindowControls));
    const QWidget* client = form1.centralWidget();
    EXPECT_EQ(client->objectName(), "ClientArea");
    EXPECT_EQ(client->size(), QSize(426, 304));
    EXPECT_EQ(client->y(), form1.menuBar()->height());
    EXPECT_EQ(form1.minimumSize(), form1.maximumSize());
    EXPECT_EQ(form1.size(), QSize(426, 304 + form1.menuBar()->height()));
    EXPECT_TRUE(form1.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form1.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form1.windowTitle(), "Brisvale");
    ExpectFont(&form1);
    // The second run of this suite is at a scale factor of 2; make sure it really is.
    EXPECT_DOUBLE_EQ(form1.devicePixelRatio(),
                     qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
}

// Every caption of the main window fits its control, and no label runs into the next control,
// with the longest text it may hold: by the font's metrics and as the glyphs are drawn.
TEST_F(Layout, EveryCaptionOfTheMainWindowFits)
{
    TForm1& form1 = Program.Form1();
    ExpectButtonCaptionsFit(&form1);
    for (const TLabel& expected : MainWindowLabels()) {
        auto* label = form1.findChild<QLabel*>(QString::fromLatin1(expected.name));
        ASSERT_NE(label, nullptr) << expected.name;
        EXPECT_EQ(label->parentWidget()->objectName(), expected.parent) << expected.name;
        EXPECT_EQ(label->pos(), QPoint(expected.left, expected.top)) << expected.name;
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.height(), label->height()) << expected.name;
        EXPECT_LE(expected.left + metrics.horizontalAdvance(expected.longest), expected.limit)
            << expected.name << ": " << expected.longest.toStdString();
        const int parentLeft = label->parentWidget() == form1.centralWidget() ? 0 : 1;
        ExpectDrawnWithin(label, expected.longest, expected.left, parentLeft, expected.limit);
    }
    for (const QGroupBox* box : form1.findChildren<QGroupBox*>()) {
        EXPECT_LE(8 + QFontMetrics(box->font()).horizontalAdvance(box->title()) + 2, box->width())
            << box->objectName().toStdString();
        // On its patch of ground, a pixel wider than the caption on either side.
        const int patchRight = 8 + QFontMetrics(box->font()).horizontalAdvance(box->title()) + 2;
        ExpectDrawnWithin(box, box->title(), 9, 8, patchRight);
    }
    const QLabel* condition = form1.findChild<QLabel*>(QStringLiteral("Label14"));
    for (const TVictoryCondition& victory : VictoryConditions) {
        const QRect needed = QFontMetrics(condition->font())
                                 .boundingRect(QRect(0, 0, condition->width(), 1000),
                                               Qt::TextWordWrap, ToQString(victory.Text));
        EXPECT_LE(needed.width(), condition->width()) << victory.Text;
        EXPECT_LE(needed.height(), condition->height()) << victory.Text;
        for (const QString& word : ToQString(victory.Text).split(QLatin1Char(' '))) {
            ExpectDrawnWithin(condition, word, 0, 0, condition->width());
        }
    }
    const QString full = QStringLiteral("100%");
    for (const char* gauge : {"Gauge1", "Gauge2"}) {
        const QWidget* bar = Program.Control(gauge);
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(full) + 4, bar->width());
        EXPECT_LE(QFontMetrics(bar->font()).height() + 2, bar->height());
        const int origin = (bar->width() - QFontMetrics(bar->font()).horizontalAdvance(full)) / 2;
        ExpectDrawnWithin(bar, full, origin, 2, bar->width() - 2);
    }
}

// The victory-condition dialog: 169 high, 138 wide or as wide as a window manager needs for its
// whole title, its five buttons in place and in the middle with their captions fitting, no border
// icons, the caption "Условия победы :".
TEST_F(Layout, TheVictoryConditionDialogHasItsButtonsInPlace)
{
    Program.Script.Then([](QWidget* form2) {
        EXPECT_EQ(form2->objectName(), "Form2");
        EXPECT_EQ(form2->height(), 169);
        EXPECT_GE(form2->width(), 138);
        EXPECT_GE(form2->width(), WidthForTitle(form2->windowTitle()));
        EXPECT_EQ(form2->minimumSize(), form2->maximumSize());
        EXPECT_EQ(form2->windowTitle(), "Условия победы :");
        EXPECT_FALSE(form2->windowFlags() &
                     (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        ExpectPlaces(form2, std::begin(DialogControls), std::end(DialogControls),
                     (form2->width() - 121) / 2 - 8);
        ExpectButtonCaptionsFit(form2);
        ExpectFont(form2);
        ClickButton(form2, "Button1");
    });
    Program.Press(Qt::Key_N, Qt::ControlModifier);
}

// The about box: 298 x 213, its panel, icon, texts and button in place, every text fitting.
TEST_F(Layout, TheAboutBoxHasItsTextsInPlace)
{
    TAboutBox& about = Program.Program.AboutBox();
    EXPECT_EQ(about.size(), QSize(298, 213));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.windowTitle(), "Справка");
    ExpectPlaces(&about, std::begin(AboutBoxControls), std::end(AboutBoxControls));
    ExpectButtonCaptionsFit(&about);
    ExpectFont(&about);
    const int panelInside = 281 - 2;
    for (const auto& [name, left, top] :
         {std::tuple{"ProductName", 88, 16}, std::tuple{"Version", 88, 40},
          std::tuple{"WebAddress", 8, 80}}) {
        const QLabel* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_EQ(label->pos(), QPoint(left, top)) << name;
        EXPECT_LE(left + QFontMetrics(label->font()).horizontalAdvance(label->text()), panelInside)
            << name;
        ExpectDrawnWithin(label, label->text(), left, 1, panelInside);
    }
    const QLabel* comments = about.findChild<QLabel*>(QStringLiteral("Comments"));
    const QRect needed =
        QFontMetrics(comments->font())
            .boundingRect(QRect(0, 0, comments->width(), 1000), Qt::TextWordWrap, comments->text());
    EXPECT_LE(needed.height(), comments->height());
    for (const QString& word : comments->text().split(QLatin1Char(' '))) {
        ExpectDrawnWithin(comments, word, 0, 0, comments->width());
    }
}

} // namespace
} // namespace brisvale::test
