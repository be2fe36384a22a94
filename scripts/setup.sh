# Sourced by ./test, ./run and bench/run, with $root set to the project's folder.
#
# JOBS=N limits a build to N compiler processes at once; by default it uses every core.

# install_packages [PACKAGE...]: those of packages.txt, and the given ones.
install_packages() {
    local missing=() package sudo=()
    while read -r package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done < <(grep -vE '^(#|$)' "$root/packages.txt"; (($#)) && printf '%s\n' "$@")
    ((${#missing[@]})) || return 0

    local as_root="install them as root, with apt-get install ${missing[*]}"
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}. There is no sudo here: $as_root" >&2
            return 1
        fi
        # Without a terminal to ask on, sudo fails at once rather than wait for a password.
        sudo=(sudo)
        [[ -t 0 ]] || sudo+=(--non-interactive)
    fi
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
        { echo "They could not be installed: $as_root" >&2; return 1; }
}

# build PRESET FOLDER [TARGET...]: a folder that is already configured keeps its preset.
build() {
    local preset=$1 folder=$root/$2
    shift 2
    [[ -f $folder/build.ninja ]] || cmake -S "$root" --preset "$preset" --log-level=WARNING
    cmake --build "$folder" --parallel "${JOBS:-$(nproc)}" --target "${@:-all}"
}
