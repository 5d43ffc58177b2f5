#!/bin/sh
# Each program runs on its own: it imports only DLLs that come with Windows.
# Usage: imports.sh OBJDUMP PROGRAM.exe...
objdump=$1
shift
fails=0
for exe in "$@"; do
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || { echo "FAIL $exe: no import table found"; fails=1; }
  for dll in $dlls; do
    case $dll in
      kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | advapi32.dll | user32.dll | shell32.dll | ws2_32.dll) ;;
      *) echo "FAIL $exe imports $dll, which Windows does not have"; fails=1 ;;
    esac
  done
  echo "$exe: $(echo $dlls)"
done
exit $fails
