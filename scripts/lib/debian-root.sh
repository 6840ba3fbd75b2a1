# Throwaway Debian roots from the machine's own Debian mirror, of the machine's release or another
# one, their bases built once per machine into the cache folder: sourced by scripts/check-package
# and scripts/in-debian-root. Needs mmdebstrap (and uidmap for a user without root).
. "$(dirname "${BASH_SOURCE[0]}")/cache.sh"

# The code name of Debian release $1 ("12", "13", or a code name as it is), or of the machine's
# own release when $1 is empty.
debian_codename() {
    case "${1:-}" in
        '') (. /etc/os-release && echo "${VERSION_CODENAME:?the machine names no Debian release}") ;;
        12) echo bookworm ;;
        13) echo trixie ;;
        *[!a-z]*) echo "unknown Debian release: $1 (12, 13 or a code name)" >&2; return 1 ;;
        *) echo "$1" ;;
    esac
}

# The release's number, for versions and file names: "12" for bookworm.
debian_number() {
    case "$1" in
        bookworm) echo 12 ;;
        trixie) echo 13 ;;
        *) echo "no release number known for Debian $1" >&2; return 1 ;;
    esac
}

# One sources line per suite of release $1 (the release itself, its updates and its security
# suite), on the mirrors that the machine's apt sources use for their own Debian release: the root
# comes from the same mirror whichever release it is.
debian_mirror_lines() {
    local codename=$1 own keyring
    own=$(debian_codename)
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    [ -e "$keyring" ] || keyring=/usr/share/keyrings/debian-archive-keyring.pgp
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk -v own="$own" -v want="$codename" -v keyring="$keyring" '
            $2 == own || $2 == own "-updates" || $2 == own "-security" {
                suite = want substr($2, length(own) + 1)
                if (!seen[$1 " " suite " " $3]++) c[$1 " " suite] = c[$1 " " suite] " " $3
            }
            END { for (k in c) print "deb [signed-by=" keyring "] " k c[k] }' |
        sort
}

# Prints the path of a gzipped root of Debian $1 (a code name) of mmdebstrap's variant $2 with the
# packages $3... added, building it first if this machine has none yet. Written beside and renamed
# when complete, so that an interrupted build is never taken for one.
debian_base_root() {
    local codename=$1 variant=$2 mirrors key base start
    shift 2
    mirrors=$(debian_mirror_lines "$codename")
    [ -n "$mirrors" ] || { echo "the machine's apt sources name no Debian mirror" >&2; return 1; }
    local -a mirror_lines
    readarray -t mirror_lines <<<"$mirrors"
    # Left out of the base: the device nodes, which every use mounts anew, and the machine's name
    # and name servers, which every use copies anew.
    local -a left_out=(--path-exclude='/dev/*' --path-exclude=/etc/resolv.conf --path-exclude=/etc/hostname)
    key=$( { mmdebstrap --version; echo "$variant"; printf '%s\n' "$@" "${mirror_lines[@]}" "${left_out[@]}"; } |
           sha256sum | cut -c1-12)
    base=$brisvale_cache/debian$(debian_number "$codename")-root-$key.tar.gz
    if [ ! -f "$base" ]; then
        echo "Building a Debian $codename root's base once for this machine: $base" >&2
        mkdir -p "$brisvale_cache"
        start=$SECONDS
        mmdebstrap --mode=unshare --variant="$variant" --include="$(IFS=,; echo "$*")" \
            "$codename" - "${mirror_lines[@]}" </dev/null | mmtarfilter "${left_out[@]}" |
            gzip -1 >"$base.partial$$"
        mv "$base.partial$$" "$base"
        echo "Built the root's base in $((SECONDS - start)) s" >&2
    fi
    echo "$base"
}

# Runs mmdebstrap's hooks $@ in a fresh root made from the gzipped base on standard input; the root
# lives as long as this one call, in its own mount namespace. The base is read here, by the caller,
# so that a home folder of mode 0700 does not hide it from the root's own user.
debian_root_from_base() {
    mmdebstrap --mode=unshare --variant=custom --skip=update \
        --setup-hook='gzip -dc | tar -C "$1" --xattrs --xattrs-include="*" --numeric-owner -x' \
        "$@" '' /dev/null
}
