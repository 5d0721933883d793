# Sourced by the scripts that build: configures a build tree with Ninja and the compiler cache.
#   configure_tree FOLDER [cmake arguments...]

# Paths inside the tree hash relative to it, so another checkout reuses the compiler cache; the
# files compiled with precompiled headers are cached as well. On a miss the cache reads the
# compiler's own list of included files instead of running the preprocessor first, so a cold
# cache adds next to nothing to a build.
export CCACHE_BASEDIR="$PWD"
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_DEPEND=true

configure_tree() {
  local folder=$1; shift
  # a tree that another generator made is configured again from the start
  if [ -f "$folder/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$folder/CMakeCache.txt"; then
    rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
  fi
  cmake -G Ninja -S . -B "$folder" \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" > /dev/null
}
