import { describe, expect, it } from "vitest";
import { demoSongText } from "./demoSong";
import { summarizeItem } from "./itemSummary";
import {
  newAnnouncementItem,
  newCountdownItem,
  scriptureItemFromReference,
  songItemFromText,
} from "./itemTemplates";

describe("item templates", () => {
  it("makes a song from text with the detected title, else the default", () => {
    const song = songItemFromText(demoSongText, undefined, 42);
    expect(song).toMatchObject({
      kind: "song",
      title: "Tu es la lumière",
      createdAt: 42,
      updatedAt: 42,
    });
    expect(song.slides).toHaveLength(8);
    expect(song.slides[1]).toMatchObject({
      kind: "song",
      section: "prechorus",
      label: "Pré-refrain",
      text: { lines: ["Et mon cœur se lève,", "Il ne peut se taire :"] },
    });
    expect(new Set(song.slides.map((s) => s.id)).size).toBe(8);
    expect(songItemFromText("une ligne").title).toBe("Nouveau chant");
    expect(songItemFromText("une ligne", "Collé").title).toBe("Collé");
  });

  it("makes a scripture item from the built-in versions", () => {
    const item = scriptureItemFromReference("Jn 3:16-18", "KJV", "split");
    expect(item.title).toBe("Jean 3:16-18 · LSG + KJV");
    expect(item.slides.map((s) => s.label)).toEqual(["Jean 3:16", "Jean 3:17", "Jean 3:18"]);
    expect(item.slides[0]).toMatchObject({ dualLayout: "split", secondary: { version: "KJV" } });
  });

  it("raises the lookup's message", () => {
    expect(() => scriptureItemFromReference("Ap 22:21")).toThrow(/n'est pas dans LSG/);
  });

  it("starts an announcement and a countdown", () => {
    expect(newAnnouncementItem(7)).toMatchObject({
      kind: "announcement",
      title: "Nouvelle annonce",
      slides: [
        {
          kind: "announcement",
          section: "announcement",
          label: "Annonce",
          title: "Titre de l'annonce",
          text: { lines: ["Détails de l'annonce"] },
        },
      ],
    });
    expect(newCountdownItem(7)).toMatchObject({
      kind: "countdown",
      title: "Compte à rebours 5 min",
      slides: [
        { label: "5:00", title: "Le culte commence dans", countdownSec: 300, text: { lines: [] } },
      ],
    });
  });

  it("summarises an item for remotes: a countdown by its title, an announcement with its heading", () => {
    const summary = summarizeItem({
      ...newAnnouncementItem(1),
      slides: [...newAnnouncementItem(1).slides, ...newCountdownItem(1).slides],
    });
    expect(summary.slides.map((s) => s.excerpt)).toEqual([
      "Titre de l'annonce — Détails de l'annonce",
      "Le culte commence dans",
    ]);
  });
});
