# Sourced by ./run and ./test, in the clone's top folder. Under sudo the
# clone stays the user's: whatever writes in it (configuring, building,
# testing) runs as the user who ran sudo, and only what sudo was asked for
# runs as root (installing packages, and the program ./run starts). A run
# without sudo, or one in a clone of root's own, is left as it is.

# The command that runs what follows it as the builder (empty: as this
# process), and the builder's name, for messages.
kq_as_builder=()
kq_builder=$(id -un)

if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] &&
   [ "$(stat -c %u .)" = "$SUDO_UID" ]; then
  if ! kq_account=$(getent passwd "$SUDO_UID"); then
    echo "kq314: the user who ran sudo (user id $SUDO_UID) has no account on this machine to build as." >&2
    exit 1
  fi
  IFS=: read -r kq_builder _ _ kq_group _ kq_home kq_shell <<<"$kq_account"
  # setpriv changes nothing but the ids, needs no sudo and no login session,
  # and comes with every Debian system. The environment becomes his: his
  # home and name, and none of root's own folders (a cache in root's
  # runtime folder would be out of his reach).
  kq_as_builder=(setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$kq_group}" --init-groups
                 env -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
                     -u XDG_STATE_HOME -u MAIL
                     HOME="$kq_home" USER="$kq_builder" LOGNAME="$kq_builder" SHELL="$kq_shell")
fi

as_builder() { "${kq_as_builder[@]}" "$@"; }

# Stops where the builder may not write (or read) something in the build
# folder $1, which `$2` makes: a build there as root, by an earlier
# `sudo $2`, leaves it root's, and CMake would say so in a page of errors.
# The step it advises gives the files back and loses none of them: the
# program keeps the user's settings in its build folder.
check_build_folder() {
  local folder=$1 maker=$2 blocked owner subject where who
  [ -e "$folder" ] || return 0
  blocked=$(as_builder find "$folder" \( ! -readable -o ! -writable -o -type d ! -executable \) \
            -print -quit 2>/dev/null) || true
  [ -n "$blocked" ] || return 0
  owner=$(stat -c %U "$blocked")
  subject="$folder/"
  [ "$blocked" = "$folder" ] || subject="$blocked in $folder/"
  where=$(printf '%q' "$PWD/$folder")
  who=$(printf '%q' "$kq_builder")
  if [ "$owner" = "$kq_builder" ]; then
    echo "kq314: $kq_builder may not write $subject; make it writable again with: chmod -R u+rwX $where" >&2
  else
    [ "$owner" = root ] && owner="root from an earlier \`sudo $maker\`"
    echo "kq314: $subject belongs to $owner, so $kq_builder cannot build there;" \
         "give it back with: sudo chown -R $who: $where" >&2
  fi
  exit 1
}
