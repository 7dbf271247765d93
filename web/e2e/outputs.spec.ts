// The output pages against the real relay, with a scripted control room publishing states.
import type { Page } from "@playwright/test";
import type { Background, LiveState } from "../sync/liveState";
import { TRANSITION_SECONDS } from "../render/transitions";
import type { RelayServer } from "./relayServer";
import {
  amazingGrace,
  countdown,
  expect,
  framesThrough,
  john316,
  type LayerFrame,
  liveState,
  openOutput,
  pixelsAt,
  recordedFrames,
  recordFrames,
  song,
  test,
  welcomeNotice,
} from "./outputsFixtures";

const FULL_HD = { width: 1920, height: 1080 };
/** Content layers of a composition; background layers are keyed by their JSON text. */
const CONTENT_LAYERS = '[data-composition] > [data-layer]:not([data-layer^="{"])';

/** The six numbers of a computed 2-D transform; "none" is the identity. */
function matrix(transform: string): number[] {
  const m = /^matrix\((.+)\)$/.exec(transform);
  return m ? m[1].split(",").map(Number) : [1, 0, 0, 1, 0, 0];
}

const stageBox = (page: Page) => page.locator("[data-stage]").boundingBox();

const TRANSITION_MS = TRANSITION_SECONDS * 1000;
/**
 * Drawn in software, the lively theme's blurred blobs cost a frame so much that a loaded machine
 * draws one every few seconds, too few to see a transition; where the background is not what is
 * looked at, a plain one keeps the frames coming.
 */
const PLAIN: Background = { type: "color", color: "rgb(16, 24, 48)" };
const onPlain = (fields: Partial<LiveState>) => liveState({ background: PLAIN, ...fields });

/**
 * Opens the main output on a state published over `PLAIN` and waits until the page shows it at
 * rest: until the relay's welcome arrives the page shows its default state, whose background
 * would otherwise still be fading out when the test starts recording.
 */
async function openOnPlain(page: Page, relay: RelayServer) {
  await openOutput(page, relay, "/output/main");
  await expect(page.locator(`[data-layer='${JSON.stringify(PLAIN)}']`)).toHaveCount(1);
  await settled(page);
}

/** The first frame after a change meant to take the text off at once: gone, or (wrongly) moving. */
const goneOrMoving = (f: LayerFrame) =>
  f.layers.length === 0 || f.layers.some((l) => l.opacity !== 1 || l.transform !== "none");

/** The seconds of the first "m:ss" time in `text`. */
function secondsIn(text: string): number {
  const m = /(\d+):(\d\d)/.exec(text);
  return m ? Number(m[1]) * 60 + Number(m[2]) : NaN;
}

/**
 * Waits until the countdown shows what is left of `sec` seconds counted from `programAt` (within
 * the page's half-second tick): a loaded machine may take seconds to open the page, so the figure
 * shown is not known in advance.
 */
async function expectCountdownFrom(page: Page, sec: number, programAt: number) {
  const countdownText = page.locator("[data-countdown]");
  await expect
    .poll(async () => {
      const shown = secondsIn((await countdownText.textContent()) ?? "");
      return Math.abs(shown - (sec - (Date.now() - programAt) / 1000));
    })
    .toBeLessThanOrEqual(1.5);
}

/** Waits until every transition has settled (the layers' opacity is back at 1). */
async function settled(page: Page) {
  await expect
    .poll(() =>
      page.evaluate(() =>
        [...document.querySelectorAll("[data-layer]")].every(
          (el) => getComputedStyle(el).opacity === "1",
        ),
      ),
    )
    .toBe(true);
}

