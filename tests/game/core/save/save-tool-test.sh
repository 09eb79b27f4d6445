#!/usr/bin/env bash
# The save tool end to end: show, set and reset in a data folder of their own, values outside their range
# refused, and a broken file that is reported and left in place, or moved aside by reset.
# Usage: save-tool-test.sh SLINGSHOT_BINARY
set -u
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
file=$data/TavrineSaves/gs
failures=0
expect() { # description, command status, expected status
    if [ "$2" -ne "$3" ]; then
        echo "FAIL: $1 (status $2, expected $3)"
        failures=$((failures + 1))
    fi
}
contains() { # description, text, fragment
    case "$2" in *"$3"*) ;; *) echo "FAIL: $1: no '$3' in:"; echo "$2"; failures=$((failures + 1)) ;; esac
}

out=$("$game" save show --data-dir "$data" 2>&1); expect "show without a file" $? 0
contains "show without a file" "$out" '"openUnitsCount": 2'
contains "show without a file" "$out" "no save file"
[ -e "$file" ] && { echo "FAIL: show wrote a file"; failures=$((failures + 1)); }

out=$("$game" save set money=250 level=4 experience=99 openUnitsCount=8 unitsLevel=5 isGdrpFirstShow=true --data-dir "$data" 2>&1)
expect "set" $? 0
out=$("$game" save show --data-dir "$data" 2>&1); expect "show after set" $? 0
contains "show after set" "$out" '"amount": 250'
contains "show after set" "$out" '"level": 4'
contains "show after set" "$out" '"experience": 99'
contains "show after set" "$out" '"openUnitsCount": 8'
contains "show after set" "$out" '"unitsLevel": 5'
contains "show after set" "$out" '"isGdrpFirstShow": true'
contains "show after set" "$out" '"isDirty": false'

before=$(od -An -tx1 "$file")
for bad in money=12x level= unknown=1 isDirty=yes money=2147483648 plain; do
    out=$("$game" save set "$bad" --data-dir "$data" 2>&1); expect "set $bad" $? 2
done
# Each value outside its meaning, with the range the message names (lock items and unitsMaxLevel from config.json).
while read -r bad range; do
    out=$("$game" save set "$bad" --data-dir "$data" 2>&1); expect "set $bad" $? 2
    contains "set $bad" "$out" "slingshot save: ${bad%%=*}: expected a whole number from $range (found '${bad#*=}')"
done <<'EOF'
level=-1 0 to 999999
level=2147483647 0 to 999999
money=-5 0 to 2147483647
unitsLevel=6 0 to 5
hpLevel=-1 0 to 999
damageLevel=1000 0 to 999
openUnitsCount=999 0 to 8
openUnitsCount=-1 0 to 8
experience=100 0 to 99
EOF
[ "$(od -An -tx1 "$file")" = "$before" ] || { echo "FAIL: a refused set changed the file"; failures=$((failures + 1)); }
out=$("$game" save frobnicate --data-dir "$data" 2>&1); expect "unknown command" $? 2

out=$("$game" save reset --data-dir "$data" 2>&1); expect "reset" $? 0
contains "reset" "$out" '"amount": 0'
contains "reset" "$out" '"level": 0'

printf 'not a save file' > "$file"
for command in show "set money=1"; do
    out=$("$game" save $command --data-dir "$data" 2>&1); expect "$command on a broken file" $? 1
    contains "$command on a broken file" "$out" "the save file is broken: $file: at byte 0: expected a stream that starts with a serialization header (found record type 110)"
done
[ "$(cat "$file")" = "not a save file" ] || { echo "FAIL: the broken file was not left in place"; failures=$((failures + 1)); }

out=$("$game" save reset --data-dir "$data" 2>&1); expect "reset on a broken file" $? 0
contains "reset on a broken file" "$out" "moved the broken file aside to $file.broken-"
contains "reset on a broken file" "$out" '"level": 0'
moved=$(ls "$file".broken-* 2>/dev/null)
[ "$(cat "$moved" 2>/dev/null)" = "not a save file" ] || { echo "FAIL: the broken file was not kept aside"; failures=$((failures + 1)); }
out=$("$game" save show --data-dir "$data" 2>&1); expect "show after resetting a broken file" $? 0

[ $failures -eq 0 ] && echo "save tool: ok"
exit $((failures > 0))
