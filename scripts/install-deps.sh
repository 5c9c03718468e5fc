#!/usr/bin/env bash
# Installs, from Debian packages, what the build and the tests use.
# Idempotent: the package manager is asked only when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets: Debian's clang with its libFuzzer and sanitizer runtimes, llvm-symbolizer for the reports
  clang libclang-rt-dev llvm
  # Qt 5
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libqt5sql5 libqt5sql5-sqlite libqt5sql5-psql libqt5sql5-odbc libqt5opengl5-dev
  # throw-away PostgreSQL/PostGIS server of the SQL project store tests
  postgresql-15 postgresql-15-postgis-3
  # platform services
  unixodbc unixodbc-dev odbcinst libsqliteodbc
  libgdal-dev
  libboost-dev
  # embedded Python (Debian's own interpreter)
  python3 python3-dev
  # Python binding of the kernel: SIP 6 and PyQt5's bindings and their .sip files
  sip-tools python3-sipbuild python3-pyqt5 python3-pyqt5.sip pyqt5-dev
  # OpenGL views: Qt's OpenGL module, GLEW, GLU and Mesa's software renderer
  libglew-dev libglu1-mesa-dev libgl1-mesa-dri
  # time-series charts
  libqwt-qt5-dev
  # headless GUI tests; the GL tests share one virtual X server and draw text with these fonts
  xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
