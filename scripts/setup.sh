# Shared by scripts/play and scripts/test (sourced, not run): installs the Debian packages
# the build needs when they are missing, then configures and builds with a CMake preset.
#
#   CATGAME_PRESET   the CMake preset to use (default "default"; also "debug", "sanitize")

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Makes `build` and the callers work on a preset and its build folder.
use_preset() {
  PRESET=$1
  BUILD_DIR="$ROOT/build/$PRESET"
}
use_preset "${CATGAME_PRESET:-default}"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev
  libcli11-dev libgtest-dev googletest libbenchmark-dev fonts-dejavu-core libsndfile1-dev
  xdg-utils libsodium-dev
)

say() { printf '==> %s\n' "$*"; }

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == "install ok installed" ]] || echo "$p"
  done
}

# Installs what is missing with apt: directly as root, through sudo otherwise; without
# either it names the packages and stops.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    say "not a Debian system: make sure these are installed: ${PACKAGES[*]}"
    return 0
  fi
  local missing
  mapfile -t missing < <(missing_packages)
  ((${#missing[@]} == 0)) && return 0
  local -a as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      say "missing packages: ${missing[*]}"
      say "install them as root: apt-get install ${missing[*]}"
      exit 1
    fi
    as_root=(sudo)
  fi
  say "installing ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds the given targets, or everything.
build() {
  cd "$ROOT"
  say "configuring ($PRESET)"
  cmake --preset "$PRESET" >/dev/null
  say "building ${*:-everything}"
  local -a targets=()
  (($# > 0)) && targets=(--target "$@")
  cmake --build --preset "$PRESET" -j "$(nproc)" "${targets[@]}"
}
