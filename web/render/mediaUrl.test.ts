import { describe, expect, it, vi } from "vitest";

// As inside the desktop host.
vi.mock("../sync/serverBase", () => ({ resolveServerBase: () => "http://127.0.0.1:8080" }));
const { mediaUrl } = await import("./mediaUrl");

describe("mediaUrl", () => {
  it.each([
    ["/media/abc.jpg", "http://127.0.0.1:8080/media/abc.jpg"],
    ["https://example.org/a.jpg", "https://example.org/a.jpg"],
    ["/icons/icon-192.png", "/icons/icon-192.png"],
    ["media/abc.jpg", "media/abc.jpg"],
  ])("%s → %s", (address, expected) => {
    expect(mediaUrl(address)).toBe(expected);
  });
});
