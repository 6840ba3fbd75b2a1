// The rules hold texts as UTF-8; Qt as QString. This converts at the boundary.
#pragma once

#include <QString>

#include <string_view>

namespace brisvale {

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace brisvale
