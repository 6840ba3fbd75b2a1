// What the program sets in its environment before Qt opens the application: XWayland under Wayland,
// no bus of its own, no runtime folder made in the temp folder.
#include "RowName.h"
#include "platform/RuntimeFolder.h"
#include "platform/SessionBus.h"
#include "platform/Wayland.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brisvale::test {
namespace {

using test::PrintTo;

// A variable's value, or none where it is not set.
std::optional<std::string> Variable(const char* name)
{
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return qgetenv(name).toStdString();
}

void SetVariable(const char* name, const char* value)
{
    if (value == nullptr) {
        qunsetenv(name);
    } else {
        qputenv(name, value);
    }
}

// Each test sets the variables of its row; they are as they were again after it.
class TEnvironment {
public:
    TEnvironment()
    {
        for (const char* name :
             {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY", "QT_QPA_PLATFORM",
              "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            saved_.emplace_back(name, Variable(name));
        }
    }
    ~TEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            SetVariable(name, value ? value->c_str() : nullptr);
        }
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

template <class TRow>
class TTestWithEnvironment : public testing::TestWithParam<TRow> {
    TEnvironment environment_;
};

// A row's text as a variable's value: nullptr for not set.
std::optional<std::string> Expected(const char* text)
{
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

// nullptr: not set.
struct TDisplayCase {
    const char* Name;
    const char* waylandDisplay;
    const char* sessionType;
    const char* display;
    const char* platform;
    const char* expected; // QT_QPA_PLATFORM afterwards
};
const TDisplayCase DisplayCases[] = {
    {"WaylandWithXWayland", "wayland-0", nullptr, ":0", nullptr, "xcb;wayland"},
    {"AWaylandSessionWithXWayland", nullptr, "wayland", ":0", nullptr, "xcb;wayland"},
    {"WaylandWithoutXWayland", "wayland-0", "wayland", nullptr, nullptr, nullptr},
    {"AnEmptyDisplay", "wayland-0", nullptr, "", nullptr, nullptr},
    {"APlatformThePlayerNamed", "wayland-0", nullptr, ":0", "wayland", "wayland"},
    {"AnX11Session", nullptr, "x11", ":0", nullptr, nullptr},
};
using PreferXWayland = TTestWithEnvironment<TDisplayCase>;

// Under Wayland the game goes through XWayland, where there is one and the player named no platform.
TEST_P(PreferXWayland, NamesXcbFirstOnlyUnderWaylandWithAnXServerAndNoPlatformNamed)
{
    const TDisplayCase& row = GetParam();
    SetVariable("WAYLAND_DISPLAY", row.waylandDisplay);
    SetVariable("XDG_SESSION_TYPE", row.sessionType);
    SetVariable("DISPLAY", row.display);
    SetVariable("QT_QPA_PLATFORM", row.platform);
    PreferXWaylandUnderWayland();
    EXPECT_EQ(Variable("QT_QPA_PLATFORM"), Expected(row.expected));
}

INSTANTIATE_TEST_SUITE_P(, PreferXWayland, testing::ValuesIn(DisplayCases), TRowName());

enum class EBusFile { NoRuntimeFolder, Nothing, AFile, ASocket };
struct TBusCase {
    const char* Name;
    const char* address; // DBUS_SESSION_BUS_ADDRESS before
    EBusFile bus;        // "bus" in the runtime folder
    const char* expected;
};
const TBusCase BusCases[] = {
    {"AnAddressGiven", "unix:path=/run/user/1/bus", EBusFile::NoRuntimeFolder,
     "unix:path=/run/user/1/bus"},
    {"ABusInTheRuntimeFolder", nullptr, EBusFile::ASocket, nullptr},
    {"AnEmptyAddressAndABus", "", EBusFile::ASocket, ""},
    {"NoRuntimeFolder", nullptr, EBusFile::NoRuntimeFolder, "disabled:"},
    {"ARuntimeFolderWithoutABus", nullptr, EBusFile::Nothing, "disabled:"},
    {"AFileNamedBus", nullptr, EBusFile::AFile, "disabled:"},
};
using NoBusOfItsOwn = TTestWithEnvironment<TBusCase>;

// The game uses the session's bus, found as the bus library finds it, and where there is none it
// names one that no bus answers, so that none is started for it.
TEST_P(NoBusOfItsOwn, LeavesTheSessionsBusAndNamesNoneWhereThereIsNone)
{
    const TBusCase& row = GetParam();
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QByteArray bus = QFile::encodeName(runtime.filePath(QStringLiteral("bus")));
    if (row.bus == EBusFile::AFile) {
        QFile file(runtime.filePath(QStringLiteral("bus")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    if (row.bus == EBusFile::ASocket) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(static_cast<std::size_t>(bus.size()), sizeof address.sun_path);
        std::copy(bus.begin(), bus.end(), address.sun_path);
        ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    SetVariable("XDG_RUNTIME_DIR", row.bus == EBusFile::NoRuntimeFolder
                                       ? nullptr
                                       : QFile::encodeName(runtime.path()).constData());
    SetVariable("DBUS_SESSION_BUS_ADDRESS", row.address);
    KeepOffAnyBusOfItsOwn();
    close(listener);
    EXPECT_EQ(Variable("DBUS_SESSION_BUS_ADDRESS"), Expected(row.expected));
}

INSTANTIATE_TEST_SUITE_P(, NoBusOfItsOwn, testing::ValuesIn(BusCases), TRowName());

struct TRuntimeFolderCase {
    const char* Name;
    const char* runtimeFolder; // XDG_RUNTIME_DIR
    const char* temp;          // TMPDIR before
    const char* whileOpening;  // TMPDIR while the application opens
};
const TRuntimeFolderCase RuntimeFolderCases[] = {
    {"ARuntimeFolder", "/run/user/1000", "/var/tmp/game", "/var/tmp/game"},
    {"NoneAndATempFolder", nullptr, "/var/tmp/game", "/dev/null"},
    {"NoneAndNoTempFolder", nullptr, nullptr, "/dev/null"},
    {"AnEmptyOneAndAnEmptyTempFolder", "", "", "/dev/null"},
};
using NoRuntimeFolderMade = TTestWithEnvironment<TRuntimeFolderCase>;

// Only where the session has no runtime folder is the temp folder one where none can be made, and
// only while the application opens: afterwards it is the player's again, or unset as it was.
TEST_P(NoRuntimeFolderMade, PointsTheTempFolderNowhereWhileTheApplicationOpensAndBack)
{
    const TRuntimeFolderCase& row = GetParam();
    SetVariable("XDG_RUNTIME_DIR", row.runtimeFolder);
    SetVariable("TMPDIR", row.temp);
    {
        const TNoRuntimeFolderMade noRuntimeFolder;
        EXPECT_EQ(Variable("TMPDIR"), row.whileOpening);
    }
    EXPECT_EQ(Variable("TMPDIR"), Expected(row.temp));
}

INSTANTIATE_TEST_SUITE_P(, NoRuntimeFolderMade, testing::ValuesIn(RuntimeFolderCases), TRowName());

std::vector<QString> warnings;
void Record(QtMsgType, const QMessageLogContext&, const QString& text)
{
    warnings.push_back(text);
}

// What Qt itself does with no runtime folder: it makes none in the player's temp folder, and each
// of its warnings about it is one that the program leaves out.
TEST(NoRuntimeFolderMadeByQt, QtMakesNoFolderAndEveryWarningOfItIsKnown)
{
    const TEnvironment environment;
    const QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    SetVariable("TMPDIR", QFile::encodeName(temp.path()).constData());
    qunsetenv("XDG_RUNTIME_DIR");
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(&Record);
    {
        const TNoRuntimeFolderMade noRuntimeFolder;
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_FALSE(warnings.empty());
    for (const QString& warning : warnings) {
        EXPECT_TRUE(TNoRuntimeFolderMade::IsWarningOfIt(warning)) << warning.toStdString();
    }
    EXPECT_FALSE(TNoRuntimeFolderMade::IsWarningOfIt(
        QStringLiteral("QStandardPaths: wrong permissions on runtime directory /run/user/1000")));
}

} // namespace
} // namespace brisvale::test
