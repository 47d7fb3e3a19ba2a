#!/bin/sh
# The size limits of .clang-tidy (lines, statements, branches, nesting, parameters and
# cognitive complexity of every function) over the game's sources and the tools, from the
# compile commands of a build folder:
#   tools/tidy.sh [BUILD_FOLDER]           exit 1 when a function is over a limit
#   tools/tidy.sh BUILD_FOLDER measure     the largest figures of src/ and of tools/, the
#                                          limits to write into .clang-tidy and tools/.clang-tidy
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
mode=${2:-check}
tidy=${CLANG_TIDY:-clang-tidy}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "tidy: $build/compile_commands.json is missing (configure the build first)" >&2
    exit 2
fi
# The project's files (from git when this is a checkout, else every source under src/ and tools/).
files=$(git ls-files 'src/*.cpp' 'tools/*.cpp' 2>/dev/null) || files=$(find src tools -name '*.cpp' | sort)
# Only the files the build compiles (the platform's other systems are not in it).
compiled() {
    for f in $files; do
        grep -q "\"file\": \".*/$f\"" "$build/compile_commands.json" && echo "$f"
    done
    return 0
}
if [ "$mode" = measure ]; then
    zero="{Checks: '-*,readability-function-size,readability-function-cognitive-complexity', CheckOptions: [
        {key: readability-function-size.LineThreshold, value: 0},
        {key: readability-function-size.StatementThreshold, value: 0},
        {key: readability-function-size.BranchThreshold, value: 0},
        {key: readability-function-size.ParameterThreshold, value: 0},
        {key: readability-function-cognitive-complexity.Threshold, value: 0}]}"
    compiled | xargs -P "${JOBS:-4}" -n 8 "$tidy" -p "$build" --quiet --extra-arg=-w --config="$zero" 2>/dev/null |
        awk '
        / (warning|error): function .* has cognitive complexity of / {
            dir = $0 ~ /\/tools\// ? "tools" : "src"
            v = $0; sub(/.*complexity of /, "", v); sub(/ .*/, "", v)
            if (v + 0 > max[dir, "cognitive complexity"]) max[dir, "cognitive complexity"] = v + 0
        }
        / (warning|error): function .* exceeds / { dir = $0 ~ /\/tools\// ? "tools" : "src" }
        / note: [0-9]+ (lines including|statements|branches|parameters)/ {
            v = $0; sub(/.*note: /, "", v); n = v + 0; sub(/^[0-9]+ /, "", v); sub(/ .*/, "", v)
            if (n > max[dir, v]) max[dir, v] = n
        }
        END {
            split("lines statements branches parameters", k, " ")
            for (d = 1; d <= 2; d++) {
                dir = d == 1 ? "src" : "tools"
                for (i = 1; i <= 4; i++) printf "%s %s %d\n", dir, k[i], max[dir, k[i]]
                printf "%s cognitive-complexity %d\n", dir, max[dir, "cognitive complexity"]
            }
        }'
    exit 0
fi
status=0
compiled | xargs -P "${JOBS:-4}" -n 8 "$tidy" -p "$build" --quiet --extra-arg=-w 2>/dev/null || status=1
exit $status
