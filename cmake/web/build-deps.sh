#!/usr/bin/env bash
# Builds the libraries of the browser build with emcc, from Debian's own
# source packages: zlib, libdeflate, libpng, tinyxml2, SDL2 and SDL2_mixer (with its
# bundled WAV, MP3 and Ogg decoders and no outside codecs). RapidJSON is
# headers only and comes from the installed rapidjson-dev.
#
#   cmake/web/build-deps.sh PREFIX
#
# The sources come through a deb-src list of our own under PREFIX/../ (the
# machine's apt configuration is left alone), pinned to the versions of the
# release's main suite. The finished prefix carries a stamp naming those
# versions and the flags: with a matching stamp nothing is done, so the slow
# part (SDL2's configure) runs once per build folder.
set -euo pipefail
shopt -s inherit_errexit

prefix=${1:?usage: build-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work=$(dirname "$prefix")/deps-work

# Source package versions of Debian 12's main suite.
packages=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "tinyxml2=9.0.0+dfsg-3.1"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-mixer=2.6.2+dfsg-2"
  "libdeflate=1.14-1"
)
cflags="-O2"
emcc_version=$(emcc -dumpversion 2>/dev/null)
# Bump the layout when what lands in the prefix changes.
stamp_text="${packages[*]} cflags=$cflags emcc=$emcc_version layout=3"
stamp=$prefix/.deps-stamp
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
  exit 0
fi

jobs=${JOBS:-4}
say() { echo "web deps: $*"; }

# --- the sources --------------------------------------------------------------
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
# The machine's own Debian mirror (WEB_DEBIAN_MIRROR overrides it), for the
# release's main suite.
mirror=${WEB_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | grep -v security |
    awk '{ for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' | head -n 1 || true)
fi
if [ -z "$mirror" ]; then
  mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | grep -v security | awk '{ print $2 }' |
    head -n 1 || true)
fi
[ -n "$mirror" ] || { echo "web deps: no Debian mirror in the apt configuration; set WEB_DEBIAN_MIRROR" >&2; exit 1; }
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
  >"$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/none"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
if [ ! -f "$apt_dir/updated" ]; then
  say "reading the source package lists"
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/updated"
fi

