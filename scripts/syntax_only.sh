#!/bin/sh
# The compiler launcher of the checks of files on their own
# (cmake/FilesAlone.cmake): runs the compile command it is given in
# syntax-only mode, so the compiler parses and checks the file and writes
# its list of headers (-MD) but no object, then leaves an empty file where
# the object would be, so the build tool counts the check as done until the
# file or one of its headers changes.
object=""
previous=""
for argument in "$@"; do
    [ "$previous" = "-o" ] && object="$argument"
    previous="$argument"
done
# The precompiled headers the checks share are compiled for real.
case "$object" in
*.gch | *.pch) exec "$@" ;;
esac
"$@" -fsyntax-only || exit
[ -n "$object" ] && : >"$object"
