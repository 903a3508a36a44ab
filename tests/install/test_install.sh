#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a workshop would: the layout, the menu entry, and the
# printer list of a user who cannot write the program folder (kept in the user's config folder, seeded from the
# shipped list), next to the owner's copy that keeps writing into the program folder.
# Usage: test_install.sh CMAKE BUILD_DIR. Exit 77 (skipped) when no unprivileged user can be used.
set -euo pipefail
CMAKE=$1
BUILD=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/lu-install.XXXXXX")
P=$T/prefix
PROG=$P/lib/labelutility
cleanup() { chmod -R u+w "$T" 2>/dev/null || true; rm -rf "$T"; }
trap cleanup EXIT
chmod 755 "$T"

"$CMAKE" --install "$BUILD" --prefix "$P" >/dev/null

# --- Layout -------------------------------------------------------------------------------------------------------
for exe in labelutility labelutility-cli labelprinter-sim; do
  [ -x "$PROG/$exe" ] || fail "$PROG/$exe missing"
  [ "$(readlink -f "$P/bin/$exe")" = "$(readlink -f "$PROG/$exe")" ] || fail "bin/$exe does not lead to $PROG/$exe"
done
for f in files/Option.ini files/CompanyPrinterList_Label.txt files/UtilityForLabelLanguage.ini icons/icon.ico \
         PrtDll/PrtLangDll.so PrtDll/PrtCommandsDll.so PrtDll/PrtCommands.ini "FWUpdate/Dfu Update Tool" \
         libTSPL_SDK.so libCPCL_SDK.so libESC_SDK.so; do
  [ -f "$PROG/$f" ] || fail "$PROG/$f missing"
done
[ ! -e "$PROG/files/PrinterList.txt" ] || fail "a printer list was installed"
DESKTOP=$P/share/applications/labelutility.desktop
[ -f "$DESKTOP" ] || fail "desktop entry missing"
grep -qx 'Exec=labelutility' "$DESKTOP" || fail "desktop entry does not start labelutility"
grep -qx 'Icon=labelutility' "$DESKTOP" || fail "desktop entry names another icon"
for size in 16 32 48 128 256; do
  png=$P/share/icons/hicolor/${size}x${size}/apps/labelutility.png
  [ -f "$png" ] || fail "$png missing"
  # PNG signature, then the IHDR width and height (big-endian) at bytes 16..23.
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
  [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] \
    || fail "$png is not ${size}x${size}"
done
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$DESKTOP" || fail "desktop-file-validate refused the desktop entry"
fi

# Runs the installed CLI through its launcher with a clean environment; HOME and extra variables as given.
cli_env() { env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

# --- The owner of the program folder: the list stays in files/, as in build/bin ----------------------------------
OWNER_HOME=$T/owner-home
mkdir -p "$OWNER_HOME"
cli_env HOME="$OWNER_HOME" "$P/bin/labelutility-cli" add "Spruce S300" NET NET,192.168.0.31 >/dev/null \
  || fail "the owner's add failed"
grep -q 'Spruce S300|NET|NET,192.168.0.31' "$PROG/files/PrinterList.txt" || fail "the owner's list is not in files/"
[ ! -e "$OWNER_HOME/.config/labelutility" ] || fail "the owner's list went to the config folder"
[ ! -e "$OWNER_HOME/.cache/labelutility" ] || fail "a cache folder was made for a writable program folder"

# --- A user who cannot write the program folder -------------------------------------------------------------------
# The shipped list the user's own starts from; then the whole program folder becomes read-only, as in /usr/lib.
printf 'Pine P200|COM|COM1,BAUDRATE_9600\r\n' > "$PROG/files/PrinterList.txt"
chmod -R a-w "$PROG"
before=$(cd "$PROG" && find . -type f -print0 | sort -z | xargs -0 sha256sum)

USER_HOME=$T/user-home
mkdir -p "$USER_HOME"
if [ "$(id -u)" -eq 0 ]; then
  id nobody >/dev/null 2>&1 || { echo "no user 'nobody' to drop to"; exit 77; }
  chown nobody "$USER_HOME"
  AS_USER=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  "${AS_USER[@]}" test -x "$P/bin/labelutility-cli" || { echo "'nobody' cannot reach $T"; exit 77; }
  "${AS_USER[@]}" test ! -w "$PROG/files" || fail "'nobody' can write the program folder"
else
  AS_USER=()
fi
run_user() { "${AS_USER[@]}" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$USER_HOME" "$@"; }

run_user "$P/bin/labelutility-cli" add "Spruce S300" NET NET,192.168.0.33 >/dev/null || fail "the user's add failed"
LIST=$USER_HOME/.config/labelutility/PrinterList.txt
[ -f "$LIST" ] || fail "no list under the user's config folder"
[ "$(cat "$LIST")" = "$(printf 'Pine P200|COM|COM1,BAUDRATE_9600\r\nSpruce S300|NET|NET,192.168.0.33\r')" ] \
  || fail "the user's list is not the shipped one plus the new printer: $(od -c "$LIST" | head -5)"
run_user "$P/bin/labelutility-cli" list | grep -q 'NET,192.168.0.33' || fail "list does not show the user's printer"

# XDG_CONFIG_HOME moves the user's list; it starts again from the shipped one.
run_user XDG_CONFIG_HOME="$USER_HOME/cfg" "$P/bin/labelutility-cli" add "Spruce S300" USB USB >/dev/null \
  || fail "add with XDG_CONFIG_HOME failed"
[ "$(cat "$USER_HOME/cfg/labelutility/PrinterList.txt")" = "$(printf 'Pine P200|COM|COM1,BAUDRATE_9600\r\nSpruce S300|USB|USB\r')" ] \
  || fail "XDG_CONFIG_HOME was not followed"

after=$(cd "$PROG" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
[ "$before" = "$after" ] || fail "the program folder changed"
echo "install test passed"
