// The variables that lead the XDG folders away from HOME, from tests/home-folders.txt: a test that
// gives the game a fresh HOME removes them all.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace brisvale::test {

inline constexpr const char* HomeFolderVariables[] = {BRISVALE_HOME_FOLDER_VARIABLES};

// HOME set to the given folder, with nothing left that would lead elsewhere.
inline void GiveFreshHome(QProcessEnvironment& environment, const QString& home)
{
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : HomeFolderVariables) {
        environment.remove(QString::fromLatin1(name));
    }
}

} // namespace brisvale::test
