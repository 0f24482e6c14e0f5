# Sourced by ./play and ./check.

GAME_PACKAGES=(
  g++ cmake ninja-build ccache mold pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev libsndfile1-dev
  zlib1g-dev nlohmann-json3-dev libsimpleini-dev libcurl4-openssl-dev libcpp-httplib-dev
  libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
)
CHECK_PACKAGES=(git clang-format xvfb xauth xdotool x11-apps imagemagick clang libclang-rt-14-dev)

# Installs those of the named Debian packages that are missing.
install_missing() {
  if ! command -v dpkg-query >/dev/null; then
    echo "This is not Debian; going on in the hope that the equivalents of these are installed: $*" >&2
    return
  fi
  local package missing=() sudo=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || sudo=(sudo)
  echo "Installing missing packages${sudo:+ through sudo}: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
