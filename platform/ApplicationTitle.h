// The application's title: the caption of the main window and of every message and error box.
#pragma once

namespace brisvale {

inline constexpr char ApplicationTitle[] = "Brisvale";

} // namespace brisvale
