// Keeping the focus in the disabled button's place.
#include "FocusKeeper.h"

namespace brisvale {

TFocusKeeper::TFocusKeeper(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FocusKeeper"));
    setFocusPolicy(Qt::ClickFocus); // it can hold the focus, but Tab never stops here
    setGeometry(0, 0, 0, 0);
}

void TFocusKeeper::Disable(QWidget* control)
{
    if (control->hasFocus()) {
        QWidget::setTabOrder(control, this);
        setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(false);
}

} // namespace brisvale
