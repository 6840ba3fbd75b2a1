// A scratch folder whose paths come as Qt's strings, for the tests that hand them to Qt.
#pragma once

#include "ScratchFolder.h"

#include <QDir>
#include <QString>

namespace brisvale::test {

class TQtScratchFolder : public TScratchFolder {
public:
    QString QtPath() const { return QString::fromStdU16String(Path().u16string()); }
    QString QtFilePath(const QString& name) const { return QDir(QtPath()).filePath(name); }
};

} // namespace brisvale::test
