// Pointing the temp folder where no folder can be made, and back.
#include "RuntimeFolder.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace brisvale {
namespace {

#ifndef _WIN32
// Puts TMPDIR at a path that is no directory while the object lives, then restores it. The warning
// test looks for that same path in Qt's message.
constexpr char NoTempFolder[] = "/dev/null";
constexpr bool QtMakesARuntimeFolder = true;
#else
constexpr char NoTempFolder[] = "";
constexpr bool QtMakesARuntimeFolder = false;
#endif

} // namespace

TNoRuntimeFolderMade::TNoRuntimeFolderMade()
    : active_(QtMakesARuntimeFolder && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")),
      hadTemp_(qEnvironmentVariableIsSet("TMPDIR")),
      temp_(qgetenv("TMPDIR"))
{
    if (active_) {
        qputenv("TMPDIR", NoTempFolder);
    }
}

TNoRuntimeFolderMade::~TNoRuntimeFolderMade()
{
    if (active_ && hadTemp_) {
        qputenv("TMPDIR", temp_);
    } else if (active_) {
        // qgetenv returns an empty array for an unset variable too, so hadTemp_ decides between
        // restoring and removing.
        qunsetenv("TMPDIR");
    }
}

bool TNoRuntimeFolderMade::IsWarningOfIt(const QString& text)
{
    // Matches text containing "'/dev/null/runtime-", so warnings about other folders still get
    // through.
    return QtMakesARuntimeFolder && text.startsWith(QStringLiteral("QStandardPaths: ")) &&
           text.contains(QStringLiteral("'%1/runtime-").arg(QLatin1String(NoTempFolder)));
}

} // namespace brisvale
