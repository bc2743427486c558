# A private X server for the GUI tests and scripts/run; source this file.
#   xvfb_start LOG [WxHxD]  starts Xvfb on a display number it picks itself
#                           (-displayfd) and exports DISPLAY; returns once the
#                           server accepts connections. Default 1024x768x24.
#   xvfb_stop               stops it.
# -noreset: the server must not reset (and refuse connections for a moment)
# when its last client leaves, as it does between two programs of a test.

xvfb_start() {
  local log=$1 screen=${2:-1024x768x24} fifo number=
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-displayfd.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
  XVFB_PID=$!
  # The server writes its display number when it is ready; EOF if it ends first.
  read -r -t 60 number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    xvfb_stop
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
