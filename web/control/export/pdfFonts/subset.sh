#!/usr/bin/env bash
# Rebuilds the PDF's fonts and the table of what they print. The fonts are DejaVu Sans from
# Debian's fonts-dejavu-core, cut to the letters of the languages sung and read in our churches
# (Latin with its African and Vietnamese extensions, Greek, Cyrillic, Hebrew with its points)
# and the punctuation around them, without hinting: the PDF code loads them on the first PDF, so
# every kilobyte counts. Arabic is left out on purpose: it needs shaping, which the PDF cannot do.
# Needs: apt-get install fonts-dejavu-core fonttools. Run from anywhere; commit what it writes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src=/usr/share/fonts/truetype/dejavu
ranges=(
  U+0020-007E U+00A0-036F        # ASCII, Latin-1, Extended A and B, IPA (ɛ ɔ ŋ ɓ ɗ), combining marks
  U+0370-03FF U+1F00-1FFF        # Greek, with the polytonic letters
  U+0400-052F U+2DE0-2DFF U+A640-A69F # Cyrillic
  U+0590-05FF U+FB1D-FB4F        # Hebrew, points and presentation forms
  U+1AB0-1AFF U+1D00-1EFF U+2C60-2C7F U+A720-A7FF # rarer Latin, Vietnamese
  U+2000-209F U+20A0-20CF U+2100-218F U+2E00-2E7F # punctuation, super/subscripts, currency, ™ №, Ⅰ ½
  U+2190-2195 U+21D0-21D5 U+2303 # ← → ⇒ and the ⌃ some Bibles print for a plural "you"
  U+25A0-25A1 U+25AA-25AB U+25B6 U+25BA U+25C0 U+25C4 U+25C6-25C7 U+25CB U+25CF # ■ □ ▶ ◆ ○ ●
  U+2605-2606 U+2610-2612 U+2629 U+2661 U+2665 U+2669-266F # ★ ☐ ☩ ♥ ♪ ♫
  U+2713-2718 U+271D-2720        # ✓ ✗ ✝ ✞
  U+FB00-FB06 U+FFFD
)
unicodes="$(IFS=,; echo "${ranges[*]}")"
faces=(DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique)
for face in "${faces[@]}"; do
  pyftsubset "$src/$face.ttf" --unicodes="$unicodes" --no-hinting --layout-features='' \
    --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM --output-file="$here/$face.ttf"
done
# The characters every face has, as code point ranges: what the dialog may promise before the
# fonts are loaded.
"${PYTHON:-/usr/bin/python3}" - "$here/../pdfFontCoverage.ts" "${faces[@]/#/$here/}" <<'PY'
import sys
from fontTools.ttLib import TTFont
out, *fonts = sys.argv[1:]
common = None
for f in fonts:
    codes = set(TTFont(f + ".ttf").getBestCmap())
    common = codes if common is None else common & codes
runs, start, prev = [], None, None
for c in sorted(common):
    if start is None:
        start = prev = c
    elif c == prev + 1:
        prev = c
    else:
        runs.append((start, prev)); start = prev = c
runs.append((start, prev))
body = "\n".join(f"  [0x{a:04x}, 0x{b:04x}]," for a, b in runs)
with open(out, "w") as fh:
    fh.write(
        "// Written by pdfFonts/subset.sh: the code points that every face of the PDF's font prints,\n"
        "// as inclusive ranges in ascending order.\n"
        "export const pdfFontRanges: readonly (readonly [number, number])[] = [\n"
        f"{body}\n];\n"
    )
PY
