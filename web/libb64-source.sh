#!/bin/sh
# Fetches libb64's original source tarball from Debian's source package (the
# same version as the installed libb64-dev when there is one), checks it
# against the .dsc and unpacks it into DEST. Debian ships no wasm build of
# libb64, so the wasm engine compiles these C sources itself; they are kept in
# the build folder, never in the repository.
#   libb64-source.sh DEST
set -eu
dest=$1
# Done once per version of this recipe.
recipe=$(sha256sum "$0" | cut -d' ' -f1)
[ "$(cat "$dest/.prepared" 2>/dev/null)" = "$recipe" ] && exit 0

version=$(dpkg-query -W -f '${Version}' libb64-dev 2>/dev/null || true)
spec=libb64
[ -n "$version" ] && spec="libb64=${version%+b*}"

work="$dest.fetch"
rm -rf "$work"
mkdir -p "$work"
cd "$work"

fetch() { apt-get source --download-only "$@" "$spec" >/dev/null 2>&1; }
if ! fetch --dsc-only; then
  if [ "$(id -u)" = 0 ]; then
    # The same archives as the binary packages, for source packages.
    for list in /etc/apt/sources.list.d/*.sources; do
      [ -f "$list" ] || continue
      case $list in */ordalint-deb-src.sources) continue ;; esac
      sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/p; /^Types:/!p' "$list"
      echo
    done >"$work/deb-src.sources"
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/deb-src.list"
      [ -s "$work/deb-src.list" ] && mv "$work/deb-src.list" /etc/apt/sources.list.d/ordalint-deb-src.list
    fi
    if [ ! -f /etc/apt/sources.list.d/ordalint-deb-src.sources ]; then
      mv "$work/deb-src.sources" /etc/apt/sources.list.d/ordalint-deb-src.sources
    fi
    # The entry may be there with its index not yet fetched.
    apt-get update >/dev/null
  fi
  if ! fetch --dsc-only; then
    echo "cannot fetch Debian's libb64 source package: add a deb-src entry for the archive" >&2
    echo "of your deb entries (a 'Types: deb-src' stanza in /etc/apt/sources.list.d/), run" >&2
    echo "apt-get update, and build again" >&2
    exit 1
  fi
fi
dsc=$(ls libb64_*.dsc)
# Only the original tarball is needed (Debian's one change to the code is
# made below).
orig=$(sed -n 's/^ [0-9a-f]\{64\} [0-9]* \(libb64_[^ ]*\.orig\.tar\.[a-z0-9]*\)$/\1/p' "$dsc" | head -n 1)
sum=$(sed -n "/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* $orig\$/\1/p" "$dsc")
if [ -z "$orig" ] || [ -z "$sum" ]; then
  echo "$dsc names no original tarball with a SHA-256 checksum" >&2
  exit 1
fi
fetch --tar-only
if ! echo "$sum  $orig" | sha256sum -c --quiet -; then
  echo "$orig does not match the SHA-256 checksum in $dsc" >&2
  exit 1
fi
mkdir src
tar -xf "$orig" -C src --strip-components=1
# Debian's libb64 fixes an off-by-one read in base64_decode_value
# (off-by-one.diff, Debian bug 801584): a '{' in Base64 text reads one byte
# past the decoding table. The library that the native build links has the
# fix; the same fix here keeps both engines decoding alike.
decoder=src/src/cdecode.c
if [ "$(grep -c 'value_in > decoding_size' "$decoder")" != 1 ]; then
  echo "$decoder is not the code Debian's off-by-one fix applies to" >&2
  exit 1
fi
sed -i 's/value_in > decoding_size/value_in >= decoding_size/' "$decoder"
cd ..
rm -rf "$dest"
mv "$work/src" "$dest"
rm -rf "$work"
echo "$recipe" >"$dest/.prepared"
