// Markup of the stage views, rendered on the server: what they draw for a given record.
import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it, vi } from "vitest";
import { defaultLiveState, type Background, type LiveState, type Slide } from "../sync/liveState";
import { BackgroundView } from "./BackgroundView";
import { CountdownView } from "./CountdownView";
import { MainComposition } from "./MainComposition";
import { ScriptureView } from "./ScriptureView";
import { StagePreview } from "./StagePreview";
import { StreamComposition } from "./StreamComposition";

vi.mock("../sync/serverBase", () => ({ resolveServerBase: () => "http://127.0.0.1:8080" }));

const html = (node: React.ReactElement) => renderToStaticMarkup(node);
const dom = (node: React.ReactElement) => {
  const markup = html(node);
  return {
    markup,
    has: (pattern: RegExp) => pattern.test(markup),
  };
};

describe("BackgroundView", () => {
  it.each<{ bg: Background; still: boolean; expected: RegExp[]; absent?: RegExp[]; note: string }>([
    {
      bg: { type: "image", url: "/media/a.jpg" },
      still: false,
      expected: [
        /<img src="http:\/\/127\.0\.0\.1:8080\/media\/a\.jpg" alt="" draggable="false"/,
        /opacity:0\.35/,
      ],
      note: "a relay picture under the default veil",
    },
    {
      bg: { type: "image", url: "https://example.org/a.jpg", dim: 0 },
      still: false,
      expected: [/src="https:\/\/example\.org\/a\.jpg"/],
      absent: [/data-dim/],
      note: "dim 0 gives no veil",
    },
    {
      bg: { type: "video", url: "/media/v.mp4", dim: 0.6 },
      still: false,
      expected: [/<video[^>]*autoPlay=""[^>]*loop=""[^>]*playsInline=""/, /opacity:0\.6/],
      note: "a lively video plays, loops, inline",
    },
    {
      bg: { type: "video", url: "/media/v.mp4" },
      still: true,
      expected: [/<video[^>]*preload="metadata"/],
      absent: [/autoPlay/, /loop=/],
      note: "a still video only loads its metadata",
    },
    {
      bg: { type: "preset", id: "inconnu" },
      still: false,
      expected: [/data-theme="aurora"/, /<canvas[^>]*data-theme-canvas=""/],
      note: "an unknown preset is aurora, lively with its canvas",
    },
    {
      bg: { type: "preset", id: "forest" },
      still: true,
      expected: [/data-theme="forest"/, /#05966999/],
      absent: [/<canvas/, /blur\(/],
      note: "a still preset has no blobs and no blur",
    },
    {
      bg: { type: "color", color: "#123456" },
      still: false,
      expected: [/background:#123456/],
      note: "a plain colour",
    },
  ])("$note", ({ bg, still, expected, absent = [] }) => {
    const view = dom(<BackgroundView bg={bg} still={still} />);
    for (const pattern of expected) expect(view.markup).toMatch(pattern);
    for (const pattern of absent) expect(view.markup).not.toMatch(pattern);
  });
});

const passage: Slide = {
  id: "p",
  kind: "scripture",
  section: "scripture",
  label: "Ps 23:1",
  text: { lines: ["L'Éternel est mon berger"], reference: "Psaume 23:1", version: "LSG" },
};

describe("ScriptureView layouts", () => {
  it.each([
    { slide: passage, layout: "single" },
    { slide: { ...passage, secondary: { lines: [], version: "KJV" } }, layout: "single" },
    {
      slide: {
        ...passage,
        secondary: { lines: ["The Lord"], version: "KJV" },
        dualLayout: "split",
      },
      layout: "split",
    },
    {
      slide: {
        ...passage,
        secondary: { lines: ["The Lord"], version: "KJV" },
        dualLayout: "stacked",
      },
      layout: "stacked",
    },
    {
      slide: { ...passage, secondary: { lines: ["The Lord"], version: "KJV" } },
      layout: "stacked",
    },
  ] as Array<{ slide: Slide; layout: string }>)("→ $layout", ({ slide, layout }) => {
    expect(html(<ScriptureView slide={slide} />)).toContain(`data-scripture-layout="${layout}"`);
  });

  it("writes the stacked divider as reference · version / version", () => {
    const slide: Slide = {
      ...passage,
      secondary: { lines: ["The Lord"], version: "KJV" },
      dualLayout: "stacked",
    };
    expect(html(<ScriptureView slide={slide} />)).toContain("Psaume 23:1 · LSG / KJV");
  });
});

describe("CountdownView", () => {
  const AT = 1_700_000_000_000;
  const fiveMinutes: Slide = {
    id: "c",
    kind: "countdown",
    section: "countdown",
    label: "5:00",
    title: "Le culte commence dans",
    text: { lines: [] },
    countdownSec: 300,
  };
  const circumference = 2 * Math.PI * 300;

  // The visible arc is the time remaining: full at the start, empty at the end.
  it.each([
    { after: 0, figure: "5:00", offset: 0 },
    { after: 150_000, figure: "2:30", offset: circumference / 2 },
    { after: 300_000, figure: "0:00", offset: circumference },
    { after: 400_000, figure: "0:00", offset: circumference },
  ])("at +$after ms reads $figure", ({ after, figure, offset }) => {
    const markup = html(<CountdownView slide={fiveMinutes} now={AT + after} programAt={AT} />);
    expect(markup).toContain(`>${figure}</div>`);
    const progress = /<circle class="tvl-countdown-progress"[^>]*>/.exec(markup)?.[0] ?? "";
    expect(Number(/stroke-dashoffset="([^"]+)"/.exec(progress)?.[1])).toBeCloseTo(offset, 6);
    expect(progress).toContain(`stroke-dasharray="${circumference} ${circumference}"`);
  });

  it("draws a countdown to a clock time at rest as that time in a thumbnail", () => {
    const slide = { ...fiveMinutes, countdownUntil: "10:30" };
    expect(html(<CountdownView slide={slide} now={0} programAt={0} />)).toContain(">10:30</div>");
  });
});

describe("compositions", () => {
  const onAir = { ...defaultLiveState(), program: passage };

  it("StagePreview draws nothing before its first size report", () => {
    const markup = html(
      <StagePreview>
        <span>contenu</span>
      </StagePreview>,
    );
    expect(markup).not.toContain("contenu");
    expect(markup).toContain("aspect-ratio:16 / 9");
    expect(markup).toContain("border-radius:0.75rem");
  });

  it("MainComposition uses the program's own background over the global one", () => {
    const red: Background = { type: "color", color: "red" };
    const markup = html(
      <MainComposition state={{ ...onAir, program: { ...passage, background: red } }} now={0} />,
    );
    expect(markup).toContain(`data-layer="${JSON.stringify(red).replace(/"/g, "&quot;")}"`);
    expect(markup).not.toContain("data-theme");
  });

  it.each([
    { fields: {}, expected: /data-lower-third/ },
    { fields: { dualLook: false }, expected: /data-scripture-layout="single"/ },
    { fields: { blackout: true }, expected: null },
    { fields: { logo: true }, expected: null },
    { fields: { program: null }, expected: null },
  ])("StreamComposition with $fields", ({ fields, expected }) => {
    const markup = html(<StreamComposition state={{ ...onAir, ...fields }} now={0} />);
    if (expected) expect(markup).toMatch(expected);
    else expect(markup).not.toContain("data-layer");
    expect(markup).toContain("background:transparent");
  });

  it.each([
    {
      note: "projector",
      node: (st: LiveState) => <MainComposition state={st} now={0} />,
      shown: true,
    },
    {
      note: "stream banner",
      node: (st: LiveState) => <StreamComposition state={st} now={0} />,
      shown: true,
    },
    {
      note: "stream full text",
      node: (st: LiveState) => <StreamComposition state={{ ...st, dualLook: false }} now={0} />,
      shown: true,
    },
    {
      note: "keyed lower third",
      node: (st: LiveState) => <StreamComposition state={st} now={0} forceLowerThird />,
      shown: false,
    },
    {
      note: "chroma banner",
      node: (st: LiveState) => <StreamComposition state={st} now={0} chroma />,
      shown: false,
    },
  ])("a song's credit line on the $note: $shown", ({ node, shown }) => {
    const song: Slide = {
      id: "s",
      kind: "song",
      section: "verse",
      label: "Couplet 1",
      text: { lines: ["Grâce infinie"] },
      credit: "John Newton · CCLI 22025",
    };
    const markup = html(node({ ...onAir, program: song }));
    expect(markup.includes("data-credit-line")).toBe(shown);
    if (shown) expect(markup).toContain("John Newton · CCLI 22025");
  });

  it("StreamComposition paints the stage chroma green", () => {
    expect(html(<StreamComposition state={onAir} now={0} chroma />)).toContain(
      "background:#00ff00",
    );
  });
});
