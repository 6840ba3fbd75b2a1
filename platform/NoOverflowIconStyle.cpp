// The program's widget style.
#include "NoOverflowIconStyle.h"

#include <QIcon>

namespace brisvale {

// Answers a request for the horizontal toolbar extension icon with a null icon before the base
// style is reached; others pass through.
QIcon TNoOverflowIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                         const QWidget* widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        return {};
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace brisvale
