// The readers on real files as churches bring them, byte for byte (fixtures/, copied from public
// format test suites, converters' resources and public-domain hymn books, plus two French files).

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { readSongFile, type SongFileRead } from "./readSongFile";
import type { ImportedSong } from "./songRecord";
import { songToItem } from "./songToItem";

const FIXTURES = fileURLToPath(new URL("./fixtures/", import.meta.url));
const read = (path: string): SongFileRead =>
  readSongFile(path.split("/").pop()!, new Uint8Array(readFileSync(FIXTURES + path)));

function song(path: string): ImportedSong {
  const result = read(path);
  if ("error" in result) throw new Error(`${path}: ${result.error}`);
  return result.songs[0];
}

const sung = (s: ImportedSong) => s.order.map((i) => s.sections[i].label);
const allLines = (s: ImportedSong) => s.sections.flatMap((x) => x.lines);
// Chord names in brackets, chord lines, markup or entities left in a projected line.
const RESIDUE = /\[[A-G][^\]]*\]|<\/?[a-z]|&[a-z#]+;|^\.|_|\|/;

describe("real song files", () => {
  it.each([
    [
      "openlyrics/What A Friend We Have In Jesus.xml",
      "openlyrics",
      "What A Friend We Have In Jesus",
      ["Couplet 1", "Couplet 2", "Couplet 3"],
    ],
    [
      "openlyrics/NotPrettyPrint - What A Friend We Have In Jesus.xml",
      "openlyrics",
      "What A Friend We Have In Jesus",
      ["Couplet 1"],
    ],
    [
      "openlyrics/Mám zde přítele, Pána Ježíše - cp1250.xml",
      "openlyrics",
      "Mám zde přítele",
      ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
    ],
    // verseOrder names verses that do not exist; the German verses are another language.
    [
      "openlyrics/complex.xml",
      "openlyrics",
      "Amazing Grace",
      ["Couplet 1", "Couplet 2", "Refrain"],
    ],
    ["openlyrics/format.xml", "openlyrics", "Amazing Grace", ["Couplet 1"]],
    ["openlyrics/laboratory.xml", "openlyrics", "Laboratory rat", ["Couplet 1", "Couplet 2"]],
    [
      "openlyrics/002. A Mighty Fortress Is Our God.xml",
      "openlyrics",
      "A Mighty Fortress Is Our God",
      ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"],
    ],
    [
      "openlyrics/003. Be Thou My Vision.xml",
      "openlyrics",
      "Be Thou My Vision",
      ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
    ],
    // No verse order: the refrain printed once after the first verse is sung after each one.
    [
      "openlyrics/023. It Is Well with My Soul.xml",
      "openlyrics",
      "It Is Well with My Soul",
      ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"].concat([
        "Couplet 4",
        "Refrain",
        "Couplet 5",
        "Refrain",
        "Couplet 6",
        "Refrain",
      ]),
    ],
    [
      "opensong/opensong.js-demo/Amazing Grace",
      "opensong",
      "Amazing Grace",
      ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"],
    ],
    // Five verses written as numbered lines under one [V].
    [
      "opensong/openlp-tests/Amazing Grace",
      "opensong",
      "Amazing Grace (Demonstration)",
      ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
    ],
    [
      "opensong/openlp-tests/Beautiful Garden Of Prayer",
      "opensong",
      "Beautiful Garden Of Prayer (Demonstration)",
      ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
    ],
    [
      "chordpro/swinglow.cho",
      "chordpro",
      "Swing Low Sweet Chariot",
      ["Refrain", "Couplet 1", "Refrain"],
    ],
    // "{c:Chorus}" alone sings the chorus again; "{ci:And a final chorus}" is only a comment.
    [
      "chordpro/030_cho.cho",
      "chordpro",
      "Swing Low Sweet Chariot",
      ["Refrain", "Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
    ],
    ["chordpro/mollymalone.cho", "chordpro", "Molly Malone", ["Couplet 1", "Couplet 2"]],
    [
      "chordpro/t004.cho",
      "chordpro",
      "This is a song for testing chord detection",
      ["Refrain", "Couplet 1", "Couplet 2", "Couplet 3"],
    ],
    ["songselect/TestSong.txt", "songselect", "Test Song", ["Couplet 1", "Couplet 2"]],
    ["songselect/TestSong2023.txt", "songselect", "Test Song", ["Couplet 1", "Couplet 2"]],
    ["songselect/TestSong.bin", "songselect-usr", "Test Song", ["Couplet 1", "Couplet 2"]],
    [
      "videopsalm/videopsalm-as-safe-a-stronghold.json",
      "videopsalm",
      "A Safe Stronghold Our God is Still",
      ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"],
    ],
    [
      "francais/Ô mon cœur - windows-1252.txt",
      "text",
      "Ô mon cœur, loue l’Éternel",
      ["Couplet 1", "Refrain"],
    ],
    [
      "francais/ton-amour.chopro",
      "chordpro",
      "Ton amour, ô Dieu",
      ["Couplet 1", "Refrain", "Refrain"],
    ],
  ])("%s: %s, %j, sung %j", (path, format, title, order) => {
    const result = read(path);
    expect(result).toMatchObject({ format });
    const s = song(path);
    expect(s.titles[0]).toBe(title);
    expect(sung(s)).toEqual(order);
    for (const line of allLines(s)) expect(line).not.toMatch(RESIDUE);
  });

  it("keeps the credits each format carries", () => {
    expect(song("openlyrics/complex.xml")).toMatchObject({
      titles: ["Amazing Grace", "Amazing", "Erstaunliche Anmut"],
      authors: [
        { name: "John Newton" },
        { name: "Chris Rice", role: "words" },
        { name: "Richard Wagner", role: "music" },
        { name: "František Foo", role: "translation" },
      ],
      copyright: "public domain",
      ccli: "4639462",
      songbooks: [
        { name: "Songbook without Number" },
        { name: "Songbook with Number", entry: "48" },
        { name: "Songbook with Letters in Entry Name", entry: "153c" },
      ],
    });
    expect(song("openlyrics/023. It Is Well with My Soul.xml")).toMatchObject({
      authors: [{ name: "Horatio G. Spafford (1873)" }],
      ccli: "5875665",
      songbooks: [{ name: "50 Favorites (2013)", entry: "23" }],
    });
    expect(song("opensong/openlp-tests/Beautiful Garden Of Prayer")).toMatchObject({
      copyright: "Public Domain",
      ccli: "60252",
    });
    for (const path of ["songselect/TestSong.txt", "songselect/TestSong.bin"]) {
      expect(song(path)).toMatchObject({
        authors: [{ name: "Author One" }, { name: "Author Two" }],
        ccli: "0000000",
      });
      expect(song(path).copyright).toMatch(/^© 2011 OpenLP Programmer One .* ; OpenLP/i);
    }
    expect(song("songselect/TestSong2023.txt")).toMatchObject({
      authors: [{ name: "Author One" }, { name: "Author Two" }],
      ccli: "123456",
      copyright: "© 2023 OpenLP Music",
    });
    expect(song("videopsalm/videopsalm-as-safe-a-stronghold.json")).toMatchObject({
      authors: [
        { name: "Martin Luther", role: "words" },
        { name: "Unknown", role: "music" },
      ],
      copyright: "Public Domain",
      ccli: "12345",
      songbooks: [{ name: "SongBook1", entry: "3" }],
    });
  });

  it("decodes each file's encoding: declared windows-1250, BOM, windows-1252, UTF-8", () => {
    const czech = allLines(song("openlyrics/Mám zde přítele, Pána Ježíše - cp1250.xml"));
    expect(czech).toContain("když na rámě jeho spoléhám!");
    expect(czech).toContain("Čeho bych se bál,");
    expect(czech).toContain("Mír je v duši mé,");
    expect(song("openlyrics/laboratory.xml").authors[0].name).toBe("Gellért Gyuris");
    expect(allLines(song("francais/Ô mon cœur - windows-1252.txt"))).toEqual([
      "Ô mon cœur, loue l’Éternel,",
      "« Béni soit son nom » — à jamais,",
      "Œuvre de ses mains, je m’incline.",
      "Gloire à Dieu, gloire à l’Agneau !",
    ]);
    expect(allLines(song("openlyrics/003. Be Thou My Vision.xml"))).toContain(
      "Thou my soul’s Shelter, Thou my high Tow’r:",
    );
  });

  it("strips chords and markup but keeps the words they wrap", () => {
    expect(song("chordpro/swinglow.cho").sections[0].lines[0]).toBe("Swing low, sweet chariot,");
    expect(allLines(song("francais/ton-amour.chopro"))).toEqual([
      "Ton amour, ô Dieu, remplit mon cœur,",
      "Il chasse la peur, « toujours » fidèle.",
      "Alléluia, l’Éternel est bon !",
    ]);
    // Chords wrapping text (0.9), comments and a whole instrumental section dropped.
    expect(song("openlyrics/laboratory.xml").sections[0].lines).toEqual([
      "Lorem ipsum dolor sit amet,",
      "consectetur adipiscing elit. Maecenas turpis tortor,",
      "tempor eget lacinia quis.",
    ]);
    expect(allLines(song("openlyrics/format.xml"))[0]).toBe("Amazing grace! How sweet the sound");
    expect(allLines(song("opensong/openlp-tests/Amazing Grace")).slice(0, 2)).toEqual([
      "Amazing grace! How sweet the sound!",
      "That saved a wretch like me!",
    ]);
    // The ABC music block is notation, not lyrics.
    expect(allLines(song("chordpro/mollymalone.cho")).join(" ")).not.toMatch(/Dub-lin|"G"/);
    expect(song("opensong/opensong.js-demo/Amazing Grace").sections[0].lines).toEqual([
      "Amazing grace how sweet the sound that saved a wretch like me;",
      "I once was lost, but now I'm found, was blind, but now I see.",
    ]);
  });

  it("reads escapes and raw tabs in a VideoPsalm book", () => {
    const lines = allLines(song("videopsalm/videopsalm-as-safe-a-stronghold2.json"));
    expect(lines).toContain('With "force" of arms we nothing can,');
    expect(lines).toContain("But for us fights \\ the proper Man,");
    expect(lines).toContain("And were this world all devils o’er,");
  });

  it("refuses the invalid XML file with where it breaks", () => {
    expect(read("openlyrics/InvalidXml.xml")).toEqual({
      name: "InvalidXml.xml",
      error: "XML invalide : </theme> ferme <th> (ligne 13).",
    });
  });

  it("turns the sung order into slides of at most four lines", () => {
    const item = songToItem(song("openlyrics/Mám zde přítele, Pána Ježíše - cp1250.xml"), 5);
    expect(item.slides.map((s) => `${s.section} ${s.label} ${s.text.lines.length}`)).toEqual([
      "verse Couplet 1 (1/2) 3",
      "verse Couplet 1 (2/2) 3",
      "chorus Refrain 4",
      "verse Couplet 2 (1/2) 3",
      "verse Couplet 2 (2/2) 3",
      "chorus Refrain 4",
      "verse Couplet 3 (1/2) 3",
      "verse Couplet 3 (2/2) 3",
      "chorus Refrain 4",
    ]);
    expect(new Set(item.slides.map((s) => s.id)).size).toBe(item.slides.length);
    expect(item).toMatchObject({ kind: "song", title: "Mám zde přítele", createdAt: 5 });
    expect(item.credits).toEqual({
      authors: [{ name: "A.J. Showalter" }, { name: "E.A. Hoffman" }],
    });
  });

  it("keeps an OpenLyrics song's verses in a second language under the first", () => {
    const item = songToItem(song("openlyrics/complex.xml"), 0);
    // v1 has two parts in English, one line in German: the German goes with the first part.
    const v1 = item.slides.filter((s) => s.label.startsWith("Couplet 1"));
    expect(v1.map((s) => s.secondary?.lines)).toEqual([["Erstaunliche Ahmut, wie"], undefined]);
    expect(item.slides.find((s) => s.label === "Refrain")?.secondary).toBeUndefined();
  });
});
