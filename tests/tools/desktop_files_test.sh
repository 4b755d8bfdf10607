#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass the desktop's own
# validators, and every icon PNG has the pixel size its folder names.
# usage: desktop_files_test.sh BUILD-SHARE-FOLDER ICONS-FOLDER
set -euo pipefail
share=$1 icons=$2
status=0
desktop-file-validate "$share/applications/vorlix.desktop" || status=1
appstreamcli validate --no-net --explain "$share/metainfo/com.densworthy.vorlix.metainfo.xml" || status=1
count=0
while IFS= read -r png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [[ "$size" == "$folder" ]] || { echo "$png is $size, not $folder"; status=1; }
  count=$((count + 1))
done < <(find "$icons" -name '*.png')
((count == 8)) || { echo "$count icon PNGs, not one for each of the 8 sizes"; status=1; }
exit $status
