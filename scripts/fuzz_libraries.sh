#!/usr/bin/env bash
# Fetches the Debian sources of the picture libraries the game links (libpng, libjpeg-turbo)
# into DIR/<package>/, so that the fuzz build compiles them with the fuzz targets'
# instrumentation. Does nothing for a package already there. The source lists are Debian's own
# archive entries of this machine's apt setup, read as source entries in a private apt state
# under DIR: the system's apt setup is left as it is.
#
#   scripts/fuzz_libraries.sh DIR
set -euo pipefail
DIR=${1:?usage: scripts/fuzz_libraries.sh DIR}
PACKAGES=(libpng1.6 libjpeg-turbo)
# The binary package each source package is installed as, whose version is fetched first.
declare -A INSTALLED=([libpng1.6]=libpng16-16 [libjpeg-turbo]=libjpeg62-turbo)

missing=()
for pkg in "${PACKAGES[@]}"; do
  [[ -f "$DIR/$pkg/.fetched" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

mkdir -p "$DIR/apt/lists/partial" "$DIR/apt/sources"
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  grep -q 'debian-archive-keyring' "$file" &&
    sed 's/^Types:.*/Types: deb-src/' "$file" > "$DIR/apt/sources/$(basename "$file")"
done
shopt -u nullglob
APT=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$DIR/apt/sources"
     -o "Dir::State::Lists=$DIR/apt/lists" -o "APT::Sandbox::User=root")
apt-get "${APT[@]}" update -qq

for pkg in "${missing[@]}"; do
  rm -rf "${DIR:?}/$pkg" "$DIR/$pkg.tmp"
  mkdir -p "$DIR/$pkg.tmp"
  # The installed version when the archive still has it, else the newest it has.
  installed=$(dpkg-query -W -f='${source:Version}' "${INSTALLED[$pkg]}" 2>/dev/null || true)
  fetched=0
  for version in "$installed" $(apt-cache "${APT[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -V -r); do
    [[ -n "$version" ]] || continue
    if (cd "$DIR/$pkg.tmp" && apt-get "${APT[@]}" source -qq "$pkg=$version" >/dev/null 2>&1); then
      fetched=1
      break
    fi
    rm -rf "${DIR:?}/$pkg.tmp"/*
  done
  if [[ $fetched -eq 0 ]]; then
    echo "fuzz_libraries: cannot fetch the sources of $pkg" >&2
    exit 1
  fi
  # The unpacked tree, Debian's patches applied.
  tree=$(find "$DIR/$pkg.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  mv "$tree" "$DIR/$pkg"
  rm -rf "$DIR/$pkg.tmp"
  echo "$version" > "$DIR/$pkg/.fetched"
done
