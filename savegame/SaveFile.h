// The saved-game file on disk: reading its lines and putting a new file in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brisvale {

// The system's calls that a save and a load make (FileCallsPosix.h, FileCallsWindows.h).
class TFileCalls;

// The lines of a saved game, read until nine are in hand (see TLineSplitter), and never more than
// MaxSavedFileBytes. Only a regular file is read, and opening it never waits. Raises EGameError
// "Cannot open file "<full path>". <reason>" when the file cannot be opened or read, is not a
// regular file ("Not a regular file") or has a line past the limit ("Line too long", in the
// language of the system's other reasons).
std::vector<std::string> ReadSaveFile(const std::filesystem::path& path);
// The same through these system calls.
std::vector<std::string> ReadSaveFile(const std::filesystem::path& path, TFileCalls& calls);

// Writes the bytes to a temporary file beside the target and renames it into place, so a failed or
// interrupted save leaves an earlier file of that name whole, and no partial file behind that
// outlasts the next save of it; the new file keeps the earlier one's permissions, group, access control list and user attributes where
// the player may set them. Where no temporary file can be made there but the file itself is
// writable, it is written in place, locked against another game's save of it, in an order that
// leaves the earlier game or the new one loadable whenever it stops. Either way the new file is on
// the disk before the save returns. Raises EGameError "Cannot create file "<full path>". <reason>"
// when the file holds the earlier game, also over anything that is not a regular file or a link
// that leads to one or to nothing (a looping link is left as it is); and "The game is saved in file
// "<full path>", but the system could not confirm that it is on the disk. <reason>" when it holds
// the new one but the last flush failed.
void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes);
// The same through these system calls.
void WriteSaveFile(const std::filesystem::path& path, std::string_view bytes, TFileCalls& calls);

} // namespace brisvale
