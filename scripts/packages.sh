# Installs the Debian packages a step needs, only those that are missing. Sourced by ./run, ./test and ./package.

# Packages by purpose.
STOPWATCH_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config gettext appstream qt6-base-dev qt6-base-private-dev libxkbcommon-dev libxcb1-dev libxcb-shape0-dev libwayland-dev libwayland-bin wayland-protocols libfontconfig-dev libglib2.0-dev x11-utils fonts-dejavu-core)
STOPWATCH_SCREENSHOT_PACKAGES=(xvfb imagemagick xdotool x11-xserver-utils)
STOPWATCH_TEST_PACKAGES=(libgtest-dev python3 fontconfig xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick icoutils libx11-dev libxext-dev
  libxfixes-dev icewm xfwm4 mutter fonts-urw-base35 weston kwin-wayland sway grim xwayland qt6-wayland dbus at-spi2-core python3-gi gir1.2-atspi-2.0 orca speech-dispatcher iproute2
  fonts-noto fonts-liberation faketime locales)
STOPWATCH_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64)
# ./package: the Debian package's tools and checkers, the Windows installer's maker, git for the source
# tarball; the tests' SVG renderer.
STOPWATCH_PACKAGING_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream nsis unzip librsvg2-bin git)
# Only to redraw the artwork (resources/draw): the vector icon, the lettering and an independent SVG renderer.
STOPWATCH_ARTWORK_PACKAGES=(qt6-svg-dev fonts-dejavu-core librsvg2-bin)

# How long apt waits for another package manager (an unattended upgrade, say) to let go of its lock.
STOPWATCH_APT_LOCK_WAIT=900

# wait_for_lock FILE: returns once no process holds the POSIX lock apt and dpkg take on FILE, saying once
# which process it waits for. /proc/locks names a lock by device and inode, readable without root.
wait_for_lock() {
  local device inode holder said=""
  read -r device inode < <(stat -c '%Hd %Ld %i' "$1" 2>/dev/null |
    awk '{ printf "%02x:%02x %s\n", $1, $2, $3 }') || return 0
  while holder=$(awk -v device="$device" -v inode="$inode" '
      $2 != "->" && $4 != "READ" { n = split($6, id, ":"); if (id[1] ":" id[2] == device && id[3] == inode) { print $5; exit } }
    ' /proc/locks) && [ -n "$holder" ]; do
    if [ -z "$said" ]; then
      echo "Waiting for process $holder ($(cat "/proc/$holder/comm" 2>/dev/null || echo gone)) to release $1" >&2
      said=yes
    fi
    sleep 1
  done
}

install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  # apt-get update takes the lists' lock without waiting for it; the install waits for dpkg's lock itself.
  wait_for_lock /var/lib/apt/lists/lock
  "${sudo[@]}" apt-get update -qq
  wait_for_lock /var/lib/dpkg/lock-frontend
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$STOPWATCH_APT_LOCK_WAIT install -y -qq \
    "${missing[@]}" >/dev/null
}