test.describe("stage geometry", () => {
  for (const { viewport, box } of [
    { viewport: { width: 1280, height: 720 }, box: { x: 0, y: 0, width: 1280, height: 720 } },
    {
      viewport: { width: 1000, height: 1000 },
      box: { x: 0, y: 218.75, width: 1000, height: 562.5 },
    },
  ]) {
    test(`a ${viewport.width} × ${viewport.height} window contains and centres the stage`, async ({
      page,
      relay,
    }) => {
      await page.setViewportSize(viewport);
      await openOutput(page, relay, "/output/main");
      const stage = await stageBox(page);
      expect(stage!.x).toBeCloseTo(box.x, 1);
      expect(stage!.y).toBeCloseTo(box.y, 1);
      expect(stage!.width).toBeCloseTo(box.width, 1);
      expect(stage!.height).toBeCloseTo(box.height, 1);
      if (box.y > 0) {
        const [above, below] = await pixelsAt(page, [
          [500, 100],
          [500, 900],
        ]);
        expect(above).toEqual([0, 0, 0, 255]);
        expect(below).toEqual([0, 0, 0, 255]);
      }
    });
  }

  test("the stage follows a window resize", async ({ page, relay }) => {
    await page.setViewportSize({ width: 1280, height: 720 });
    await openOutput(page, relay, "/output/main");
    await page.setViewportSize({ width: 960, height: 1080 });
    await expect.poll(async () => (await stageBox(page))?.width).toBeCloseTo(960, 1);
    expect((await stageBox(page))!.y).toBeCloseTo((1080 - 540) / 2, 1);
  });
});

