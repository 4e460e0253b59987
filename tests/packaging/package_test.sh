#!/usr/bin/env bash
# `cmake --install` into a prefix, and the Debian package made by CPack
# installed into a scratch root: each time the installed quillmark converts
# a document with the libraries installed beside it (none from the build
# tree), the man page and the bash completion are there, and Debian's
# /usr/bin/python3 imports the quillmark package from where it looks for the
# prefix's packages and reads a document with it. No network.
set -euo pipefail
# Pipes end in "grep PATTERN >/dev/null", not "grep -q": grep -q leaves at the
# first match, and the writer then fails on the closed pipe, which pipefail reports.
build="$1"
awbuild="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$awbuild" --samples "$scratch/docs" >/dev/null

check_installed() {  # the installed program, the folder holding its share/, the prefix's Python packages
  local program="$1" share="$2/share" packages="$3"
  "$program" --version | grep '^quillmark ' >/dev/null
  "$program" cat "$scratch/docs/letter.cwk" | grep 'Dear reader,' >/dev/null
  if ldd "$program" | grep -F "$build/"; then echo "loads a library from the build tree"; return 1; fi
  grep -q 'salvage' "$share/man/man1/quillmark.1"
  bash -c "source '$share/bash-completion/completions/quillmark' && complete -p quillmark" >/dev/null
  grep 'value="BOBO" offset="4"' "$share/mime/packages/quillmark-appleworks.xml" >/dev/null
  grep '^application/x-appleworks = exec quillmark cat' "$share/quillmark/recoll/mimeconf" >/dev/null
  [ -f "$share/quillmark/recoll/mimemap" ] && [ -f "$share/quillmark/recoll/mimeview" ]
  local module
  module="$(ls "$packages"/quillmark/_quillmark.*.so)"
  if ldd "$module" | grep -F "$build/"; then echo "the Python module loads a library from the build tree"; return 1; fi
  (cd "$scratch" && PYTHONPATH="$packages" /usr/bin/python3 -s -c '
import sys, quillmark
assert quillmark.__file__.startswith(sys.argv[1]), quillmark.__file__
print(quillmark.text(sys.argv[2]))' "$packages" "$scratch/docs/letter.cwk") | grep 'Dear reader,' >/dev/null
}

# The folders Debian's interpreter takes packages from, for /usr/local and for /usr.
for packages in /usr/local/lib/python3.11/dist-packages /usr/lib/python3/dist-packages; do
  /usr/bin/python3 -c 'import sys; assert sys.argv[1] in sys.path, sys.path' "$packages"
done

# An empty RUNPATH entry is the folder the program is started from: a library
# planted beside the documents would be loaded.
for binary in "$build"/bin/* "$build"/lib/*.so; do
  [ -f "$binary" ] && [ "$(head -c 4 "$binary" | tail -c 3)" = ELF ] || continue
  runpath="$(readelf -d "$binary" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')"
  case ":$runpath:" in *::*) echo "$binary: empty RUNPATH entry in '$runpath'"; exit 1 ;; esac
done

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_installed "$scratch/prefix/bin/quillmark" "$scratch/prefix" "$scratch/prefix/lib/python3.11/dist-packages"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
check_installed "$scratch/usr/bin/quillmark" "$scratch/usr" "$scratch/usr/lib/python3/dist-packages"
echo "cmake --install: ok"

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -G DEB >cpack.log 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
deb="$(ls "$scratch"/quillmark_*.deb)"
dpkg-deb --field "$deb" Depends | grep 'libc6' >/dev/null
dpkg-deb --field "$deb" Recommends | grep "python3 (>= 3.11~)" >/dev/null
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has no other packages, so its dependencies are not there.
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless --log=/dev/null -i "$deb" >/dev/null 2>&1
dpkg --root="$root" --status quillmark | grep 'Status: install ok installed' >/dev/null
check_installed "$root/usr/bin/quillmark" "$root/usr" "$root/usr/lib/python3/dist-packages"
echo "Debian package: ok"
