// The rules hold texts as UTF-8; Qt as QString. These convert at the boundary.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace brisvale {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToStdString(const QString& text)
{
    return text.toStdString();
}

} // namespace brisvale
