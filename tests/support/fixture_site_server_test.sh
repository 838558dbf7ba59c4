#!/bin/sh
# The fixture site server started in the background, as the README shows it:
# its standard input is /dev/null, yet it serves until SIGTERM, then exits 0.
# Usage: fixture_site_server_test.sh SERVER
set -eu
server=$1
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Made before the server starts, which opens it in the background.
: >"$work/out"
"$server" </dev/null >>"$work/out" &
pid=$!
tries=0
while [ "$(wc -l <"$work/out")" -lt 2 ]; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || { echo "the server printed no address"; exit 1; }
  kill -0 "$pid" 2>/dev/null || { echo "the server ended by itself"; exit 1; }
  sleep 0.1
done
proxy=$(head -1 "$work/out")
page=$(awk 'NR == 2 { print $2 }' "$work/out")
body=$(env -u no_proxy -u NO_PROXY http_proxy="$proxy" curl -s -m 10 "$page")
case "$body" in
  *"<title>"*) ;;
  *) echo "no play page from $page through $proxy: $body"; exit 1 ;;
esac
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "the server ended with status $status after SIGTERM"; exit 1; }
echo "served $page through $proxy until SIGTERM"
