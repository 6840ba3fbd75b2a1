# Read by CPack before it packs: a .zip keeps each file's time as local time (its DOS date and time
# fields), so the .zip is packed in UTC, the same whatever the time zone of the one who packs it.
set(ENV{TZ} UTC0)
