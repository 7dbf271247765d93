// Nothing on the screens changes unless the operator asks: reloading or reopening the control
// room, a second control room, a hand-over, and the room on air closing and coming back. The
// projection and the stage display are watched frame by frame in their own browser contexts, so
// all they show came through the real relay.
import type { Browser, BrowserContext, Page } from "@playwright/test";
import {
  expect,
  expectOnAir,
  keptState,
  pressOnRoom,
  programmeRow,
  ROOM_VIEWPORT,
  test,
} from "./controlRoomFixtures";
import { untilLoaded } from "./pageLoad";
import type { RelayServer } from "./relayServer";
import { recordScreen, recording, restartRecording, type ScreenKind } from "./screenRecorder";
import { ScriptedClient } from "./scriptedClient";

const SONG = "Tu es la lumière";
/** Frames a screen must draw after a change of rooms before it counts as settled. */
const SETTLE_FRAMES = 30;

type Kept = Record<string, unknown> & {
  program: { id: string; text: { lines: string[] } } | null;
  next: { id: string; text: { lines: string[] } } | null;
  index: number;
  programAt: number;
  updatedAt: number;
};

async function kept(relay: RelayServer): Promise<Kept> {
  return (await keptState(relay)) as Kept;
}

async function screen(browser: Browser, relay: RelayServer, kind: ScreenKind) {
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await recordScreen(page, kind);
  await page.goto(relay.base + (kind === "main" ? "/output/main" : "/stage"));
  return page;
}

/** The projection and the stage display, each recording what it shows. */
async function watchScreens(browser: Browser, relay: RelayServer) {
  const screens = [await screen(browser, relay, "main"), await screen(browser, relay, "stage")];
  let shown: string[] = [];
  return {
    main: screens[0],
    /** Waits until both show `text`, then records from there. */
    async start(text: string) {
      for (const page of screens) await expect.poll(() => restartRecording(page)).toContain(text);
      shown = await Promise.all(screens.map(restartRecording));
    },
    /** Both kept showing the same slide, through at least a few more frames from now. */
    async expectUnchanged() {
      for (const [i, page] of screens.entries()) {
        const from = (await recording(page)).frames;
        await expect
          .poll(async () => (await recording(page)).frames)
          .toBeGreaterThan(from + SETTLE_FRAMES);
        expect((await recording(page)).seen).toEqual([shown[i]]);
      }
    },
  };
}

async function openRoom(context: BrowserContext, relay: RelayServer): Promise<Page> {
  const room = await context.newPage();
  await room.goto(relay.base + "/");
  await expect(room.locator('[data-link="online"]')).toBeVisible(untilLoaded);
  return room;
}

/** The song's second slide on air, from the room's editor. */
async function songOnAir(room: Page) {
  await programmeRow(room, SONG).getByRole("button", { name: SONG }).click();
  await room.locator("[data-slide-card]").nth(1).click();
  await expect(room.locator("[data-slide-card]").nth(1)).toHaveAttribute("data-live", "true");
}

/** The room shows the song as the item on air. */
async function expectSongLive(room: Page) {
  await expect(programmeRow(room, SONG).locator("[data-live-dot]")).toBeVisible(untilLoaded);
}

/**
 * A control room of `context` with the song's second slide on air, and both screens recording
 * from there.
 */
async function songShow(browser: Browser, relay: RelayServer) {
  const context = await browser.newContext({ serviceWorkers: "block", viewport: ROOM_VIEWPORT });
  const room = await openRoom(context, relay);
  await songOnAir(room);
  const screens = await watchScreens(browser, relay);
  const before = await kept(relay);
  await screens.start("Et mon cœur se lève");
  return { context, room, screens, before };
}

/** Takes over from the banner, and waits until the room is on air. */
async function takeOver(room: Page) {
  await room.getByRole("button", { name: "Prendre la main" }).click();
  await expect(banner(room)).toHaveCount(0);
}

const banner = (room: Page) => room.locator("[data-standby]");
const otherOnAir = "Une autre régie pilote les écrans";
const otherLeft = "L'autre régie s'est fermée";

test.use({ viewport: ROOM_VIEWPORT });

test("reloading or reopening the control room changes nothing on any screen, and → carries on", async ({
  browser,
  relay,
}) => {
  const show = await songShow(browser, relay);
  const { context, screens, before } = show;
  let room = show.room;

  await room.reload();
  await expect(room.locator('[data-link="online"]')).toBeVisible(untilLoaded);
  await expectSongLive(room);
  await screens.expectUnchanged();
  expect(await kept(relay)).toEqual(before);

  await room.close();
  room = await openRoom(context, relay);
  await expectSongLive(room);
  await screens.expectUnchanged();
  expect(await kept(relay)).toEqual(before);
  await expect(banner(room)).toHaveCount(0);

  // The reopened room goes on from the slide on air, both ways.
  await pressOnRoom(room, "ArrowRight");
  await expectOnAir(screens.main, before.next!.text.lines[0]);
  await pressOnRoom(room, "ArrowLeft");
  await expectOnAir(screens.main, before.program!.text.lines[0]);
  await context.close();
});

