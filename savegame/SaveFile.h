// The saved-game file on disk: reading its lines and putting a new file in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

// The lines of a saved game, read until nine are in hand (see TLineSplitter), and never more than
// MaxSavedFileBytes. Only a regular file is read, and opening it never waits. Raises EGameError
// "Cannot open file "<full path>". <reason>" when the file cannot be opened or read, is not a
// regular file ("Not a regular file") or has a line past the limit ("Line too long", in the
// language of the system's other reasons).
std::vector<std::string> ReadSaveFile(const std::filesystem::path& path);

// Writes the bytes to a temporary file beside the target and renames it into place, so a failed or
// interrupted save leaves an earlier file of that name whole and no partial file behind. Where no
// temporary file can be made there but the file itself is writable, it is written in place, in an
// order that leaves the earlier game or the new one loadable whenever it stops. Either way the new
// file is on the disk before the save returns. Raises EGameError "Cannot create file "<full path>".
// <reason>", also over anything that is not a regular file or a link that leads to one or to
// nothing (a looping link is left as it is).
void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace brisvale
