# Wine's environment for the game's Windows programs, sourced by every script that runs one under
# Wine (the build's wine-run by the absolute path configured into it): no Mono or Gecko install
# prompts, since the game needs neither .NET nor HTML, and Wine's own notes of what it has not
# implemented (fixme) left out. Its errors are kept: a start that fails says why.
export WINEDEBUG=fixme-all
export WINEDLLOVERRIDES='mscoree,mshtml='

# Every Wine program here starts without address randomisation. Early in each start Wine maps
# Windows' shared user data at its fixed address, 0x7ffe0000. Debian's wine64 ships no preloader,
# the part of Wine that reserves such addresses before anything else is mapped, and the kernel
# randomises where the loader, its libraries and its stack go: about one start in 8,000 found the
# address taken and ended at once ("failed to map the shared user data"). Without randomisation
# everything is mapped far above it, the same way at every start, and Wine's own processes (its
# server and services, and every program that one starts) inherit that.
# Can go when Debian's wine64 ships its preloader.
wine_unrandomised=(setarch "$(uname -m)" --addr-no-randomize)
wine() { "${wine_unrandomised[@]}" wine "$@"; }
winepath() { "${wine_unrandomised[@]}" winepath "$@"; }
