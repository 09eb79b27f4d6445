# Sourced by the scripts that build: the folders they share and the one way each is configured, so
# that a script configuring a folder that another configured first keeps its flags (new flags would
# rebuild all of it).
configure_build() { # folder, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLINGSHOT_WERROR=ON "$@" >/dev/null
}

# No debug information: it doubles the compile time on a small machine.
configure_test_build() {
    configure_build build/test -DCMAKE_CXX_FLAGS_DEBUG="-O1"
}

# Line tables only (-g1): a sanitizer's report still names each frame's function, file and line, and
# the build takes a third less time than with full debug information.
configure_sanitizer_build() {
    configure_build build/asan -DSLINGSHOT_SANITIZE=ON -DSLINGSHOT_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
}
