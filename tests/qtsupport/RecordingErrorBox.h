// An error box that keeps the texts it was asked to show instead of opening.
#pragma once

#include "platform/MessageBoxes.h"

#include <QString>

#include <vector>

namespace brisvale::test {

class TRecordingErrorBox final : public IErrorBox {
public:
    void ShowError(const QString& text) override { Shown.push_back(text); }
    std::vector<QString> Shown;
};

} // namespace brisvale::test
