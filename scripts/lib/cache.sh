# Where the scripts keep what they build once per machine and use again (Qt for Windows, the
# throwaway Debian root's base). Sourced.
brisvale_cache=${XDG_CACHE_HOME:-$HOME/.cache}/brisvale
