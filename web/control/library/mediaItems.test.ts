import { describe, expect, it } from "vitest";
import {
  documentItem,
  itemMediaFit,
  mediaItemFromRecord,
  titleOfFileName,
  withMediaFit,
} from "./mediaItems";

describe("media items", () => {
  it.each([
    ["vitrail.png", "vitrail"],
    ["Plan du sermon.v2.pdf", "Plan du sermon.v2"],
    ["dossier/Annonces.pdf", "Annonces"],
    [".pdf", ".pdf"],
    ["sans extension", "sans extension"],
  ])("titles %j as %j", (name, title) => expect(titleOfFileName(name)).toBe(title));

  it("makes one slide of an uploaded picture or video, shown whole", () => {
    const record = {
      id: "m",
      name: "boucle.mp4",
      url: "/media/b.mp4",
      type: "video",
      createdAt: 1,
    } as const;
    const item = mediaItemFromRecord(record, 7);
    expect(item).toMatchObject({ kind: "media", title: "boucle", createdAt: 7, updatedAt: 7 });
    expect(item.slides).toEqual([
      expect.objectContaining({
        kind: "media",
        label: "Vidéo",
        text: { lines: [] },
        media: { type: "video", url: "/media/b.mp4", fit: "fit" },
      }),
    ]);
  });

  it("numbers a document's pages in order, and one fit changes them all", () => {
    const item = documentItem("Culte.pdf", ["/media/1.jpg", "/media/2.jpg"]);
    expect(item.slides.map((s) => [s.label, s.media?.url])).toEqual([
      ["Page 1", "/media/1.jpg"],
      ["Page 2", "/media/2.jpg"],
    ]);
    expect(new Set(item.slides.map((s) => s.id)).size).toBe(2);
    expect(itemMediaFit(item)).toBe("fit");
    const filled = withMediaFit(item, "fill");
    expect(itemMediaFit(filled)).toBe("fill");
    expect(itemMediaFit(item)).toBe("fit");
    const mixed = { slides: [filled.slides[0], item.slides[1]] };
    expect(itemMediaFit(mixed)).toBeNull();
  });
});