test.describe("each kind shows the state", () => {
  test.use({ viewport: FULL_HD });

  test("main: the song over the lively aurora theme, then the logo screen", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(liveState({ program: amazingGrace, programAt: Date.now() }));
    await openOutput(page, relay, "/output/main");
    await expect(page).toHaveTitle("TaveluneLive — main");
    await expect(page.locator('[data-slide-kind="song"]')).toHaveText(
      amazingGrace.text.lines.join(""),
    );
    await expect(page.locator('[data-theme="aurora"] [data-theme-canvas]')).toHaveCount(1);
    // 4 lines, the longest of 30 characters: min(112, 1600 / 15, 820 / 4.88) rounds to 107.
    await expect(page.locator('[data-slide-kind="song"]')).toHaveCSS("font-size", "107px");
    expect(await page.evaluate(() => getComputedStyle(document.body).cursor)).toBe("none");

    control.publish(liveState({ program: amazingGrace, logo: true }));
    await expect(page.locator("[data-logo-screen]")).toContainText("TaveluneLive");
    await expect(page.locator('[data-slide-kind="song"]')).toHaveCount(0);
  });

  test("main: a slide's own background replaces the global one and cross-fades", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(liveState({ program: amazingGrace }));
    await openOutput(page, relay, "/output/main");
    await expect(page.locator('[data-theme="aurora"]')).toHaveCount(1);
    const red = { type: "color" as const, color: "rgb(200, 0, 0)" };
    control.publish(liveState({ program: { ...amazingGrace, id: "s2", background: red } }));
    await expect(page.locator('[data-theme="aurora"]')).toHaveCount(0);
    await settled(page);
    const [corner] = await pixelsAt(page, [[5, 5]]);
    expect(corner).toEqual([200, 0, 0, 255]);
  });

  test("main: split scripture columns share one centred row, headers level", async ({
    page,
    relay,
    control,
  }) => {
    const short = {
      lines: ["For God so loved the world."],
      reference: "John 3:16",
      version: "KJV",
    };
    control.publish(liveState({ program: { ...john316, secondary: short, dualLayout: "split" } }));
    await openOutput(page, relay, "/output/main");
    await expect(page.locator("[data-scripture-column]")).toHaveCount(2);
    await settled(page);
    const boxes = await page.evaluate(() =>
      [...document.querySelectorAll("[data-scripture-column]")].map((col) => {
        const r = col.getBoundingClientRect();
        const head = col.firstElementChild!.getBoundingClientRect();
        return { top: r.top, height: r.height, left: r.left, right: r.right, headTop: head.top };
      }),
    );
    expect(boxes).toHaveLength(2);
    const [left, right] = boxes;
    // Equal heights (the rule on the second column runs the full row), headers on one level.
    expect(right.height).toBeCloseTo(left.height, 1);
    expect(right.headTop).toBeCloseTo(left.headTop, 1);
    // The row is centred on the stage, 120 from its sides, 80 between the columns.
    expect(left.top + left.height / 2).toBeCloseTo(540, 0);
    expect(left.left).toBeCloseTo(120, 1);
    expect(right.right).toBeCloseTo(1800, 1);
    expect(right.left - left.right).toBeCloseTo(80, 1);
  });

  test("stream: the banner with dual look, full text without", async ({ page, relay, control }) => {
    control.publish(liveState({ program: amazingGrace, dualLook: true }));
    await openOutput(page, relay, "/output/stream");
    await expect(page).toHaveTitle("TaveluneLive — stream");
    await expect(page.locator("[data-lower-third]")).toContainText("Couplet 1");
    await expect(page.locator("[data-slide-kind]")).toHaveCount(0);
    expect(await page.evaluate(() => document.body.classList.contains("transparent"))).toBe(true);

    control.publish(liveState({ program: amazingGrace, dualLook: false }));
    await expect(page.locator('[data-slide-kind="song"]')).toBeVisible();
    await expect(page.locator("[data-lower-third]")).toHaveCount(0);
  });

  test("lower-third: always the banner, and nothing for a countdown", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(liveState({ program: welcomeNotice, dualLook: false }));
    await openOutput(page, relay, "/output/lower-third");
    await expect(page).toHaveTitle("TaveluneLive — lower-third");
    await expect(page.locator("[data-lower-third]")).toContainText("Repas partagé");
    await expect(page.locator("[data-lower-third]")).toContainText("Salle B");

    control.publish(liveState({ program: countdown(300), programAt: Date.now() }));
    await expect(page.locator("[data-lower-third]")).toHaveCount(0);
    await expect(page.locator("[data-countdown]")).toHaveCount(0);
  });

  test("stream without dual look shows a full countdown on transparency", async ({
    page,
    relay,
    control,
  }) => {
    const programAt = Date.now();
    control.publish(liveState({ program: countdown(300), programAt, dualLook: false }));
    await openOutput(page, relay, "/output/stream");
    await expectCountdownFrom(page, 300, programAt);
    await settled(page);
    const [corner] = await pixelsAt(page, [[10, 10]], { omitBackground: true });
    expect(corner[3]).toBe(0);
  });

  test("stream and lower-third are transparent outside the text", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(liveState({ program: amazingGrace, dualLook: true }));
    for (const kind of ["stream", "lower-third"]) {
      await openOutput(page, relay, `/output/${kind}`);
      await expect(page.locator("[data-lower-third]")).toBeVisible();
      await settled(page);
      const corners: Array<[number, number]> = [
        [0, 0],
        [1919, 0],
        [0, 1079],
        [1919, 1079],
        [960, 300],
      ];
      const pixels = await pixelsAt(page, [...corners, [200, 960]], { omitBackground: true });
      expect(pixels.slice(0, corners.length).map((p) => p[3])).toEqual([0, 0, 0, 0, 0]);
      // Inside the banner: its dark fill, nearly opaque.
      expect(pixels[corners.length][3]).toBeGreaterThan(180);
    }
  });

  test("chroma: a green stage with black bars in a 1920 × 1200 window", async ({
    page,
    relay,
    control,
  }) => {
    await page.setViewportSize({ width: 1920, height: 1200 });
    control.publish(liveState({ program: amazingGrace, dualLook: true }));
    await openOutput(page, relay, "/output/chroma");
    await expect(page).toHaveTitle("TaveluneLive — chroma");
    await expect(page.locator("[data-lower-third]")).toBeVisible();
    await settled(page);
    const stage = await stageBox(page);
    expect(stage).toEqual({ x: 0, y: 60, width: 1920, height: 1080 });
    const [top, bottom, inside, banner] = await pixelsAt(page, [
      [960, 30],
      [960, 1170],
      [960, 300],
      [120, 1030],
    ]);
    expect(top).toEqual([0, 0, 0, 255]);
    expect(bottom).toEqual([0, 0, 0, 255]);
    expect(inside).toEqual([0, 255, 0, 255]);
    // The banner is fully opaque on chroma: no green shows through its dark fill.
    expect(banner[1]).toBeLessThan(40);
  });
});