test("a second control room mirrors the show without touching it, and takes over without a jump", async ({
  browser,
  relay,
}) => {
  const { context, room: first, screens } = await songShow(browser, relay);

  const second = await openRoom(context, relay);
  await expect(banner(second)).toContainText(otherOnAir);
  await expectSongLive(second);
  // Its live actions are refused, and say why.
  await second.getByRole("button", { name: "Noir", exact: true }).click();
  await expect(second.locator("[data-toast]")).toContainText("Prendre la main");
  await pressOnRoom(second, "ArrowRight");
  await screens.expectUnchanged();

  // What the first room does shows in the second.
  await pressOnRoom(first, "ArrowRight");
  const moved = await kept(relay);
  await expectOnAir(screens.main, moved.program!.text.lines[0]);
  await expect(second.getByRole("region", { name: "Direct : Programme" })).toContainText(
    moved.program!.text.lines[0].slice(0, 20),
  );
  await screens.start(moved.program!.text.lines[0]);

  await takeOver(second);
  await expect(banner(first)).toContainText(otherOnAir);
  await screens.expectUnchanged();
  const taken = await kept(relay);
  expect(taken).toEqual({ ...moved, updatedAt: taken.updatedAt });
  expect(taken.updatedAt).toBeGreaterThanOrEqual(moved.updatedAt);

  await pressOnRoom(second, "ArrowRight");
  await expectOnAir(screens.main, moved.next!.text.lines[0]);
  await context.close();
});

test("when the room on air closes the standby says so, and the room that comes back is standby", async ({
  browser,
  relay,
}) => {
  const { context, room: first, screens, before } = await songShow(browser, relay);

  const second = await openRoom(context, relay);
  await expect(banner(second)).toContainText(otherOnAir);
  await first.close();
  await expect(banner(second)).toContainText(otherLeft);
  await expect(banner(second).getByRole("button", { name: "Prendre la main" })).toBeVisible();
  await screens.expectUnchanged();
  expect(await kept(relay)).toEqual(before);

  await takeOver(second);
  const back = await openRoom(context, relay);
  await expect(banner(back)).toContainText(otherOnAir);
  await expectSongLive(back);
  await screens.expectUnchanged();
  const taken = await kept(relay);
  expect(taken).toEqual({ ...before, updatedAt: taken.updatedAt });
  await context.close();
});

test("a room that starts behind a show from another computer's library carries it on", async ({
  browser,
  relay,
}) => {
  // Another computer's control room: its item is not in this browser's library.
  const slides = ["Premier", "Deuxième", "Troisième"].map((word, i) => ({
    id: `ailleurs-${i}`,
    kind: "song",
    section: "verse",
    label: `Couplet ${i + 1}`,
    text: { lines: [`${word} couplet venu d'ailleurs`] },
  }));
  const item = { id: "ailleurs", kind: "song", title: "Chant d'ailleurs", slides };
  const show = {
    program: slides[1],
    next: slides[2],
    programAt: 1_000,
    blackout: false,
    logo: false,
    dualLook: true,
    transition: "fade",
    background: { type: "preset", id: "aurora" },
    item: {
      id: item.id,
      title: item.title,
      slides: slides.map((s) => ({ ...s, excerpt: s.text.lines[0] })),
    },
    index: 1,
    stage: { message: "", timer: { running: false, startedAt: null, elapsedMs: 0 } },
    brand: { name: "TaveluneLive", tagline: "Bienvenue" },
    updatedAt: Date.now(),
  };
  const elsewhere = await ScriptedClient.connect(relay.base, "control");
  elsewhere.send({ type: "liveItem", item });
  elsewhere.publish(show);
  await expect.poll(async () => (await kept(relay)).index).toBe(1);
  await elsewhere.close();

  const watcher = await ScriptedClient.connect(relay.base, "output");
  const screens = await watchScreens(browser, relay);
  await screens.start("Deuxième couplet");
  const context = await browser.newContext({ serviceWorkers: "block", viewport: ROOM_VIEWPORT });
  const room = await openRoom(context, relay);
  await expect(room.getByRole("region", { name: "Direct : Programme" })).toContainText(
    "Chant d'ailleurs",
  );
  await screens.expectUnchanged();
  // Start and welcome published nothing: the relay's record is the other computer's.
  expect(watcher.received.filter((m) => m.type === "state")).toEqual([]);
  expect(await kept(relay)).toEqual(show);
  // Not in this library.
  await expect(room.getByText("Chant d'ailleurs", { exact: true })).toHaveCount(0);

  await pressOnRoom(room, "ArrowRight");
  await expectOnAir(screens.main, "Troisième couplet");
  const states = watcher.received.filter((m) => m.type === "state");
  expect(states).toHaveLength(1);
  expect(states[0].state).toMatchObject({ index: 2, program: { id: "ailleurs-2" } });
  await pressOnRoom(room, "ArrowLeft");
  await pressOnRoom(room, "ArrowLeft");
  await expectOnAir(screens.main, "Premier couplet");
  await watcher.close();
  await context.close();
});
