import { describe, expect, it } from "vitest";
import { readLiveState, readSlide } from "./readLiveState";

describe("readSlide for pictures on air", () => {
  const slide = (extra: Record<string, unknown>) => ({
    id: "p1",
    kind: "media",
    section: "blank",
    label: "Page 1",
    text: { lines: [] },
    ...extra,
  });

  it.each<{ note: string; media: unknown; expected: unknown }>([
    {
      note: "a picture covering the stage",
      media: { type: "image", url: "/media/a.jpg", fit: "fill" },
      expected: { type: "image", url: "/media/a.jpg", fit: "fill" },
    },
    {
      note: "a fit this build does not know shows the whole picture",
      media: { type: "video", url: "/media/v.mp4", fit: "zoom" },
      expected: { type: "video", url: "/media/v.mp4", fit: "fit" },
    },
  ])("$note", ({ media, expected }) => {
    expect(readSlide(slide({ media }))?.media).toEqual(expected);
  });

  it.each([undefined, { type: "image" }, { type: "image", url: "" }, { type: "pdf", url: "/x" }])(
    "drops a media slide with %j, which would be a blank screen",
    (media) => {
      expect(readSlide(slide({ media }))).toBeNull();
      expect(readLiveState({ program: slide({ media }), updatedAt: 5 })?.program).toBeNull();
    },
  );

  it("ignores a media field on a text slide", () => {
    const song = readSlide(slide({ kind: "song", media: { type: "image", url: "/media/a.jpg" } }));
    expect(song).not.toHaveProperty("media");
  });
});

describe("the current plan's name", () => {
  it.each([
    { plan: "Mariage Dupont", read: "Mariage Dupont", note: "kept" },
    { plan: "x".repeat(120), read: "x".repeat(80), note: "cut to 80 characters" },
    { plan: "", read: undefined, note: "empty: none" },
    { plan: 42, read: undefined, note: "not a text: none" },
  ])("$note", ({ plan, read }) => {
    expect(readLiveState({ plan })?.plan).toBe(read);
  });
});
