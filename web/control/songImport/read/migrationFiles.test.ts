// The readers of the programs churches leave, on their real files (fixtures/, byte for byte):
// what each file gives, and that no RTF, markup or chord ever reaches a projected line.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { readSongDatabases } from "./readSongDatabases";
import { readSongFile, type SongFileRead } from "./readSongFile";
import { songImportMessages } from "./songImportMessages";
import type { ImportedSong } from "./songRecord";
import { songToItem } from "./songToItem";

const FIXTURES = fileURLToPath(new URL("./fixtures/", import.meta.url));
const bytesOf = (path: string) => new Uint8Array(readFileSync(FIXTURES + path));
const fileRead = (path: string): SongFileRead => readSongFile(path, bytesOf(path));
const databaseRead = async (...paths: string[]) =>
  readSongDatabases(paths.map((name) => ({ name, bytes: bytesOf(name) })));

function songsOf(read: SongFileRead): ImportedSong[] {
  if ("error" in read) throw new Error(`${read.name}: ${read.error}`);
  return read.songs;
}

const sung = (s: ImportedSong) => s.order.map((i) => s.sections[i].label);
// RTF control words and groups, XML markup, chord brackets or chord lines left in a line.
const RESIDUE = /\\[a-z]+|[{}]|<\/?[a-z]|&[a-z#]+;|\[[A-G][^\]]*\]|^\./i;

type Expected = {
  path: string;
  format: string;
  title: string;
  first: string;
  sections: number;
  order: string[];
};

const EW_AMAZING = ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"];
const AMAZING_SIX = ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5", "Couplet 6"];

const singleFiles: Expected[] = [
  {
    path: "propresenter/Amazing Grace.pro4",
    format: "propresenter",
    title: "Amazing Grace",
    first: "Amazing grace! How sweet the sound",
    sections: 1,
    order: ["Couplet 1"],
  },
  {
    path: "propresenter/Amazing Grace.pro5",
    format: "propresenter",
    title: "Amazing Grace",
    first: "Amazing grace! How sweet the sound",
    sections: 1,
    order: ["Couplet 1"],
  },
  {
    path: "songbeamer/Amazing Grace.sng",
    format: "songbeamer",
    title: "Amazing grace",
    first: "Amazing grace how sweet the sound",
    sections: 5,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
  },
  // windows-1252 without a declaration; "1." opens each verse and numbers it.
  {
    path: "songbeamer/Lobsinget dem Herrn.sng",
    format: "songbeamer",
    title: "GL 1 - Lobsinget dem Herrn",
    first: "Lobsinget dem Herrn,",
    sections: 4,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"],
  },
  {
    path: "powerpraise/Naher, mein Gott zu Dir.ppl",
    format: "powerpraise",
    title: "Näher, mein Gott, zu Dir",
    first: "Näher, mein Gott, zu Dir,",
    sections: 3,
    order: ["Teil 1", "Teil 2", "Teil 3"],
  },
  // Same extension as SongBeamer; the chorus written out three times is one section.
  {
    path: "presentationmanager/Great Is Thy Faithfulness.sng",
    format: "presentationmanager",
    title: "Great Is Thy Faithfulness",
    first: '"Great is Thy faithfulness", O God my Father.',
    sections: 4,
    order: ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
  },
  {
    path: "songshowplus/Amazing Grace.sbsong",
    format: "songshowplus",
    title: "Amazing Grace (Demonstration)",
    first: "Amazing grace! How sweet the sound!",
    sections: 5,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
  },
  // The chorus block comes after the verses; it is sung after each.
  {
    path: "songshowplus/Beautiful Garden Of Prayer.sbsong",
    format: "songshowplus",
    title: "Beautiful Garden Of Prayer (Demonstration)",
    first: "There's a garden where Jesus is waiting,",
    sections: 4,
    order: ["Couplet 1", "Refrain 1", "Couplet 2", "Refrain 1", "Couplet 3", "Refrain 1"],
  },
  // No title inside: the file's name is the title.
  {
    path: "wordsofworship/Amazing Grace (6 Verses).wow-song",
    format: "wordsofworship",
    title: "Amazing Grace (6 Verses)",
    first: "Amazing grace! how sweet the sound",
    sections: 6,
    order: AMAZING_SIX,
  },
  {
    path: "wordsofworship/Holy Holy Holy Lord God Almighty.wow-song",
    format: "wordsofworship",
    title: "Holy Holy Holy Lord God Almighty",
    first: "Holy, holy, holy, Lord God Almighty",
    sections: 4,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4"],
  },
  {
    path: "easyslides/amazing-grace.xml",
    format: "easyslides",
    title: "Amazing Grace",
    first: "Amazing grace! How sweet the sound",
    sections: 6,
    order: AMAZING_SIX,
  },
  // ROADMAP "1,C,1".
  {
    path: "worshipassistant/would_you_be_free.csv",
    format: "worshipassistant",
    title: "Would You Be Free",
    first: "Would you be free from your burden of sin?",
    sections: 2,
    order: ["Couplet 1", "Refrain", "Couplet 1"],
  },
  {
    path: "zionworx/zionworx.csv",
    format: "zionworx",
    title: "Crown Him With Many Crowns",
    first: "Crown him with many crowns,",
    sections: 5,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
  },
  // Each cell an RTF document with "\^92" for the apostrophe; the marker name is the title.
  {
    path: "sundayplus/Amazing Grace.ptf",
    format: "sundayplus",
    title: "AMAZING GRACE",
    first: "Amazing grace how sweet the sound",
    sections: 4,
    order: EW_AMAZING,
  },
  {
    path: "songpro/amazing-grace.txt",
    format: "songpro",
    title: "Amazing Grace",
    first: "Amazing Grace! how sweet the sound",
    sections: 6,
    order: AMAZING_SIX,
  },
  // A service schedule: its one song's lyrics are zlib-packed RTF with "\\'f8" escapes.
  {
    path: "easyworship/test1.ews",
    format: "easyworship",
    title: "Vi pløjed og vi så'de",
    first: "Vi pløjed og vi så'de",
    sections: 4,
    order: ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
  },
  {
    path: "lyrix/A002.TXT",
    format: "lyrix",
    title: "AMAZING GRACE",
    first: "AMAZING GRACE! HOW SWEET THE SOUND",
    sections: 5,
    order: ["Couplet 1", "Couplet 2", "Couplet 3", "Couplet 4", "Couplet 5"],
  },
];

function expectSong(song: ImportedSong, expected: Omit<Expected, "path" | "format">) {
  expect(song.titles[0]).toBe(expected.title);
  expect(song.sections[song.order[0]].lines[0]).toBe(expected.first);
  expect(song.sections).toHaveLength(expected.sections);
  expect(sung(song)).toEqual(expected.order);
  for (const line of song.sections.flatMap((s) => s.lines)) expect(line).not.toMatch(RESIDUE);
}

describe("song files of other programs", () => {
  it.each(singleFiles)("$path", (expected) => {
    const read = fileRead(expected.path);
    expect("format" in read && read.format).toBe(expected.format);
    const [song] = songsOf(read);
    expectSong(song, expected);
    const slides = songToItem(song, 0).slides.flatMap((s) => s.text.lines);
    for (const line of slides) expect(line).not.toMatch(RESIDUE);
  });

  it("keeps the credits each format holds", () => {
    const credits = (path: string) => {
      const [s] = songsOf(fileRead(path));
      return { authors: s.authors, copyright: s.copyright, ccli: s.ccli, songbooks: s.songbooks };
    };
    expect(credits("songshowplus/Amazing Grace.sbsong")).toEqual({
      authors: [{ name: "John Newton" }, { name: "Edwin Excell" }, { name: "John P. Rees" }],
      copyright: "Public Domain",
      ccli: "22025",
      songbooks: [{ name: "Demonstration Songs" }],
    });
    expect(credits("songbeamer/Lobsinget dem Herrn.sng")).toEqual({
      authors: [{ name: "Carl Brockhaus" }, { name: "Johann Jakob Vetter", role: "music" }],
      copyright: undefined,
      ccli: undefined,
      songbooks: [{ name: "Glaubenslieder I", entry: "1" }],
    });
    expect(credits("powerpraise/Naher, mein Gott zu Dir.ppl")).toMatchObject({
      copyright: "Text und Musik: Lowell Mason, 1792-1872",
      songbooks: [{ name: "grünes Buch", entry: "339" }],
    });
    expect(credits("wordsofworship/Holy Holy Holy Lord God Almighty.wow-song").authors).toEqual([
      { name: "Reginald Heber (1783-1826)", role: "words" },
      { name: "John B. Dykes (1823-1876)", role: "music" },
    ]);
    expect(credits("lyrix/A002.TXT")).toMatchObject({ ccli: "22025", copyright: "Public Domain" });
    expect(credits("sundayplus/Amazing Grace.ptf")).toMatchObject({ ccli: "1234" });
  });

  it("keeps chords for musicians, off the slides", () => {
    const [beamer] = songsOf(fileRead("songbeamer/Amazing Grace.sng"));
    // "0,0,D" and "10,0,D7": over the first line of verse 1.
    expect(beamer.sections[0].chords?.slice(0, 2)).toEqual([
      { line: 0, at: 0, chord: "D" },
      { line: 0, at: 10, chord: "D7" },
    ]);
    // "5,12,D": line 12 counts lyrics and rules, not labels: verse 3's third line.
    expect(beamer.sections[2].chords).toContainEqual({ line: 2, at: 5, chord: "D" });
    const [assistant] = songsOf(fileRead("worshipassistant/would_you_be_free.csv"));
    expect(assistant.sections[0].chords?.[0]).toEqual({ line: 0, at: 0, chord: "G" });
    expect(assistant.sections[0].lines[0]).toBe("Would you be free from your burden of sin?");
    // The readers we had keep theirs too: chord lines over OpenSong lyrics, ChordPro brackets.
    const [openSong] = songsOf(fileRead("opensong/opensong.js-demo/Amazing Grace"));
    expect(openSong.sections[0].chords?.slice(0, 3)).toEqual([
      { line: 0, at: 1, chord: "D" },
      { line: 0, at: 8, chord: "D7" },
      { line: 0, at: 18, chord: "G" },
    ]);
    const [chordPro] = songsOf(fileRead("chordpro/swinglow.cho"));
    expect(chordPro.sections[0].lines[0]).toBe("Swing low, sweet chariot,");
    expect(chordPro.sections[0].chords?.slice(0, 3)).toEqual([
      { line: 0, at: 6, chord: "D" },
      { line: 0, at: 17, chord: "G" },
      { line: 0, at: 22, chord: "D" },
    ]);
  });

  it("reads the slides of a ProPresenter group as its slides", () => {
    const [song] = songsOf(fileRead("propresenter/Amazing Grace.pro5"));
    const slides = songToItem(song, 0).slides;
    expect(slides).toHaveLength(28);
    expect(slides[1].text.lines).toEqual(["That saved a wretch like me!"]);
  });
});

describe("damaged song files", () => {
  it.each([
    "wordsofworship/Amazing Grace (6 Verses).wow-song",
    "songshowplus/Amazing Grace.sbsong",
    "easyworship/test1.ews",
  ])("%s cut short is refused as damaged", (path) => {
    const bytes = bytesOf(path);
    const read = readSongFile(path, bytes.slice(0, Math.floor(bytes.length * 0.6)));
    expect("error" in read && read.error).toBe(songImportMessages.damaged);
  });
});

describe("ProPresenter 6", () => {
  const base64 = (text: string) => Buffer.from(text, "utf8").toString("base64");
  const slide = (inner: string) =>
    `<RVDisplaySlide><array rvXMLIvarName="displayElements"><RVTextElement>${inner}</RVTextElement></array></RVDisplaySlide>`;
  const rtf = (text: string) =>
    `<NSString rvXMLIvarName="RTFData">${base64(`{\\rtf1\\ansi\\uc0{\\fonttbl{\\f0 Helvetica;}}\\f0 ${text}}`)}</NSString>`;
  const plain = (text: string) => `<NSString rvXMLIvarName="PlainText">${base64(text)}</NSString>`;
  const group = (name: string, uuid: string, slides: string[]) =>
    `<RVSlideGrouping name="${name}" uuid="${uuid}"><array rvXMLIvarName="slides">${slides.join("")}</array></RVSlideGrouping>`;
  const document = `<?xml version="1.0" encoding="utf-8"?>
<RVPresentationDocument versionNumber="600" CCLISongTitle="Grâce" CCLIAuthor="John Newton" CCLICopyrightYear="1779" CCLIPublisher="Domaine public" CCLISongNumber="22025">
<array rvXMLIvarName="groups">${[
    group("Verse 1", "G1", [
      slide(rtf("Gr\\u226 ce infinie\\par ô doux son")),
      slide(plain("Qui sauva\nun pécheur")),
    ]),
    group("Chorus", "G2", [slide(rtf("Alléluia"))]),
  ].join("")}</array>
<array rvXMLIvarName="arrangements"><RVSongArrangement name="Dimanche"><array rvXMLIvarName="groupIDs"><NSString>G1</NSString><NSString>G2</NSString><NSString>G1</NSString></array></RVSongArrangement></array>
</RVPresentationDocument>`;

  it("reads groups as sections, their slides as slides, the arrangement as the order", () => {
    const read = readSongFile("Grâce.pro6", new TextEncoder().encode(document));
    const [song] = songsOf(read);
    expect(song).toMatchObject({
      format: "propresenter",
      titles: ["Grâce"],
      authors: [{ name: "John Newton" }],
      copyright: "1779 Domaine public",
      ccli: "22025",
    });
    expect(sung(song)).toEqual(["Couplet 1", "Refrain", "Couplet 1"]);
    expect(song.sections[0]).toMatchObject({
      lines: ["Grâce infinie", "ô doux son", "Qui sauva", "un pécheur"],
      breaks: [2],
    });
  });
});

describe("ProPresenter 4", () => {
  it("cuts a document without groups into sections by its slides' labels", () => {
    const rtfData = (text: string) =>
      Buffer.from(`{\\rtf1\\ansi ${text}}`, "latin1").toString("base64");
    const slide = (label: string, text: string) =>
      `<RVDisplaySlide label="${label}"><displayElements><RVTextElement RTFData="${rtfData(text)}"/></displayElements></RVDisplaySlide>`;
    const xml = `<RVPresentationDocument versionNumber="401" CCLISongTitle="Amen"><slides>${[
      slide("Verse 1", "Un"),
      slide("Verse 1", "Deux"),
      slide("Chorus", "Amen"),
    ].join("")}</slides></RVPresentationDocument>`;
    const [song] = songsOf(readSongFile("Amen.pro4", new TextEncoder().encode(xml)));
    expect(sung(song)).toEqual(["Couplet 1", "Refrain"]);
    expect(song.sections[0]).toMatchObject({ lines: ["Un", "Deux"], breaks: [1] });
  });
});

describe("song databases", () => {
  it("reads EasyWorship's table with its memo file", async () => {
    const [read] = await databaseRead("easyworship/Songs.DB", "easyworship/Songs.MB");
    const songs = songsOf(read);
    expect(songs.map((s) => s.titles[0])).toEqual(["Amazing Grace", "Beautiful Garden Of Prayer"]);
    expectSong(songs[0], {
      title: "Amazing Grace",
      first: "Amazing grace how sweet the sound,",
      sections: 4,
      order: EW_AMAZING,
    });
    // Its chorus comes first in the file, and is sung where the file puts it.
    expect(sung(songs[1])).toEqual(["Refrain 1", "Couplet 1", "Couplet 2", "Couplet 3"]);
    expect(songs[0]).toMatchObject({
      authors: [{ name: "John Newton" }],
      copyright: "Public Domain",
    });
  });

  it("reads EasyWorship 6's two files, Danish letters from \\u escapes, a repeated chorus sung again", async () => {
    const dir = "easyworship6/Databases/Data/";
    const [read] = await databaseRead(`${dir}SongWords.db`, `${dir}Songs.db`);
    const songs = songsOf(read);
    expect(songs.map((s) => s.titles[0])).toEqual([
      "Amazing Grace",
      "Beautiful Garden Of Prayer",
      "Vi pløjed og vi så'de",
    ]);
    expectSong(songs[2], {
      title: "Vi pløjed og vi så'de",
      first: "Vi pløjed og vi så'de",
      sections: 4,
      order: ["Couplet 1", "Refrain", "Couplet 2", "Refrain", "Couplet 3", "Refrain"],
    });
    expect(songs[2].sections.flatMap((s) => s.lines)).toContain("for al hans kærlighed!");
  });

  it("reads OpenLP's database: lyrics XML, authors through their table", async () => {
    const [read] = await databaseRead("openlp/songs-1.9.7.sqlite");
    const [song] = songsOf(read);
    expectSong(song, {
      title: "Amazing Grace",
      first: "Amazing Grace! how sweet the sound",
      sections: 6,
      order: AMAZING_SIX,
    });
    expect(song.authors).toEqual([{ name: "John Newton" }]);
    expect(song.sections[1].lines[0]).toBe("’Twas grace that taught my heart to fear,");
  });

  it("pairs parts by folder, and refuses each part whose companion is missing", async () => {
    const ew6 = (folder: string, file: string) => ({
      name: `${folder}/${file}`,
      bytes: bytesOf(`easyworship6/Databases/Data/${file}`),
    });
    const reads = await readSongDatabases([
      ew6("église A", "Songs.db"),
      ew6("église B", "Songs.db"),
      ew6("église B", "SongWords.db"),
      ew6("église A", "SongWords.db"),
      { name: "vieux/Songs.DB", bytes: bytesOf("easyworship/Songs.DB") },
    ]);
    expect(
      reads.map((r) => ("error" in r ? `${r.name}: ${r.error}` : `${r.name}: ${r.songs.length}`)),
    ).toEqual([
      "église A/Songs.db: 3",
      "église B/Songs.db: 3",
      "vieux/Songs.DB: Il manque « Songs.MB » : choisissez-le en même temps que « Songs.DB », ou importez tout le dossier.",
    ]);
    const [alone] = await readSongDatabases([ew6("x", "SongWords.db")]);
    expect("error" in alone && alone.error).toContain("Il manque « Songs.db »");
  });

  it("refuses a damaged database, an encrypted one and one of another program", async () => {
    const openlp = bytesOf("openlp/songs-1.9.7.sqlite");
    // The header survives, the pages after it do not.
    const damaged = openlp.slice();
    damaged.fill(0xa5, 100);
    const [broken] = await readSongDatabases([{ name: "songs.sqlite", bytes: damaged }]);
    expect("error" in broken && broken.error).toMatch(/^Base de données endommagée/);
    // An encrypted database has no plain header: random-looking bytes by a database's name.
    const encrypted = Uint8Array.from({ length: 4096 }, (_, i) => (i * 7919 + 13) % 251);
    const refused = readSongFile("Songs.db", encrypted);
    expect("error" in refused && refused.error).toMatch(/^Base de données chiffrée/);
    // A memo file cut short: the offsets point past its end.
    const [cut] = await readSongDatabases([
      { name: "Songs.DB", bytes: bytesOf("easyworship/Songs.DB") },
      { name: "Songs.MB", bytes: bytesOf("easyworship/Songs.MB").slice(0, 4096) },
    ]);
    expect("error" in cut && cut.error).toMatch(/^Base de données endommagée/);
  });
});
