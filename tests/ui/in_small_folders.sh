#!/bin/sh
# Runs a test program in a mount namespace of its own (unshare, as any user where user
# namespaces are allowed) with two data folders nothing else sees: a read-only one and a full
# one of 512 KiB, named by HAYAKUCHI_TEST_READ_ONLY_DATA and HAYAKUCHI_TEST_FULL_DATA. As root a
# permission bit does not stop a write; a read-only mount and a full file system do, for anyone.
# Root needs no user namespace, and in a chroot (CI's new root) it can make none; there the
# root is no mount point, so the namespace keeps the mounts' propagation, which is safe only
# where the temporary folder's mount is private (nothing mounted below it shows outside).
# Exits 77 (skipped) where no such namespace can be made.
# Usage: in_small_folders.sh PROGRAM [ARGUMENTS...]
if unshare --user --map-root-user --mount true 2>/dev/null; then
    namespace="unshare --user --map-root-user --mount"
elif [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    namespace="unshare --mount"
elif [ "$(id -u)" -eq 0 ] &&
    [ "$(findmnt -n -o PROPAGATION --target "${TMPDIR:-/tmp}")" = private ] &&
    unshare --mount --propagation unchanged true 2>/dev/null; then
    namespace="unshare --mount --propagation unchanged"
else
    echo "no mount namespace can be made here" >&2
    exit 77
fi
# shellcheck disable=SC2086 # the command's words
exec $namespace sh -c '
    set -e
    base=$(mktemp -d)
    mkdir "$base/read-only" "$base/full"
    mount -t tmpfs -o ro,size=64k tmpfs "$base/read-only"
    mount -t tmpfs -o size=512k tmpfs "$base/full"
    export HAYAKUCHI_TEST_READ_ONLY_DATA="$base/read-only" HAYAKUCHI_TEST_FULL_DATA="$base/full"
    status=0
    "$@" || status=$?
    umount "$base/read-only" "$base/full"
    rm -r "$base"
    exit $status
' in_small_folders "$@"
