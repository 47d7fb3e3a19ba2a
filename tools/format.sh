#!/bin/sh
# The project's layout (.clang-format) over src/, tools/ and tests/:
#   tools/format.sh check   lists every file clang-format would change (exit 1 if any)
#   tools/format.sh apply   rewrites them in place
# Hand-aligned tables are fenced with `// clang-format off` and `// clang-format on`.
set -eu
cd "$(dirname "$0")/.."
mode=${1:-check}
format=${CLANG_FORMAT:-clang-format}
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' 2>/dev/null) ||
    files=$(find src tools tests -name '*.cpp' -o -name '*.h' | sort)
case $mode in
check)
    # shellcheck disable=SC2086
    $format --dry-run -Werror $files ;;
apply)
    # shellcheck disable=SC2086
    $format -i $files ;;
*)
    echo "usage: tools/format.sh check|apply" >&2
    exit 2 ;;
esac
