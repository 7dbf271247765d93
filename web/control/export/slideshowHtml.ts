// An item, or the whole programme, as a stand-alone HTML slideshow: a single file that runs
// offline in any browser, without the system. Each slide is laid out on the projector's
// 1920 × 1080 stage with the projector's own font sizes, and the stage is scaled to the window,
// so a verse wraps into the same lines at any screen size. Every piece of item text is escaped,
// so lyrics can never become markup.
import type { Item } from "../library/records";
import type { Slide, SlideText } from "../../sync/liveState";
import { restingFigure } from "../../render/countdown";
import { scriptureFit, SONG_LINE_HEIGHT, SONG_SIDE, songFontSize } from "./slideshowFit";
import type { EmbeddedFont } from "./slideshowFonts";

const entities: Readonly<Record<string, string>> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
};

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => entities[c]);
}

// The projector's stage. Its size and the typefaces below are written out here rather than
// imported from the stage views' modules, which the output pages load first: a binding shared
// with this chunk would weigh on every output page.
const STAGE_WIDTH = 1920;
const STAGE_HEIGHT = 1080;

export const DISPLAY_FAMILY = "Outfit Variable";
export const SERIF_FAMILY = "Fraunces Variable";
export const SANS_FAMILY = "Inter Variable";

/** The projector's font stacks (render/typography), with the families carried in the file. */
const DISPLAY_FONT = `"${DISPLAY_FAMILY}", "${SANS_FAMILY}", ui-sans-serif, system-ui, sans-serif`;
const SERIF_FONT = `"${SERIF_FAMILY}", Georgia, serif`;
const SANS_FONT = `"${SANS_FAMILY}", ui-sans-serif, system-ui, sans-serif`;

/** A length of `n` stage units: the stage's pixels at the window's scale. */
const u = (n: number) => `calc(${n} * var(--u))`;

const RING_BOX = 680;
const RING_RADIUS = 300;

