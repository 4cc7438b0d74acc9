#!/bin/sh
# Makes a shipped code table from its UTF-8 source: Windows-1252, each line
# blank-filled to 34 characters (code, separator, 30 of description), ended
# by CRLF.
set -e
iconv -f UTF-8 -t WINDOWS-1252 "$1" | awk '{ printf "%-34.34s\r\n", $0 }' > "$2.tmp"
mv "$2.tmp" "$2"
