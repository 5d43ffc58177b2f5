#!/usr/bin/env bash
# ordalint-each --fix does not change who may read or write the file: its
# owner and group (in a setgid folder too), its mode with an ACL's mask, its
# ACL and extended attributes stay; a folder's default ACL does not come in;
# where an attribute cannot be copied the file is left as it is, with the
# reason. Skipped (77) where the file system keeps no ACLs or extended
# attributes, or setfacl is missing; the owner's cases run as root only.
# Usage: fix-access.sh ORDALINT_EACH_BINARY
each=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/testlib.sh"
cd "$tmp" || exit 2

printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>Boot</key><dict><key>Timeoutt</key><integer>5</integer></dict>\n</dict>\n</plist>\n' >slip.orig
command -v setfacl >/dev/null && command -v getfacl >/dev/null || { echo "skipped: no setfacl (Debian package acl)"; exit 77; }
touch probe
setfacl -m u:65534:r probe 2>/dev/null || { echo "skipped: this file system keeps no ACLs"; exit 77; }
python3 -c 'import os; os.setxattr("probe", "user.probe", b"1")' 2>/dev/null ||
  { echo "skipped: this file system keeps no user attributes"; exit 77; }

fixed() { grep -q "<key>Timeout</key>" "$1"; }
acl() { getfacl -cp "$1" 2>/dev/null; }

# An ACL with a mask narrower than the group's entry: mode, mask and entries
# all as they were (fchmod of the old mode alone made the mask group write).
cp slip.orig acl.plist
chmod 640 acl.plist
setfacl -m u:65534:rw,g::rw,m::r acl.plist
want_acl=$(acl acl.plist) want_mode=$(stat -c %a acl.plist)
"$each" --fix acl.plist >/dev/null 2>err
fixed acl.plist || fail "the file with an ACL was not fixed: $(cat err)"
[ "$(acl acl.plist)" = "$want_acl" ] || fail "the ACL became: $(acl acl.plist) (was: $want_acl)"
[ "$(stat -c %a acl.plist)" = "$want_mode" ] || fail "the mode became $(stat -c %a acl.plist) (was $want_mode)"
pass

# Extended attributes stay; a folder's default ACL, which the new file would
# inherit, does not come in where the file had none.
mkdir inherits
setfacl -d -m u:65534:rwx inherits
cp slip.orig inherits/config.plist
setfacl -b inherits/config.plist
chmod 600 inherits/config.plist
python3 -c 'import os; os.setxattr("inherits/config.plist", "user.origin", b"backup")'
want_acl=$(acl inherits/config.plist)
"$each" --fix inherits/config.plist >/dev/null 2>err
fixed inherits/config.plist || fail "the file in a folder with a default ACL was not fixed: $(cat err)"
[ "$(acl inherits/config.plist)" = "$want_acl" ] || fail "the folder's default ACL came in: $(acl inherits/config.plist)"
[ "$(stat -c %a inherits/config.plist)" = 600 ] || fail "the mode became $(stat -c %a inherits/config.plist)"
[ "$(python3 -c 'import os; print(os.getxattr("inherits/config.plist", "user.origin").decode())' 2>/dev/null)" = backup ] ||
  fail "the extended attribute was dropped"
pass

if [ "$(id -u)" = 0 ]; then
  # A setgid folder of another group: the file keeps its own group (root's
  # new file took the folder's, and the owner was only restored when it
  # differed from the process's).
  mkdir shared
  chgrp 65534 shared
  chmod 2775 shared
  cp slip.orig shared/config.plist
  chgrp 0 shared/config.plist
  "$each" --fix shared/config.plist >/dev/null 2>err
  fixed shared/config.plist || fail "the file in a setgid folder was not fixed: $(cat err)"
  [ "$(stat -c %u:%g shared/config.plist)" = 0:0 ] || fail "in a setgid folder the owner became $(stat -c %u:%g shared/config.plist)"
  pass

  # An attribute that its owner cannot set again (a file capability needs
  # CAP_SETFCAP): the file is left as it is, and the line says why.
  mkdir capability
  chmod 755 "$tmp"
  cp slip.orig capability/config.plist
  chown -R 65534:65534 capability
  if python3 -c 'import os, struct; os.setxattr("capability/config.plist", "security.capability", struct.pack("<5I", 0x02000000, 1 << 10, 0, 0, 0))' 2>/dev/null; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$each" --fix capability/config.plist >out 2>err
    status=$?
    [ $status = 1 ] && grep -qx "ordalint-each: capability/config.plist: cannot copy the extended attribute security.capability to $tmp/capability/.ordalint-......: Operation not permitted: left as it is" err ||
      fail "an attribute that cannot be copied: status $status, $(cat err)"
    cmp -s capability/config.plist slip.orig || fail "the file whose attribute cannot be copied was changed"
    [ "$(ls -A capability)" = config.plist ] || fail "a temporary file was left: $(ls -A capability)"
    pass
  else
    echo "note: no file capabilities here; the refusal is not tried"
  fi
fi

echo "$passes passed, $fails failed"
[ $fails = 0 ]
