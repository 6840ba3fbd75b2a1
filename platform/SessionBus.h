// The game and the session's D-Bus: used where the session has one, never one of the game's own.
#pragma once

namespace brisvale {

// Before the application opens. With no session bus, the bus library would start one (dbus-launch's
// autolaunch) when Qt's accessibility bridge asks for it: a dbus-daemon that outlives the game, with
// files in HOME and the temp folder. Where no bus address is set and the runtime folder holds no bus
// of the player's, the address becomes "disabled:", which no bus answers, so the game goes without
// a bus, as it goes without a screen reader where there is no session for one. Nothing on Windows,
// which has no session bus. Needed for as long as the bus library autolaunches a bus of its own.
void KeepOffAnyBusOfItsOwn();

} // namespace brisvale
