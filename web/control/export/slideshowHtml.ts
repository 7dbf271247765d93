// One item as a stand-alone HTML slideshow: a single file that runs offline in any browser,
// without the system. Every piece of item text is escaped, so lyrics can never become markup.
import type { Item } from "../library/records";
import type { Slide } from "../../sync/liveState";
import { formatMinSec } from "../../render/countdown";

const entities: Readonly<Record<string, string>> = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
};

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => entities[c]);
}

const styleSheet = `html,body{margin:0;height:100%;background:#0b0d12;color:#fff;font-family:system-ui,sans-serif;overflow:hidden}
body{background:radial-gradient(60% 80% at 15% 10%,#5b3dff88,transparent 70%),radial-gradient(55% 70% at 85% 70%,#22d3ee55,transparent 70%),#070912}
section{position:absolute;inset:0;display:none;flex-direction:column;align-items:center;justify-content:center;padding:6vw;text-align:center;animation:in .5s ease}
section.on{display:flex}
@keyframes in{from{opacity:0}to{opacity:1}}
.l{font-size:clamp(28px,5vw,88px);font-weight:600;line-height:1.2;text-shadow:0 2px 20px #0008}
h2{font-size:clamp(32px,6vw,110px);margin:0 0 3vw}
.v{font-family:Georgia,serif;font-size:clamp(24px,3.6vw,64px);line-height:1.35;max-width:80vw}
.v2{font-family:Georgia,serif;font-style:italic;opacity:.8;font-size:clamp(20px,3vw,52px);max-width:80vw}
.r{opacity:.75;font-size:clamp(14px,1.8vw,30px);letter-spacing:.04em}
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

function slideBody(slide: Slide): string {
  if (slide.kind === "scripture") {
    const ref = [slide.text.reference ?? "", slide.text.version ?? ""].join(" · ");
    const parts = [
      `<p class="v">${escapeHtml(slide.text.lines.join(" "))}</p>`,
      `<p class="r">${escapeHtml(ref)}</p>`,
    ];
    if (slide.secondary) {
      parts.push(
        `<p class="v2">${escapeHtml(slide.secondary.lines.join(" "))}</p>`,
        `<p class="r">${escapeHtml(slide.secondary.version ?? "")}</p>`,
      );
    }
    return parts.join("");
  }
  // A countdown does not run here; its length stands in for the missing clock.
  const lines =
    slide.kind === "countdown" ? [formatMinSec(slide.countdownSec ?? 0)] : slide.text.lines;
  const heading = slide.title ? `<h2>${escapeHtml(slide.title)}</h2>` : "";
  return `${heading}<div class="l">${lines.map((l) => `<div>${escapeHtml(l)}</div>`).join("")}</div>`;
}

export function slideshowHtml(item: Pick<Item, "title" | "slides">): string {
  const sections = item.slides
    .map(
      (slide) => `<section data-label="${escapeHtml(slide.label)}">${slideBody(slide)}</section>`,
    )
    .join("\n");
  return `<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escapeHtml(item.title)} — TaveluneLive</title>
<style>
${styleSheet}
</style>
</head>
<body>
${sections}
<footer>${escapeHtml(item.title)} · <span id="n"></span> · ← → pour naviguer</footer>
<script>
${script}
</script>
</body>
</html>
`;
}
