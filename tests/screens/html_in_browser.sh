#!/usr/bin/env bash
# The HTML picture in a browser: `tsy render --html` of a few corpus screens
# is opened in headless Chromium, and the text of the page's <pre> as the
# browser's DOM holds it must equal, row for row, the text part of the
# memory display's dump of the same screen painted by corpus_paint (loaded
# and painted, before any go loop shows a prompt or selects a field).
# Exits 77 (skipped) when Chromium is not installed.
#   html_in_browser.sh TSY CORPUS_PAINT CORPUS_DIR
set -euo pipefail
tsy=$1 paint=$2 dir=$3
browser=
for b in chromium chromium-browser google-chrome; do
  if command -v "$b" >/dev/null; then
    browser=$b
    break
  fi
done
if [ -z "$browser" ]; then
  echo "SKIPPED: no chromium on PATH (scripts/install-deps.sh installs it)"
  exit 77
fi
command -v python3 >/dev/null || { echo "SKIPPED: no python3 to read the DOM"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/panelix-html.XXXXXX")
trap 'rm -rf "$work"' EXIT
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
file=$dir/corpus.tsy
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The text of the first <pre> of a serialised DOM, its entities decoded.
pre_text() {
  python3 -c '
import html.parser, sys
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.depth = 0; self.done = False; self.out = []
    def handle_starttag(self, tag, attrs):
        if tag == "pre" and not self.done: self.depth += 1
        elif self.depth and tag == "br": self.out.append("\n")
    def handle_endtag(self, tag):
        if tag == "pre" and self.depth:
            self.depth -= 1; self.done = True
    def handle_data(self, data):
        if self.depth: self.out.append(data)
p = P(); p.feed(sys.stdin.read())
sys.stdout.write("".join(p.out))
'
}

for s in text_kinds attributes markup_text borders_1 decorations nested_dependent; do
  if ! "$tsy" render "$file" "$s" --html -o "$work/$s.html" 2>"$work/$s.err"; then
    fail "$s: tsy render: $(cat "$work/$s.err")"
    continue
  fi
  "$paint" "$file" "$s" "$work/$s.dump" || { fail "$s: corpus_paint failed"; continue; }
  sed '/^--$/,$d' "$work/$s.dump" >"$work/$s.want"
  if ! timeout 120 "$browser" --headless --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    "${sandbox[@]}" --user-data-dir="$(mktemp -d "$work/profile.XXXXXX")" \
    --dump-dom "file://$work/$s.html" >"$work/$s.dom" 2>"$work/$s.browser.err"; then
    fail "$s: $browser did not load the page"
    tail -5 "$work/$s.browser.err" || true
    continue
  fi
  pre_text <"$work/$s.dom" >"$work/$s.got"
  # Each row one line; a final line end is the page's own business.
  [ -n "$(tail -c1 "$work/$s.got")" ] && echo >>"$work/$s.got"
  if ! cmp -s "$work/$s.want" "$work/$s.got"; then
    fail "$s: the browser's text differs from the screen dump (dump, then browser)"
    diff "$work/$s.want" "$work/$s.got" | head -20 || true
  fi
done
if [ $failures -ne 0 ]; then
  echo "$failures picture(s) differ"
  exit 1
fi
echo "the browser shows the screen dumps' text"
