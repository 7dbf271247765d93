import { afterEach, describe, expect, it, vi } from "vitest";
import { routePage, type PageRoute } from "./routePage";
import { fakeBrowser } from "../sync/page/testing/fakeBrowser";

const ROOM = "abcdef123456";

afterEach(() => vi.unstubAllGlobals());

describe("routePage", () => {
  it.each<{ href: string; cloud?: boolean; native?: boolean; expected: PageRoute; note: string }>([
    { href: "http://h/", expected: { page: "control" }, note: "root is the control room" },
    {
      href: "http://h/output/main",
      expected: { page: "output", kind: "main" },
      note: "output kind",
    },
    {
      href: "http://h/output/main/",
      expected: { page: "output", kind: "main" },
      note: "trailing slash",
    },
    {
      href: "http://h/output/lower-third//",
      expected: { page: "output", kind: "lower-third" },
      note: "several trailing slashes",
    },
    {
      href: "http://h/output/stage",
      expected: { page: "output", kind: "stage" },
      note: "stage output",
    },
    {
      href: "http://h/output/banner",
      expected: { page: "control" },
      note: "unknown kind falls through",
    },
    {
      href: "http://h/output/main/extra",
      expected: { page: "control" },
      note: "two segments do not match",
    },
    { href: "http://h/remote", expected: { page: "remote" }, note: "remote" },
    { href: "http://h/follow/", expected: { page: "follow" }, note: "follow page" },
    { href: "http://h/stage", expected: { page: "output", kind: "stage" }, note: "stage shortcut" },
    {
      href: `http://h/r/${ROOM}/output/main`,
      expected: { page: "control" },
      note: "room paths mean nothing outside cloud",
    },
    {
      href: "http://h/",
      native: true,
      expected: { page: "remote" },
      note: "native wrapper shows the remote",
    },
    {
      href: "http://h/output/chroma",
      native: true,
      expected: { page: "output", kind: "chroma" },
      note: "native wrapper keeps outputs",
    },
    {
      href: "http://h/",
      cloud: true,
      expected: { page: "cloud", denied: false },
      note: "cloud without room",
    },
    {
      href: "http://h/r/ABCDEF123456",
      cloud: true,
      expected: { page: "cloud", denied: false },
      note: "upper-case id is no room",
    },
    {
      href: "http://h/r/abcdef12345",
      cloud: true,
      expected: { page: "cloud", denied: false },
      note: "11 characters is no room",
    },
    {
      href: `http://h/r/${ROOM}`,
      cloud: true,
      expected: { page: "cloud", denied: true },
      note: "room without key is denied",
    },
    {
      href: `http://h/r/${ROOM}/`,
      cloud: true,
      expected: { page: "cloud", denied: true },
      note: "room with trailing slash",
    },
    {
      href: `http://h/r/${ROOM}#k=c_secret`,
      cloud: true,
      expected: { page: "control" },
      note: "control key opens the room",
    },
    {
      href: `http://h/r/${ROOM}#k=r_remote`,
      cloud: true,
      expected: { page: "cloud", denied: true },
      note: "remote key is not enough for control",
    },
    {
      href: `http://h/r/${ROOM}#k=zz_bad`,
      cloud: true,
      expected: { page: "cloud", denied: true },
      note: "unknown prefix ignored",
    },
    {
      href: `http://h/r/${ROOM}/output/stage#k=v_view`,
      cloud: true,
      expected: { page: "output", kind: "stage" },
      note: "view key on an output",
    },
    {
      href: `http://h/r/${ROOM}/output/stage`,
      cloud: true,
      expected: { page: "output", kind: "stage" },
      note: "outputs need no key in the page",
    },
    {
      href: `http://h/r/${ROOM}/remote`,
      cloud: true,
      expected: { page: "remote" },
      note: "remote in a room",
    },
    {
      href: `http://h/r/${ROOM}/follow#k=v_view`,
      cloud: true,
      expected: { page: "follow" },
      note: "follow page in a room",
    },
    {
      href: `http://h/r/${ROOM}/output/nope#k=c_x`,
      cloud: true,
      expected: { page: "control" },
      note: "unknown kind in a room",
    },
  ])("$note ($href)", ({ href, cloud = false, native = false, expected }) => {
    fakeBrowser(href, { cloud });
    vi.stubGlobal("Capacitor", native ? { isNativePlatform: () => true } : undefined);
    expect(routePage(new URL(href))).toEqual(expected);
  });

  it("ignores a Capacitor object that is not native", () => {
    fakeBrowser("http://h/");
    vi.stubGlobal("Capacitor", { isNativePlatform: () => false });
    expect(routePage(new URL("http://h/"))).toEqual({ page: "control" });
  });
});
