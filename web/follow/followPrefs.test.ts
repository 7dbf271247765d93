import { describe, expect, it } from "vitest";
import {
  FOLLOW_FONT_SIZES_PX,
  FOLLOW_PREFS_KEY,
  defaultFollowPrefs,
  readFollowPrefs,
  stepSize,
  writeFollowPrefs,
} from "./followPrefs";
import { MemoryStorage } from "../sync/page/testing/fakeBrowser";

function memoryStorage(entries: Record<string, string> = {}): Storage {
  const storage = new MemoryStorage();
  for (const [key, value] of Object.entries(entries)) storage.setItem(key, value);
  return storage;
}

describe("follow page preferences", () => {
  it("come back as written", () => {
    const storage = memoryStorage();
    const prefs = { sizeIndex: 6, theme: "light", language: "both" } as const;
    writeFollowPrefs(prefs, storage);
    expect(readFollowPrefs(false, storage)).toEqual(prefs);
  });

  it.each([
    { note: "nothing stored", stored: undefined },
    { note: "not JSON", stored: "{oops" },
    { note: "null", stored: "null" },
    {
      note: "every field out of range",
      stored: JSON.stringify({ sizeIndex: 99, theme: "sepia", language: "fr" }),
    },
    { note: "a fractional size", stored: JSON.stringify({ sizeIndex: 1.5 }) },
  ])("fall back to the defaults field by field: $note", ({ stored }) => {
    const storage = memoryStorage(stored === undefined ? {} : { [FOLLOW_PREFS_KEY]: stored });
    expect(readFollowPrefs(true, storage)).toEqual(defaultFollowPrefs(true));
  });

  it("start in the theme the phone prefers", () => {
    expect(defaultFollowPrefs(true).theme).toBe("light");
    expect(defaultFollowPrefs(false).theme).toBe("dark");
  });

  it("step the size within the list", () => {
    const last = FOLLOW_FONT_SIZES_PX.length - 1;
    expect([stepSize(0, -1), stepSize(0, 1), stepSize(last, 1), stepSize(last, -1)]).toEqual([
      0,
      1,
      last,
      last - 1,
    ]);
  });
});
