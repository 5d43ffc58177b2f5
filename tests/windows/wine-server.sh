#!/bin/sh
# Makes wine's Windows folder (once: it stays in the build tree) and starts a
# wine server that stays up, so that each program started after it does not
# pay for the server's start; or stops that server.
# Usage: wine-server.sh start|stop PREFIX WINE...
action=$1
export WINEPREFIX=$2
shift 2
export WINEDEBUG=-all
# No offer to install wine's .NET and HTML engines.
export WINEDLLOVERRIDES=mscoree,mshtml=
server=wineserver
case $action in
  start)
    # The server and the services wine starts with it stay up after this
    # script: they must not hold its output open, or CTest waits for them.
    # -p: the server stays up after the last program ends, until -k.
    # One that is up already (status 2) serves as well.
    "$server" -p </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$@" wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }
    fi
    # A program runs: the services are up.
    "$@" cmd /c exit 0 </dev/null >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }
    ;;
  stop)
    "$server" -k 2>/dev/null
    exit 0
    ;;
esac
