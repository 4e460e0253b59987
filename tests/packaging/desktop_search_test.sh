#!/usr/bin/env bash
# Desktop search as a user sets it up: the shared MIME entry installed into a
# scratch XDG data folder, the recoll lines added to a scratch configuration
# folder, and recollindex over builder documents with and without an
# extension. A word of each document's text finds that document.
set -euo pipefail
# Pipes end in "grep PATTERN >/dev/null", not "grep -q" (see package_test.sh).
source_root="$1"
build="$2"
awbuild="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for tool in recollindex recollq update-mime-database xdg-mime; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_DATA_DIRS="$scratch/share:/usr/share"
export PATH="$build/bin:$PATH"
mkdir -p "$HOME" "$scratch/share/mime/packages" "$scratch/docs"
cp "$source_root/packaging/mime/quillmark-appleworks.xml" "$scratch/share/mime/packages/"
update-mime-database "$scratch/share/mime"

# One word of its own in each document; old Macs wrote names without an extension.
declare -A words=([letter.cwk]=quillwort [report.CWK]=bramblefinch [Old\ Letter]=marshwidget [memo]=fennelgrove)
for name in "${!words[@]}"; do
  printf 'text\n  run "An old note about %s and more."\nend\n' "${words[$name]}" | "$awbuild" - "$scratch/docs/$name" >/dev/null
done
echo "not a document" >"$scratch/docs/notes.txt"

# recoll asks xdg-mime only for names its mimemap does not know: those without an extension.
for name in "Old Letter" memo; do
  type="$(xdg-mime query filetype "$scratch/docs/$name")"
  [ "$type" = application/x-appleworks ] || { echo "xdg-mime calls $name $type"; exit 1; }
done

config="$scratch/recoll"
mkdir -p "$config"
printf 'topdirs = %s\nloglevel = 2\nnoaspell = 1\n' "$scratch/docs" >"$config/recoll.conf"
for file in mimemap mimeconf mimeview; do cp "$source_root/packaging/recoll/$file" "$config/$file"; done
recollindex -c "$config" >"$scratch/index.log" 2>&1 || { cat "$scratch/index.log"; exit 1; }

for name in "${!words[@]}"; do
  found="$(recollq -c "$config" -b "${words[$name]}" 2>/dev/null)"
  grep -F "file://$scratch/docs/$name" <<<"$found" >/dev/null ||
    { echo "searching for ${words[$name]} did not find $name: $found"; cat "$scratch/index.log"; exit 1; }
done
echo "desktop search: ok"
