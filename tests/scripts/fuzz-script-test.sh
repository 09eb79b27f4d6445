#!/usr/bin/env bash
# scripts/fuzz passes on the status of the fuzzer: a planted crash fails it, a clean run passes.
# Usage: fuzz-script-test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/test/tests/peer/files"
cp "$source_dir/scripts/fuzz" "$work/scripts/fuzz"
failures=0

# Stand-ins for the fuzz target: one that finds a crash as libFuzzer reports it, one that finds none.
cat > "$work/crashing-target" <<'TARGET'
#!/usr/bin/env bash
echo "==4242==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011"
echo "SUMMARY: AddressSanitizer: heap-buffer-overflow"
exit 1
TARGET
cat > "$work/clean-target" <<'TARGET'
#!/usr/bin/env bash
echo "Done 1000 runs in 1 second(s)"
TARGET
chmod +x "$work/crashing-target" "$work/clean-target"

for case in "crashing-target 1" "clean-target 0"; do
    set -- $case
    out=$(SLINGSHOT_FUZZ_TARGET="$work/$1" bash "$work/scripts/fuzz" 1 2>&1)
    status=$?
    if [ "$status" -ne "$2" ]; then
        echo "FAIL: scripts/fuzz with the $1 exited with $status, expected $2:"
        echo "$out"
        failures=$((failures + 1))
    fi
done
case "$(SLINGSHOT_FUZZ_TARGET="$work/crashing-target" bash "$work/scripts/fuzz" 1 2>&1)" in
*"==4242==ERROR"*"the fuzzer found a fault"*) ;;
*) echo "FAIL: the crash's report is not shown"; failures=$((failures + 1)) ;;
esac

[ $failures -eq 0 ] && echo "fuzz script: ok"
exit $((failures > 0))
