#!/usr/bin/env bash
# scripts/soak fails on each fault it watches for, planted by a stand-in for the game, and passes a
# clean run.   Usage: soak-script-test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/soak" "$work/scripts/soak"
failures=0

# The stand-in plays a run as the game logs one, or reads the save back; SOAK_FAULT plants a fault.
cat >"$work/game" <<'GAME'
#!/usr/bin/env bash
if [ "$1" = save ]; then
    [ "$SOAK_FAULT" = broken_save ] && { echo "save.json: expected a JSON object" >&2; exit 1; }
    echo '{"level": 3}'
    exit 0
fi
while [ $# -gt 0 ]; do [ "$1" = --data-dir ] && data=$2; shift; done
mkdir -p "$data/analytics"
echo '{"seq":1,"name":"level_finish"}' >>"$data/analytics/events.jsonl"
echo "[00:00:01.000] [info] Slingshot starting"
case $SOAK_FAULT in
error_line) echo "[00:00:02.000] [error] GameSystem: the wave list is empty" ;;
sanitizer) echo "==77==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000011" ;;
undefined) echo "src/game/Door.cpp:12:5: runtime error: signed integer overflow" ;;
crash) exit 134 ;;
growing_memory | steady_memory)
    # Holds 8 MB, then adds 6 MB every 0.3 s (or nothing) for 6 s.
    exec python3 -c 'import sys, time
held = [bytearray(8 << 20)]
for _ in range(20):
    if sys.argv[1] == "growing_memory": held.append(bytearray(6 << 20))
    time.sleep(0.3)' "$SOAK_FAULT" ;;
esac
exit 0
GAME
chmod +x "$work/game"

# Each case: the fault, the status expected, and whether the runs are short on purpose (the stand-in's
# runs end at once, too soon for their memory to be judged, except for the two memory cases).
for case in "clean 0 short" "clean 1 long" "steady_memory 0 long" "error_line 1 short" "sanitizer 1 short" \
    "undefined 1 short" "crash 1 short" "broken_save 1 short" "growing_memory 1 long"; do
    set -- $case
    short=0
    [ "$3" = short ] && short=1
    out=$(SOAK_FAULT=$1 SLINGSHOT_SOAK_GAME="$work/game" SLINGSHOT_SOAK_DIR="$work/soak" \
        SLINGSHOT_SOAK_SHORT_RUNS=$short bash "$work/scripts/soak" 0 2>&1)
    status=$?
    if [ "$status" -ne "$2" ]; then
        echo "FAIL: scripts/soak with the fault $1 exited with $status, expected $2:"
        echo "$out"
        failures=$((failures + 1))
    fi
    case $1:$3:$out in
    clean:short:*"1 runs, 1 levels played, 0 failed runs"*) ;;
    clean:short:*) echo "FAIL: the clean run's summary is wrong:"; echo "$out"; failures=$((failures + 1)) ;;
    clean:long:*"FAULT: memory not judged: "*" samples, 8 needed"*) ;;
    clean:long:*) echo "FAIL: the run too short to judge is not named:"; echo "$out"; failures=$((failures + 1)) ;;
    error_line:*"FAULT: error lines: "*"the wave list is empty"*) ;;
    error_line:*) echo "FAIL: the error line is not shown:"; echo "$out"; failures=$((failures + 1)) ;;
    esac
done

[ $failures -eq 0 ] && echo "soak script: ok"
exit $((failures > 0))