test("a double click toggles full screen", async ({ page, relay }) => {
  await openOutput(page, relay, "/output/main");
  const fullScreen = () => page.evaluate(() => document.fullscreenElement?.nodeName ?? null);
  await page.mouse.dblclick(400, 300);
  await expect.poll(fullScreen).toBe("HTML");
  await page.mouse.dblclick(400, 300);
  await expect.poll(fullScreen).toBe(null);
});

test("a preset outside the theme table is drawn as aurora", async ({ page, relay, control }) => {
  control.publish(liveState({ background: { type: "preset", id: "inconnu" } }));
  await openOutput(page, relay, "/output/main");
  await expect(
    page.locator('[data-composition] > [data-layer*="inconnu"] [data-theme]'),
  ).toHaveAttribute("data-theme", "aurora");
});

test.describe("transitions and clearing", () => {
  test.use({ viewport: FULL_HD });

  test("the slide on air sent again plays no transition and restarts a countdown", async ({
    page,
    relay,
    control,
  }) => {
    const slide = countdown(300);
    const firstAt = Date.now() - 100_000;
    control.publish(onPlain({ program: slide, programAt: firstAt }));
    await openOnPlain(page, relay);
    await expectCountdownFrom(page, 300, firstAt);

    await recordFrames(page, CONTENT_LAYERS);
    const againAt = Date.now();
    control.publish(onPlain({ program: slide, programAt: againAt }));
    await expectCountdownFrom(page, 300, againAt);
    const restarted = (f: LayerFrame) => secondsIn(f.text) > 250;
    const frames = await framesThrough(page, restarted, TRANSITION_MS);
    for (const frame of frames)
      expect(frame.layers).toEqual([{ key: slide.id, opacity: 1, transform: "none" }]);
  });

  test("the same slide with new text changes it in place", async ({ page, relay, control }) => {
    control.publish(onPlain({ program: song("s1", ["Avant"]) }));
    await openOnPlain(page, relay);
    await expect(page.locator('[data-slide-kind="song"]')).toHaveText("Avant");
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: song("s1", ["Après"]), programAt: Date.now() }));
    await expect(page.locator('[data-slide-kind="song"]')).toHaveText("Après");
    for (const frame of await framesThrough(page, (f) => f.text === "Après", TRANSITION_MS)) {
      expect(frame.layers).toEqual([{ key: "s1", opacity: 1, transform: "none" }]);
    }
  });

  test("a new slide overlaps: the old one leaves while the new one enters", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(onPlain({ program: song("s1", ["Premier"]) }));
    await openOnPlain(page, relay);
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: song("s2", ["Second"]), transition: "fade" }));
    await expect(page.locator('[data-layer="s1"]')).toHaveCount(0);
    await settled(page);
    const frames = await recordedFrames(page);
    const both = frames.filter((f) => f.layers.length === 2);
    expect(both.length).toBeGreaterThan(3);
    // Somewhere in the middle both are partly visible at once.
    expect(both.some((f) => f.layers.every((l) => l.opacity > 0.05 && l.opacity < 0.95))).toBe(
      true,
    );
  });

  test("a slide brought back mid-transition returns from where it was, never blank", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(onPlain({ program: song("s1", ["Premier"]), transition: "fade" }));
    await openOnPlain(page, relay);
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: song("s2", ["Second"]), transition: "fade" }));
    const s2 = page.locator('[data-layer="s2"]');
    await expect
      .poll(() => s2.evaluate((el) => Number(getComputedStyle(el).opacity)))
      .toBeGreaterThan(0.1);
    control.publish(onPlain({ program: song("s1", ["Premier"]), transition: "fade" }));
    await expect(s2).toHaveCount(0);
    await settled(page);
    const frames = await recordedFrames(page);
    // The leaving layer is taken back, not drawn again from nothing: it is in every frame, once.
    for (const frame of frames) {
      expect(frame.layers.filter((l) => l.key === "s1")).toHaveLength(1);
      expect(Math.max(...frame.layers.map((l) => l.opacity))).toBeGreaterThan(0.3);
    }
    expect(frames.at(-1)!.layers).toEqual([{ key: "s1", opacity: 1, transform: "none" }]);
  });

  test("the same background stays put under a new slide; another one cross-fades with it", async ({
    page,
    relay,
    control,
  }) => {
    const isBackground = (key: string) => key.startsWith("{");
    control.publish(onPlain({ program: song("s1", ["Premier"]) }));
    await openOnPlain(page, relay);

    await recordFrames(page, "[data-composition] > [data-layer]");
    control.publish(onPlain({ program: song("s2", ["Second"]) }));
    await expect(page.locator('[data-layer="s1"]')).toHaveCount(0);
    await settled(page);
    const hasS2 = (f: LayerFrame) => f.layers.some((l) => l.key === "s2");
    for (const frame of await framesThrough(page, hasS2, TRANSITION_MS)) {
      const backgrounds = frame.layers.filter((l) => isBackground(l.key));
      expect(backgrounds.map((l) => l.opacity)).toEqual([1]);
    }

    await recordFrames(page, "[data-composition] > [data-layer]");
    const red = { type: "color" as const, color: "rgb(200, 0, 0)" };
    control.publish(onPlain({ program: song("s3", ["Troisième"], { background: red }) }));
    await expect(page.locator('[data-layer="s2"]')).toHaveCount(0);
    await settled(page);
    const partly = (o: number) => o > 0.05 && o < 0.95;
    // In one and the same frame both backgrounds and both slides are partly visible.
    expect(
      (await recordedFrames(page)).some((f) => {
        const backgrounds = f.layers.filter((l) => isBackground(l.key));
        const slides = f.layers.filter((l) => !isBackground(l.key));
        return (
          backgrounds.length === 2 &&
          slides.length === 2 &&
          f.layers.every((l) => partly(l.opacity))
        );
      }),
    ).toBe(true);
  });

  test("logo and program swap with both motions at once", async ({ page, relay, control }) => {
    // The zoom is the heaviest motion to draw in software: at 1280 × 720 a loaded machine still
    // draws enough frames to see the overlap (the motions are in stage units, whatever the size).
    await page.setViewportSize({ width: 1280, height: 720 });
    control.publish(onPlain({ program: amazingGrace, logo: true, transition: "slide" }));
    await openOnPlain(page, relay);
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: amazingGrace, transition: "slide" }));
    await expect(page.locator('[data-layer="logo"]')).toHaveCount(0);
    await settled(page);
    const both = (await recordedFrames(page)).filter((f) => f.layers.length === 2);
    expect(both.some((f) => f.layers.every((l) => l.opacity > 0.05 && l.opacity < 0.95))).toBe(
      true,
    );
    // The logo leaves with the zoom (shrinking), the slide enters with the slide (from the right).
    const motions = both.flatMap((f) => f.layers);
    const logoScales = motions.filter((l) => l.key === "logo").map((l) => matrix(l.transform)[0]);
    const slideShifts = motions
      .filter((l) => l.key === amazingGrace.id)
      .map((l) => matrix(l.transform)[4]);
    expect(logoScales.some((scale) => scale < 0.999 && scale >= 0.97)).toBe(true);
    expect(slideShifts.some((x) => x > 1 && x <= 120)).toBe(true);
  });

  test("the zoom softens the text with a copy blurred once, never the stage frame by frame", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(onPlain({ program: song("s1", ["Premier"]), transition: "zoom" }));
    await openOnPlain(page, relay);
    // Per frame: each layer's own filter, and its sharp content's and blurred copy's opacity.
    await page.evaluate(() => {
      const frames: unknown[] = [];
      (window as unknown as { __zoom: unknown[] }).__zoom = frames;
      const tick = () => {
        frames.push(
          [...document.querySelectorAll<HTMLElement>(CONTENT)].map((layer) => {
            const copy = layer.querySelector<HTMLElement>("[data-soft-copy]");
            const soft = copy?.parentElement;
            return {
              key: layer.dataset.layer,
              filter: getComputedStyle(layer).filter,
              copyFilter: copy ? getComputedStyle(copy).filter : null,
              sharp: Number(getComputedStyle(soft!.previousElementSibling!).opacity),
              soft: Number(getComputedStyle(soft!).opacity),
            };
          }),
        );
        if (frames.length < 600) requestAnimationFrame(tick);
      };
      const CONTENT = '[data-composition] > [data-layer]:not([data-layer^="{"])';
      requestAnimationFrame(tick);
    });
    control.publish(onPlain({ program: song("s2", ["Second"]), transition: "zoom" }));
    // The copy is out of the page's text: one "Second" to find, even mid-transition.
    await expect(page.getByText("Second")).toHaveCount(1);
    await expect(page.locator('[data-layer="s1"]')).toHaveCount(0);
    await settled(page);
    type Shown = { key: string; filter: string; copyFilter: string; sharp: number; soft: number };
    const frames = await page.evaluate(() => (window as unknown as { __zoom: Shown[][] }).__zoom);
    const shown = frames.flat();
    expect(shown.every((l) => l.filter === "none")).toBe(true);
    const entering = shown.filter((l) => l.key === "s2");
    const leaving = shown.filter((l) => l.key === "s1");
    expect(entering.every((l) => l.copyFilter === "blur(8px)")).toBe(true);
    // Entering, the blurred copy gives way to the sharp text; leaving, the other way round.
    const between = (o: number) => o > 0.05 && o < 0.95;
    expect(entering.some((l) => between(l.soft) && between(l.sharp))).toBe(true);
    expect(entering.at(-1)).toMatchObject({ soft: 0, sharp: 1 });
    expect(leaving.some((l) => l.copyFilter === "blur(6px)" && between(l.soft))).toBe(true);

    // Settled, the copy is dropped: the slide on air has one set of nodes.
    type Node = { attributes?: string[]; shadowRoots?: Node[]; children?: Node[] };
    const cdp = await page.context().newCDPSession(page);
    const copiedNodes = async () => {
      const { root } = (await cdp.send("DOM.getDocument", { depth: -1, pierce: true })) as {
        root: Node;
      };
      const copies: number[] = [];
      const walk = (n: Node) => {
        if (n.attributes?.includes("data-soft-copy"))
          copies.push(n.shadowRoots?.[0]?.children?.length ?? 0);
        [...(n.children ?? []), ...(n.shadowRoots ?? [])].forEach(walk);
      };
      walk(root);
      return copies;
    };
    await expect.poll(copiedNodes).toEqual([0]);
  });

  test("a cut swaps the text from one frame to the next", async ({ page, relay, control }) => {
    control.publish(onPlain({ program: song("s1", ["Premier"]), transition: "cut" }));
    await openOnPlain(page, relay);
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: song("s2", ["Second"]), transition: "cut" }));
    await expect(page.locator('[data-layer="s1"]')).toHaveCount(0);
    const hasNew = (f: LayerFrame) => f.layers.some((l) => l.key === "s2");
    await expect
      .poll(async () => (await recordedFrames(page)).filter(hasNew).length)
      .toBeGreaterThanOrEqual(2);
    const frames = await recordedFrames(page);
    const first = frames.findIndex(hasNew);
    // The recorder reads each frame before the motion library's own update of that frame, so
    // the old text may still be listed in the first one; from the next frame on it is hidden.
    for (const [i, frame] of frames.entries()) {
      for (const layer of frame.layers) {
        if (layer.key === "s2") expect(layer.opacity).toBe(1);
        else if (i > first) expect(layer.opacity).toBe(0);
      }
    }
  });

  test("clear removes the text at once and keeps the background", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(onPlain({ program: amazingGrace }));
    await openOnPlain(page, relay);
    await recordFrames(page, CONTENT_LAYERS);
    control.publish(onPlain({ program: null, index: -1 }));
    await expect(page.locator("[data-slide-kind]")).toHaveCount(0);
    // Every frame either still shows the text untouched or shows none: no fade out.
    for (const frame of await framesThrough(page, goneOrMoving, TRANSITION_MS)) {
      expect(frame.layers.every((l) => l.opacity === 1)).toBe(true);
    }
    expect(await page.locator('[data-composition] > [data-layer^="{"]').count()).toBe(1);
    const [corner] = await pixelsAt(page, [[5, 5]]);
    expect(corner).toEqual([16, 24, 48, 255]);
  });

  test("blackout fades to black over the running content", async ({ page, relay, control }) => {
    control.publish(onPlain({ program: amazingGrace }));
    await openOnPlain(page, relay);
    await recordFrames(page, "[data-blackout]");
    control.publish(onPlain({ program: amazingGrace, blackout: true }));
    await expect(page.locator('[data-blackout="on"]')).toHaveCSS("opacity", "1");
    const opacities = (await recordedFrames(page)).map((f) => f.layers[0].opacity);
    expect(opacities.some((o) => o > 0.1 && o < 0.9)).toBe(true);
    // The text is still there under the veil.
    await expect(page.locator('[data-slide-kind="song"]')).toHaveCount(1);
    const [middle] = await pixelsAt(page, [[960, 540]]);
    expect(middle).toEqual([0, 0, 0, 255]);
  });

  test("a page opened during blackout starts black, without a fade", async ({
    page,
    relay,
    control,
  }) => {
    control.publish(liveState({ program: amazingGrace, blackout: true }));
    await page.goto(relay.base + "/output/main");
    await page.locator('[data-blackout="on"]').waitFor();
    await expect(page.locator('[data-blackout="on"]')).toHaveCSS("opacity", "1");
  });

  test("blackout and logo take the text off the stream at once; it comes back", async ({
    page,
    relay,
    control,
  }) => {
    const layers = '[data-composition="stream"] > [data-layer]';
    control.publish(liveState({ program: amazingGrace, dualLook: true }));
    await openOutput(page, relay, "/output/stream");
    await expect(page.locator("[data-lower-third]")).toBeVisible();
    await settled(page);
    await recordFrames(page, layers);
    control.publish(liveState({ program: amazingGrace, dualLook: true, blackout: true }));
    await expect(page.locator("[data-lower-third]")).toHaveCount(0);
    // No leaving motion: every frame shows the banner untouched or nothing.
    for (const frame of await framesThrough(page, goneOrMoving, TRANSITION_MS)) {
      expect(frame.layers.every((l) => l.opacity === 1 && l.transform === "none")).toBe(true);
    }
    control.publish(liveState({ program: amazingGrace, dualLook: true, logo: true }));
    await expect(page.locator("[data-logo-screen]")).toHaveCount(0);

    await recordFrames(page, layers);
    control.publish(liveState({ program: amazingGrace, dualLook: true }));
    await expect(page.locator("[data-lower-third]")).toBeVisible();
    await settled(page);
    // It comes back with the banner's entering motion: fading in from the right.
    expect(
      (await recordedFrames(page)).some((f) =>
        f.layers.some((l) => l.opacity > 0.05 && l.opacity < 0.95 && matrix(l.transform)[4] > 1),
      ),
    ).toBe(true);
  });
});