# Unpacks a source package once; prints its folder.
unpack() {
  local wanted=$1 name=${1%%=*} version=${1#*=}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local marker=$work/src/.$name-$upstream
  if [ ! -f "$marker" ]; then
    (cd "$work/src" && apt-get "${apt_opts[@]}" source -qq "$wanted" >/dev/null) ||
      { echo "web deps: cannot fetch the source package $wanted" >&2; exit 1; }
    touch "$marker"
  fi
  # dpkg-source names the folder NAME-UPSTREAM, without an epoch or +dfsg.
  local dir
  dir=$(find "$work/src" -maxdepth 1 -type d -name "$name-${upstream%%+*}*" | head -n 1)
  [ -n "$dir" ] || { echo "web deps: no source folder for $wanted" >&2; exit 1; }
  echo "$dir"
}

mkdir -p "$prefix/include" "$prefix/lib"

# Compiles the C or C++ files given into one static library.
archive() {
  local lib=$1 dir=$2 extra=$3
  shift 3
  local objs=() pairs=() f out
  for f in "$@"; do
    out=$work/obj/$(basename "$lib" .a)/$(basename "$f").o
    objs+=("$out")
    pairs+=("$dir/$f" "$out")
  done
  mkdir -p "$work/obj/$(basename "$lib" .a)"
  printf '%s\n' "${pairs[@]}" | xargs -d '\n' -P "$jobs" -n 2 sh -c 'case "$1" in *.cpp) c=em++ ;; *) c=emcc ;; esac;
      $c '"$cflags $extra"' -I"'"$prefix"'/include" -I"$(dirname "$1")" -c "$1" -o "$2"' sh
  rm -f "$prefix/lib/$lib"
  emar rcs "$prefix/lib/$lib" "${objs[@]}"
}

# --- zlib ---------------------------------------------------------------------
say "zlib"
src=$(unpack "${packages[0]}")
cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
archive libz.a "$src" -DHAVE_UNISTD_H adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
  gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c

# --- libdeflate ----------------------------------------------------------------
# Inflates the atlases in one call, two to three times faster than zlib's
# stream: the page's loading frames are shorter with it. No processor
# features to probe in WebAssembly: the portable code only.
say "libdeflate"
src=$(unpack "${packages[5]}")
cp "$src/libdeflate.h" "$prefix/include/"
archive libdeflate.a "$src/lib" "" adler32.c crc32.c deflate_compress.c deflate_decompress.c \
  gzip_compress.c gzip_decompress.c utils.c zlib_compress.c zlib_decompress.c

# --- libpng -------------------------------------------------------------------
say "libpng"
src=$(unpack "${packages[1]}")
cp "$src/scripts/pnglibconf.h.prebuilt" "$src/pnglibconf.h"
cp "$src/png.h" "$src/pngconf.h" "$src/pnglibconf.h" "$prefix/include/"
archive libpng.a "$src" "" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c \
  pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c

# --- tinyxml2 -----------------------------------------------------------------
say "tinyxml2"
src=$(unpack "${packages[2]}")
cp "$src/tinyxml2.h" "$prefix/include/"
archive libtinyxml2.a "$src" "" tinyxml2.cpp

# --- RapidJSON ----------------------------------------------------------------
[ -d /usr/include/rapidjson ] || { echo "web deps: rapidjson-dev is not installed" >&2; exit 1; }
# A folder of its own, which the build includes as a system folder: the
# headers' own warnings are not ours.
rm -rf "$prefix/include/rapidjson" "$prefix/rapidjson"
mkdir -p "$prefix/rapidjson"
cp -r /usr/include/rapidjson "$prefix/rapidjson/"

# --- SDL2 ---------------------------------------------------------------------
src=$(unpack "${packages[3]}")
# The slow one: kept when an earlier run finished it with the same flags.
sdl_done="$work/sdl2-build/.done"
sdl_text="${packages[3]} cflags=$cflags emcc=$emcc_version"
if [ ! -f "$sdl_done" ] || [ "$(cat "$sdl_done")" != "$sdl_text" ] || [ ! -f "$prefix/lib/libSDL2.a" ]; then
say "SDL2 (its configure takes a few minutes)"
rm -rf "$work/sdl2-build" && mkdir -p "$work/sdl2-build"
(
  cd "$work/sdl2-build"
  CFLAGS="$cflags" emconfigure "$src/configure" --host=wasm32-unknown-emscripten \
    --prefix="$prefix" --enable-static --disable-shared --disable-assembly --disable-threads \
    --disable-cpuinfo --disable-joystick --disable-haptic --disable-sensor --disable-hidapi \
    >configure.log 2>&1 || { tail -n 30 configure.log >&2; exit 1; }
  emmake make -j "$jobs" >make.log 2>&1 || { tail -n 30 make.log >&2; exit 1; }
  emmake make install >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
)
echo "$sdl_text" >"$sdl_done"
fi

# --- SDL2_mixer ---------------------------------------------------------------
# Debian's source carries no generated configure; the library is a handful of
# files, built with the bundled decoders only (WAV, dr_mp3, stb_vorbis).
say "SDL2_mixer"
src=$(unpack "${packages[4]}")
cp "$src/include/SDL_mixer.h" "$prefix/include/SDL2/"
archive libSDL2_mixer.a "$src/src" \
  "-I$prefix/include/SDL2 -I$src/include -I$src/src -I$src/src/codecs -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -DMUSIC_OGG -DOGG_USE_STB" \
  effect_position.c effect_stereoreverse.c effects_internal.c mixer.c music.c utils.c \
  codecs/load_aiff.c codecs/load_voc.c codecs/mp3utils.c codecs/music_wav.c \
  codecs/music_drmp3.c codecs/music_ogg_stb.c

echo "$stamp_text" >"$stamp"
say "done: $prefix"
