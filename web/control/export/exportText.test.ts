import { describe, expect, it } from "vitest";
import { itemSections, slideTextLines } from "./exportSections";
import { fileSlug } from "./fileSlug";
import { itemFileText, planFileText } from "./itemFile";
import { exportCredits } from "../library/songCredits";
import { programmeMarkdown } from "./programmeMarkdown";
import { verseCardFileName } from "./exportFiles";
import { bilingualScripture, countdown, item, slide, splitSong } from "./testing/exportFixtures";

describe("slideTextLines", () => {
  it.each([
    { slide: countdown(300).slides[0], lines: ["Le culte commence dans (5 min)"] },
    {
      slide: countdown(90).slides[0],
      lines: ["Le culte commence dans (2 min)"],
      note: "1.5 rounds up",
    },
    {
      slide: slide("countdown", "countdown", "5:00", { countdownSec: 300 }),
      lines: [" (5 min)"],
      note: "no caption",
    },
    {
      slide: { ...countdown(300).slides[0], countdownUntil: "10:30" },
      lines: ["Le culte commence dans (jusqu'à 10 h 30)"],
      note: "to a clock time",
    },
    {
      slide: slide("announcement", "announcement", "Annonce", {
        title: "Cette semaine",
        text: { lines: ["Mercredi 19 h — Étude biblique"] },
      }),
      lines: ["Cette semaine", "Mercredi 19 h — Étude biblique"],
    },
    {
      slide: bilingualScripture.slides[0],
      lines: [
        "Car Dieu a tant aimé le monde qu’il a donné son Fils unique.",
        "— For God so loved the world, that he gave his only begotten Son. (KJV)",
      ],
    },
  ])("$lines.0 ($note)", ({ slide, lines }) => {
    expect(slideTextLines(slide)).toEqual(lines);
  });
});

describe("itemSections", () => {
  it("merges the parts of a split song section, and only consecutive ones of a song", () => {
    const song = item("song", "Chant", [
      ...splitSong.slides,
      slide("song", "verse", "Couplet 1", { text: { lines: ["encore"] } }),
    ]);
    expect(itemSections(song)).toEqual([
      {
        label: "Couplet 1",
        lines: ["Mon cœur te loue,", "« Seigneur »,", "l’Éternel est bon —", "chantons Noël !"],
      },
      { label: "Refrain", lines: ["Gloire à toi"] },
      { label: "Couplet 1", lines: ["encore"] },
    ]);
  });

  it("keeps slides of other items apart, falls back to the section label, carries references", () => {
    const notes = item("announcement", "Notes", [
      slide("announcement", "announcement", "Texte 1", { text: { lines: ["a"] } }),
      slide("announcement", "announcement", "Texte 1", { text: { lines: ["b"] } }),
      slide("announcement", "announcement", "", { text: { lines: ["c"] } }),
    ]);
    expect(itemSections(notes).map((s) => s.label)).toEqual(["Texte 1", "Texte 1", "Annonce"]);
    expect(itemSections(bilingualScripture)[0].reference).toBe("Jean 3:16 (LSG)");
  });
});

describe("programmeMarkdown", () => {
  it("writes a named programme with songs, bilingual scripture and countdowns", () => {
    const md = programmeMarkdown([splitSong, bilingualScripture, countdown(90)], "Culte de Noël");
    expect(md).toBe(
      [
        "# Culte de Noël",
        "",
        "## Mon cœur te loue",
        "",
        "**Couplet 1**",
        "",
        "Mon cœur te loue,  ",
        "« Seigneur »,  ",
        "l’Éternel est bon —  ",
        "chantons Noël !  ",
        "",
        "**Refrain**",
        "",
        "Gloire à toi  ",
        "",
        "## Jean 3:16 · LSG + KJV",
        "",
        "> Car Dieu a tant aimé le monde qu’il a donné son Fils unique. — For God so loved the world, that he gave his only begotten Son. (KJV)",
        "> — *Jean 3:16 (LSG)*",
        "",
        "## Avant le culte",
        "",
        "**2:00**",
        "",
        "Le culte commence dans (2 min)",
        "",
      ].join("\n"),
    );
  });

  it("starts each item at the first level without a name, and ends with one line feed", () => {
    const noRef = item("scripture", "Lecture", [
      slide("scripture", "scripture", "Psaumes 23:1", {
        text: { lines: ["L’Éternel est mon berger"] },
      }),
    ]);
    expect(programmeMarkdown([noRef])).toBe(
      "# Lecture\n\n> L’Éternel est mon berger\n> — *Psaumes 23:1*\n",
    );
    expect(programmeMarkdown([])).toBe("\n");
  });

  it("prints a song's credit line under its title", () => {
    const song = { ...splitSong, credits: { authors: [{ name: "A. Martin" }], ccli: "7" } };
    const md = programmeMarkdown(
      [song],
      undefined,
      exportCredits({ placement: "first", licence: "99" }),
    );
    expect(md).toMatch(
      /^# Mon cœur te loue\n\n\*A\. Martin · CCLI 7 · Licence CCLI n° 99\*\n\n\*\*Couplet 1/,
    );
  });
});

describe("file names", () => {
  it.each([
    ["Psaumes 23:1-4 · LSG", "psaumes-23-1-4-lsg"],
    ["« … » — !?", "tavelunelive"],
    ["", "tavelunelive"],
    ["Mon cœur t’adore, Noël", "mon-coeur-t-adore-noel"],
    ["  --Ésaïe_40__31--  ", "esaie_40__31"],
    ["Ἐν ἀρχῇ", "tavelunelive"],
  ])("%s → %s", (text, slug) => {
    expect(fileSlug(text)).toBe(slug);
  });

  it("names a verse card by its reference, or 'verset' without one", () => {
    expect(verseCardFileName("Jean 3:16", "story", "jpeg")).toBe("jean-3-16-story.jpg");
    expect(verseCardFileName(undefined, "square", "png")).toBe("verset-square.png");
  });
});

it("writes the item file as the stored record, indented by two spaces", () => {
  const text = itemFileText(splitSong);
  expect(JSON.parse(text)).toEqual({ format: "tavelunelive.item", version: 1, item: splitSong });
  expect(text.split("\n")[1]).toBe('  "format": "tavelunelive.item",');
});

it("writes a plan file with the plan as stored and each of its items once", () => {
  const plan = {
    id: "p1",
    name: "Mariage Dupont",
    itemIds: [splitSong.id, splitSong.id],
    updatedAt: 3,
  };
  expect(JSON.parse(planFileText(plan, [splitSong, splitSong]))).toEqual({
    format: "tavelunelive.plan",
    version: 1,
    plan,
    items: [splitSong],
  });
});
