import { afterEach, describe, expect, it, vi } from "vitest";
import { fallbackId, newId } from "./newId";

afterEach(() => vi.unstubAllGlobals());

describe("newId", () => {
  it("is a version 4 UUID when the engine has a generator", () => {
    const ids = new Set(Array.from({ length: 50 }, newId));
    expect(ids.size).toBe(50);
    for (const id of ids)
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it.each([
    { note: "no crypto at all", crypto: undefined },
    { note: "crypto without randomUUID (insecure context)", crypto: {} },
  ])("falls back to base-36 random digits and time with $note", ({ crypto }) => {
    vi.stubGlobal("crypto", crypto);
    vi.spyOn(Math, "random").mockReturnValue(0.5);
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    expect(newId()).toBe(`i${(1_700_000_000_000).toString(36)}`);
    vi.restoreAllMocks();
  });

  it("drops the leading '0.' of the random fraction", () => {
    expect(fallbackId(0.123, 36)).toBe(`${(0.123).toString(36).slice(2)}10`);
  });
});
