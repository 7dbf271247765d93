// Shared set-up of the output-page browser tests: a relay per test, a scripted control room
// publishing whole states, sample slides, and pixel and frame readers.
import { expect, test as base, type Page } from "@playwright/test";
import { defaultLiveState, type LiveState, type Slide } from "../sync/liveState";
import { untilLoaded } from "./pageLoad";
import { startRelay, type RelayServer } from "./relayServer";
import { ScriptedClient } from "./scriptedClient";

type Fixtures = {
  /** One relay per test: its kept state never leaks into the next test. */
  relay: RelayServer;
  /** A scripted control room joined to `relay`. */
  control: ScriptedClient;
};

export const test = base.extend<Fixtures>({
  // eslint-disable-next-line no-empty-pattern
  relay: async ({}, provide) => {
    const relay = await startRelay();
    await provide(relay);
    await relay.stop();
  },
  control: async ({ relay }, provide) => {
    const control = await ScriptedClient.connect(relay.base, "control");
    await provide(control);
    await control.close();
  },
});
test.use({ serviceWorkers: "block" });

export { expect };

let stamp = Date.now();

/** A whole state as the control room publishes it, stamped newer than the previous one. */
export function liveState(fields: Partial<LiveState> = {}): LiveState {
  return { ...defaultLiveState(), ...fields, updatedAt: ++stamp };
}

export function song(id: string, lines: string[], fields: Partial<Slide> = {}): Slide {
  return { id, kind: "song", section: "verse", label: "Couplet 1", text: { lines }, ...fields };
}

export const amazingGrace = song("s1", [
  "Grâce infinie, ô quel beau son",
  "Qui sauva le pécheur",
  "J'étais perdu, il m'a trouvé",
  "Aveugle, je vois",
]);

export function countdown(sec: number, title = "Le culte commence dans"): Slide {
  return {
    id: `c${sec}`,
    kind: "countdown",
    section: "countdown",
    label: `${sec / 60}:00`,
    title,
    text: { lines: [] },
    countdownSec: sec,
  };
}

export const john316: Slide = {
  id: "j316",
  kind: "scripture",
  section: "scripture",
  label: "Jean 3:16",
  text: {
    lines: [
      "Car Dieu a tant aimé le monde qu'il a donné son Fils unique, afin que quiconque croit en lui ne périsse point, mais qu'il ait la vie éternelle.",
    ],
    reference: "Jean 3:16",
    version: "LSG",
  },
};

export const welcomeNotice: Slide = {
  id: "a1",
  kind: "announcement",
  section: "announcement",
  label: "Repas",
  title: "Repas partagé",
  text: { lines: ["Dimanche après le culte", "Salle B — apportez un plat"] },
};

/** Opens an output address of the relay and waits until its page is shown. */
export async function openOutput(page: Page, relay: RelayServer, path: string): Promise<void> {
  await page.goto(relay.base + path);
  await expect(page).toHaveTitle(/^TaveluneLive — /, untilLoaded);
}

export type Rgba = [number, number, number, number];

/** Colours of window pixels in a screenshot (`omitBackground` keeps transparency as alpha 0). */
export async function pixelsAt(
  page: Page,
  points: Array<[number, number]>,
  options: { omitBackground?: boolean } = {},
): Promise<Rgba[]> {
  const png = await page.screenshot({ omitBackground: options.omitBackground ?? false });
  const decoder = await page.context().newPage();
  try {
    return await decoder.evaluate(
      async ({ b64, points }) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const canvas = new OffscreenCanvas(img.width, img.height);
        const g = canvas.getContext("2d")!;
        g.drawImage(img, 0, 0);
        return points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data) as Rgba);
      },
      { b64: png.toString("base64"), points },
    );
  } finally {
    await decoder.close();
  }
}

/** One animation frame as the frame recorder saw the content layers. */
export type LayerFrame = {
  /** The frame's time on the page's clock, in ms. */
  at: number;
  layers: Array<{ key: string; opacity: number; transform: string }>;
  text: string;
};

declare global {
  interface Window {
    __frames?: LayerFrame[];
  }
}

/** Records, on every animation frame from now on, the layers under `selector` and their opacity. */
export async function recordFrames(page: Page, selector: string): Promise<void> {
  await page.evaluate((selector) => {
    const frames: LayerFrame[] = [];
    window.__frames = frames;
    const tick = (at: number) => {
      if (window.__frames !== frames) return;
      const layers = [...document.querySelectorAll<HTMLElement>(selector)].map((el) => ({
        key: el.dataset.layer ?? "",
        opacity: Number(getComputedStyle(el).opacity),
        transform: getComputedStyle(el).transform,
      }));
      frames.push({ at, layers, text: document.querySelector(selector)?.textContent ?? "" });
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }, selector);
}

export async function recordedFrames(page: Page): Promise<LayerFrame[]> {
  return page.evaluate(() => window.__frames ?? []);
}

/**
 * The recorded frames once they run `ms` past the first frame that `shows` the change under test,
 * so that a motion it started (or wrongly started) is in them however slowly the page draws.
 */
export async function framesThrough(
  page: Page,
  shows: (frame: LayerFrame) => boolean,
  ms: number,
): Promise<LayerFrame[]> {
  let frames: LayerFrame[] = [];
  await expect
    .poll(async () => {
      frames = await recordedFrames(page);
      const first = frames.find(shows);
      return first ? frames.at(-1)!.at - first.at : -1;
    })
    .toBeGreaterThanOrEqual(ms);
  return frames;
}