const styleSheet = `:root{--u:min(calc(100vw / ${STAGE_WIDTH}),calc(100vh / ${STAGE_HEIGHT}))}
html,body{margin:0;height:100%;background:#0b0d12;color:#fff;font-family:system-ui,sans-serif;overflow:hidden}
body{background:radial-gradient(60% 80% at 15% 10%,#5b3dff88,transparent 70%),radial-gradient(55% 70% at 85% 70%,#22d3ee55,transparent 70%),#070912}
section{position:absolute;inset:0;display:none;align-items:center;justify-content:center;animation:in .5s ease}
section.on{display:flex}
@keyframes in{from{opacity:0}to{opacity:1}}
.stage{position:relative;flex:none;width:${u(STAGE_WIDTH)};height:${u(STAGE_HEIGHT)};text-shadow:0 ${u(2)} ${u(24)} rgb(0 0 0/.55),0 ${u(1)} ${u(3)} rgb(0 0 0/.6)}
.c{position:absolute;inset:0;display:flex;flex-direction:column;justify-content:center}
.song,.ann,.count,.single{align-items:center;text-align:center}
.song{padding:0 ${u(SONG_SIDE)};font-family:${DISPLAY_FONT};font-weight:600;letter-spacing:-.01em;line-height:${SONG_LINE_HEIGHT}}
.ann{padding:0 ${u(180)};font-family:${DISPLAY_FONT}}
h2{margin:0;font-size:${u(124)};line-height:1.02;font-weight:600;letter-spacing:-.02em}
.rule{width:${u(160)};height:${u(3)};margin:${u(40)} 0;border-radius:9999px;background:linear-gradient(90deg,transparent,rgb(255 255 255/.7),transparent)}
.ann .l{display:flex;flex-direction:column;gap:${u(12)};font-size:${u(54)};font-weight:300;color:rgb(255 255 255/.9)}
.count{font-family:${DISPLAY_FONT}}
.count h2{margin-bottom:${u(24)};font-size:${u(54)};font-weight:300;letter-spacing:.06em;color:rgb(255 255 255/.85);text-transform:uppercase}
.ring{position:relative;width:${u(RING_BOX)};height:${u(RING_BOX)}}
.ring svg{position:absolute;inset:0;width:100%;height:100%}
.ring .l{position:absolute;inset:0;display:flex;align-items:center;justify-content:center;font-size:${u(230)};font-weight:600;letter-spacing:-.04em;font-variant-numeric:tabular-nums}
.v,.v2{margin:0;font-family:${SERIF_FONT};line-height:1.3}
.pill{border-radius:9999px;background:rgb(255 255 255/.15);font-family:${SANS_FONT};font-weight:600;letter-spacing:.025em;white-space:nowrap}
.single{padding:0 ${u(180)}}
.single .r{margin:${u(48)} 0 0;display:flex;align-items:center;gap:${u(20)};font-family:${SANS_FONT};font-size:${u(34)};font-weight:500;color:rgb(255 255 255/.8)}
.single .r i{width:${u(64)};height:max(1px,${u(1)});background:rgb(255 255 255/.4)}
.single .pill{padding:${u(4)} ${u(16)};font-size:${u(24)}}
.stacked{gap:${u(50)};padding:0 ${u(180)}}
.stacked .v,.stacked .v2{line-height:1.28}
.stacked .v2{font-style:italic;color:rgb(255 255 255/.8)}
.stacked .r{margin:0;display:flex;align-items:center;gap:${u(24)};font-family:${SANS_FONT};font-size:${u(30)};font-weight:500;letter-spacing:.025em;color:rgb(255 255 255/.8);white-space:nowrap}
.stacked .r i{flex:1 1 0;height:max(1px,${u(1)});background:rgb(255 255 255/.25)}
.split{padding:0 ${u(120)}}
.split .row{display:flex;gap:${u(80)}}
.split .col{flex:1 1 0;min-width:0}
.split .col+.col{border-left:max(1px,${u(1)}) solid rgb(255 255 255/.2);padding-left:${u(80)}}
.split .r{margin:0 0 ${u(32)};display:flex;align-items:center;gap:${u(16)};font-family:${SANS_FONT};font-size:${u(30)};font-weight:500;color:rgb(255 255 255/.75)}
.split .pill{padding:${u(6)} ${u(20)};font-size:${u(26)};color:rgb(255 255 255/.9)}
.cr{position:absolute;left:${u(120)};right:${u(120)};bottom:${u(40)};margin:0;text-align:center;font-family:${SANS_FONT};font-size:${u(22)};color:rgb(255 255 255/.72);white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
footer{position:fixed;bottom:16px;right:24px;font-size:12px;opacity:.45}`;

// Clamped at both ends: the last slide stays up however often the presenter presses.
const script = `(function(){
var s=document.querySelectorAll("section"),n=document.getElementById("n"),i=0;
function show(){for(var k=0;k<s.length;k++)s[k].className=k===i?"on":"";n.textContent=s.length?(i+1)+"/"+s.length:"0/0"}
function go(d){i=Math.max(0,Math.min(s.length-1,i+d))}
document.addEventListener("keydown",function(e){
if(e.key==="ArrowRight"||e.key===" "||e.key==="PageDown"){go(1);e.preventDefault()}
else if(e.key==="ArrowLeft"||e.key==="PageUp"){go(-1);e.preventDefault()}
show()});
document.addEventListener("click",function(){go(1);show()});
show()})();`;

// Text runs in its own direction: a Hebrew passage reads from the right.
const sized = (size: number) => `dir="auto" style="font-size:${u(size)}"`;
const passage = (text: SlideText) => escapeHtml(text.lines.join(" "));
const pill = (version: string | undefined) =>
  version ? `<span class="pill">${escapeHtml(version)}</span>` : "";

