// Where a box or dialog opens: over the window that is in front, so that boxes stack on each other.
#pragma once

class QWidget;

namespace brisvale {

// The innermost open modal window, else the active window, else none (centred on the screen).
QWidget* DialogParent();

} // namespace brisvale
