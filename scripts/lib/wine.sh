# Wine's environment for the game's Windows programs, sourced by every script that runs one under
# Wine (the build's wine-run by the absolute path configured into it): Wine's own debug output off,
# and no Mono or Gecko install prompts, since the game needs neither .NET nor HTML.
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml='

