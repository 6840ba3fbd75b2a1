// The error box: where the default handler shows the text of an error that a handler raised.
#pragma once

#include <QString>

#include <string>

namespace brisvale {

class IErrorBox {
public:
    virtual ~IErrorBox() = default;

    // Shows the text as it is; ErrorBoxText has already given it its full stop.
    virtual void ShowError(const QString& text) = 0;
};

// The text of an error as the box shows it: a full stop is added when the last character sorts
// after "." ("Cannot open file "x". No such file" gets one; "List index out of bounds (8)" does not).
QString ErrorBoxText(const std::string& message);

// The program's error box: title "Brisvale", an error icon, the text in plain text and OK.
class TErrorBox final : public IErrorBox {
public:
    void ShowError(const QString& text) override;
};

} // namespace brisvale