function scriptureBody(slide: Slide): string {
  const { layout, size, secondary } = scriptureFit(slide);
  const text = slide.text;
  if (secondary && layout === "split") {
    const column = (t: SlideText, cls: string) =>
      `<div class="col"><p class="r">${pill(t.version)}<span>${escapeHtml(t.reference ?? "")}</span></p><p class="${cls}" ${sized(size)}>${passage(t)}</p></div>`;
    return `<div class="c split"><div class="row">${column(text, "v")}${column(secondary, "v2")}</div></div>`;
  }
  if (secondary) {
    const line = `${text.reference ?? ""} · ${text.version ?? ""} / ${secondary.version ?? ""}`;
    return `<div class="c stacked"><p class="v" ${sized(size)}>${passage(text)}</p><p class="r"><i></i><span>${escapeHtml(line)}</span><i></i></p><p class="v2" ${sized(0.92 * size)}>${passage(secondary)}</p></div>`;
  }
  return `<div class="c single"><p class="v" ${sized(size)}>${passage(text)}</p><p class="r"><i></i><span>${escapeHtml(text.reference ?? "")}</span>${pill(text.version)}<i></i></p></div>`;
}

const lineDivs = (lines: readonly string[]) =>
  lines.map((l) => `<div dir="auto">${escapeHtml(l)}</div>`).join("");

// A full ring: a countdown does not run here, and its length stands in for the missing clock.
const ring = `<svg viewBox="0 0 ${RING_BOX} ${RING_BOX}" aria-hidden="true"><defs><linearGradient id="cdg" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#7c5cff"/><stop offset="1" stop-color="#22d3ee"/></linearGradient></defs><circle cx="${RING_BOX / 2}" cy="${RING_BOX / 2}" r="${RING_RADIUS}" fill="none" stroke="url(#cdg)" stroke-width="10"/></svg>`;

function slideBody(slide: Slide): string {
  switch (slide.kind) {
    case "scripture":
      return scriptureBody(slide);
    case "countdown": {
      const title = slide.title ? `<h2>${escapeHtml(slide.title)}</h2>` : "";
      const figure = restingFigure(slide);
      return `<div class="c count">${title}<div class="ring">${ring}<div class="l">${figure}</div></div></div>`;
    }
    case "announcement": {
      const title = slide.title
        ? `<h2>${escapeHtml(slide.title)}</h2><div class="rule"></div>`
        : "";
      return `<div class="c ann">${title}<div class="l">${lineDivs(slide.text.lines)}</div></div>`;
    }
    default:
      return `<div class="c song" ${sized(songFontSize(slide))}><div class="l">${lineDivs(slide.text.lines)}</div></div>`;
  }
}

/** A song's credits at the foot of the slides that carry them, as on the projector. */
const creditLine = (slide: Slide) =>
  slide.credit ? `<p class="cr" dir="auto">${escapeHtml(slide.credit)}</p>` : "";

function fontFace({ family, unicodeRange, dataUrl }: EmbeddedFont): string {
  return `@font-face{font-family:"${family}";font-style:normal;font-weight:100 900;font-display:block;src:url(${dataUrl}) format("woff2");unicode-range:${unicodeRange}}`;
}

/**
 * The slideshow of `show`'s slides, with `fonts` carried inside (see slideshowFonts), declared
 * last-first: where their ranges overlap, a browser takes the face declared last.
 */
export function slideshowHtml(
  show: Pick<Item, "title" | "slides">,
  fonts: readonly EmbeddedFont[] = [],
): string {
  const sections = show.slides
    .map(
      (slide) =>
        `<section data-label="${escapeHtml(slide.label)}"><div class="stage">${slideBody(slide)}${creditLine(slide)}</div></section>`,
    )
    .join("\n");
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(show.title)} — TaveluneLive</title>
<style>
${[...fonts.map(fontFace).reverse(), styleSheet].join("\n")}
</style>
</head>
<body>
${sections}
<footer>${escapeHtml(show.title)} · <span id="n"></span> · ← → pour naviguer</footer>
<script>
${script}
</script>
</body>
</html>
`;
}
