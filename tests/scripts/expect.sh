# What the script tests share. Source it; end the test with ((failures == 0)).

failures=0

# expect WANTED COMMAND [ARGUMENT...]: runs the command and compares what it
# prints with WANTED, saying ok or FAIL.
expect() {
    local wanted="$1" got
    shift
    got="$("$@")"
    if [[ "$got" == "$wanted" ]]; then
        echo "ok: $*"
    else
        echo "FAIL: $*: expected '$wanted', got '$got'"
        failures=$((failures + 1))
    fi
}
