import { describe, expect, it } from "vitest";
import { readSongFile, titleFromFileName, type SongFileRead } from "./readSongFile";
import { sectionFromCode, sectionFromLabel } from "./songRecord";
import { songToItem } from "./songToItem";

const encode = (text: string) => new TextEncoder().encode(text);
const read = (name: string, text: string | Uint8Array): SongFileRead =>
  readSongFile(name, typeof text === "string" ? encode(text) : text);

function sung(result: SongFileRead): string[] {
  if ("error" in result) throw new Error(result.error);
  const [song] = result.songs;
  return song.order.map((i) => `${song.sections[i].label}: ${song.sections[i].lines.join(" / ")}`);
}

describe("section names", () => {
  it.each([
    ["v1", { section: "verse", number: 1 }],
    ["V2", { section: "verse", number: 2 }],
    ["c", { section: "chorus" }],
    ["c1", { section: "chorus", number: 1 }],
    ["p", { section: "prechorus" }],
    ["b2", { section: "bridge", number: 2 }],
    ["i", { section: "intro" }],
    ["e", { section: "outro" }],
    ["t", { section: "tag" }],
    ["v1a", { section: "verse", number: 1 }],
    ["Chorus", { section: "chorus" }],
    ["o1", { section: "verse", kept: "o1" }],
    ["emptyline", { section: "verse", kept: "emptyline" }],
  ])("code %j", (code, name) => expect(sectionFromCode(code)).toEqual(name));

  it.each([
    ["Verse 1", { section: "verse", number: 1 }],
    ["Refrain", { section: "chorus" }],
    ["Pré-refrain", { section: "prechorus" }],
    ["Pre-Chorus", { section: "prechorus" }],
    ["Pont 2", { section: "bridge", number: 2 }],
    ["Ending", { section: "outro" }],
    // In French lyrics "C1" is the first couplet.
    ["C1", { section: "verse", number: 1 }],
    ["C", { section: "chorus" }],
    ["Misc 1", { section: "verse", kept: "Misc 1" }],
    ["Chorus x2", { section: "verse", kept: "Chorus x2" }],
    ["", { section: "verse" }],
  ])("label %j", (label, name) => expect(sectionFromLabel(label)).toEqual(name));
});

describe("readSongFile", () => {
  it.each([
    ["not a song", "x.pdf", encode("%PDF-1.4 …"), "Document PDF"],
    ["binary", "x.sng", new Uint8Array([1, 0, 2, 0, 0, 3, 9, 200]), "Fichier binaire ou chiffré"],
    ["empty", "x.txt", "  \n\t\n", "Fichier vide."],
    ["RTF", "x.rtf", "{\\rtf1\\ansi Amazing grace}", "Document RTF"],
    ["other XML", "x.xml", "<bible><book/></bible>", "ni un chant OpenLyrics ni un chant OpenSong"],
    [
      "XML without lyrics",
      "x.xml",
      "<song><properties><titles><title>T</title></titles></properties><lyrics/></song>",
      "Aucune parole",
    ],
    ["other JSON", "x.json", '{"items": []}', "pas un recueil de chants"],
    ["broken JSON", "x.json", '{"Songs": [', "Fichier JSON illisible"],
    ["no lyric in a ChordPro file", "x.cho", "{title: Seul}\n{comment: rien}", "Aucune parole"],
    ["a hidden file", "chants/.DS_Store", "Bud1", "Fichier caché"],
    ["a Markdown document", "README.md", "# Chants\n\nLisez-moi", "Document .md"],
  ])("refuses %s with a reason", (_, name, content, reason) => {
    const result = read(name, content);
    expect("error" in result && result.error).toContain(reason);
  });

  // Lines that make a backtracking pattern run for minutes: each must read at once.
  it.each([
    [
      "a brace left open",
      "big.cho",
      `{title: Grand}\n{title ${" ".repeat(100_000)}x\n`,
      "{title x",
    ],
    [
      "a long broken tag",
      "big.xml",
      `<song${" ".repeat(50_000)}${"a".repeat(50_000)}${" ".repeat(50_000)}>`,
      "",
    ],
    [
      "a chord-like word",
      "big.txt",
      `Grand\n\nA${"1".repeat(5_000)}x\nAmen`,
      `A${"1".repeat(5_000)}x`,
    ],
    [
      "a long author line",
      "big.txt",
      `Grand\n\nAmen\n\n${"a" + " ".repeat(100_000) + "b"}\nCCLI Song # 1`,
      "",
    ],
  ])("reads %s at once", (_, name, text, firstLine) => {
    const result = read(name, text);
    if (firstLine)
      expect("songs" in result && result.songs[0].sections[0].lines[0]).toBe(firstLine);
    else expect(result).toBeDefined();
  });

  it("reads OpenLyrics by its structure, whatever its namespace says", () => {
    const text = (ns: string) =>
      `<song xmlns="${ns}"><lyrics><verse name="c"><lines>Alléluia</lines></verse></lyrics></song>`;
    for (const ns of ["http://openlyrics.info/namespace/2009/song", "http://openlines.info/x", ""])
      expect(read("a.xml", text(ns))).toMatchObject({ format: "openlyrics" });
  });

  it("tells ChordPro from plain text by content, the extension only as a hint", () => {
    const chords = "Swing [D]low, sweet [G]chariot\nComin' for to [A7]carry me home";
    expect(read("song.txt", chords)).toMatchObject({ format: "chordpro" });
    expect(read("song.pro", "{title: Amen}\n\nAmen, amen")).toMatchObject({ format: "chordpro" });
    // A .pro file without directives is some other program's file: plain text.
    expect(read("song.pro", "Amen\n\nAmen, amen")).toMatchObject({ format: "text" });
    expect(read("song.cho", "Amen, amen")).toMatchObject({ format: "chordpro" });
    expect(sung(read("notes.txt", "[Refrain]\nAmen, amen\n\n[Couplet 1]\nGloire"))).toEqual([
      "Refrain: Amen, amen",
      "Couplet 1: Gloire",
    ]);
  });

  it("sings ChordPro's recalled chorus and labelled environments in order", () => {
    const text = [
      "{t: Ton nom}",
      "{start_of_verse: Couplet 2}",
      "Ton [G]nom est [D]saint",
      "{end_of_verse}",
      "{soc}",
      "[C]Gloire, gloire",
      "{eoc}",
      "{start_of_tab}",
      "e|--3--|",
      "{end_of_tab}",
      "{c: Refrain}",
      "",
      '{start_of_bridge label="Pont"}',
      "Tu es [Am]là",
      "{end_of_bridge}",
      "{c: Couplet 3}",
      "Et je [G]chante",
      "{chorus: Refrain final}",
      "# a comment line",
      "Bridge",
      "{start_of_grid}",
      "| G . | D . |",
      "{end_of_grid}",
    ].join("\n");
    expect(sung(read("ton-nom.cho", text))).toEqual([
      "Couplet 2: Ton nom est saint",
      "Refrain: Gloire, gloire",
      "Refrain: Gloire, gloire",
      "Pont: Tu es là",
      "Couplet 3: Et je chante",
      "Refrain: Gloire, gloire",
      "Pont: Tu es là",
    ]);
  });

  it("never projects a ChordPro directive, whatever its value or name holds", () => {
    const text = [
      "{title: Grâce}",
      "{c: Intro}",
      "{c: Key is %{key}%{key.print|, print %{}}}",
      "{+text.chorus.recall.quote 1}",
      "{fo#: bar}",
      "[G]Grâce immense, [C]ô doux son",
      "",
      "{soc}",
      "Gloire à [D]toi",
      "{+pdf.fonts.chorus.size 12}",
      "{eoc}",
    ].join("\n");
    // "{c: Intro}" before any section is a remark, not the first section's name.
    expect(sung(read("grace.cho", text))).toEqual([
      "Couplet 1: Grâce immense, ô doux son",
      "Refrain: Gloire à toi",
    ]);
  });

  it("breaks OpenSong lines at '|' and slides at '||'", () => {
    const xml =
      "<song><title>Paix</title><lyrics>[V1]\n" +
      " When peace like a river attendeth my way,|When sorrows like sea billows roll;||Whatever my lot\n" +
      " Thou hast taught me to say\n</lyrics></song>";
    const result = read("Paix", xml);
    if ("error" in result) throw new Error(result.error);
    const [verse] = result.songs[0].sections;
    expect(verse.lines).toEqual([
      "When peace like a river attendeth my way,",
      "When sorrows like sea billows roll;",
      "Whatever my lot",
      "Thou hast taught me to say",
    ]);
    expect(verse.breaks).toEqual([2]);
    const slides = songToItem(result.songs[0], 0).slides.map((slide) => slide.text.lines.length);
    expect(slides).toEqual([2, 2]);
  });

  it("drops chord lines from plain lyrics, not lyric lines that look short", () => {
    const text = "Mon chant\n\nG      D/F#    Em7\nTu es digne\nAm\nAmen\nA\n";
    expect(sung(read("a.txt", text))).toEqual(["Couplet 1: Tu es digne / Amen / A"]);
  });

  it("reads every song of a VideoPsalm book and skips the empty ones", () => {
    const book = `{Songs:[{Text:"Un",Verses:[{Text:"A\\nB"}]},{Text:"Vide",Verses:[]},{Text:"Deux",Verses:[{Text:"C"}]}],Text:"Recueil"}`;
    const result = read("book.json", book);
    if ("error" in result) throw new Error(result.error);
    expect(result.songs.map((s) => [s.titles[0], s.songbooks])).toEqual([
      ["Un", [{ name: "Recueil" }]],
      ["Deux", [{ name: "Recueil" }]],
    ]);
  });

  it("sings a verse order as written and keeps the verses it never names unsung", () => {
    const text =
      "<song><properties><verseOrder>c v1 c</verseOrder></properties><lyrics>" +
      '<verse name="v1"><lines>Un</lines></verse><verse name="v2"><lines>Deux</lines></verse>' +
      '<verse name="c"><lines>Refrain</lines></verse></lyrics></song>';
    const result = read("a.xml", text);
    expect(sung(result)).toEqual(["Refrain: Refrain", "Couplet 1: Un", "Refrain: Refrain"]);
    if ("error" in result) throw new Error(result.error);
    const item = songToItem(result.songs[0], 0);
    expect(item.slides.map((s) => s.label)).toEqual(["Refrain", "Couplet 1", "Refrain"]);
    expect(item.unsung?.map((s) => [s.label, s.text.lines])).toEqual([["Couplet 2", ["Deux"]]]);
  });

  it.each([
    ["Amazing Grace.xml", "Amazing Grace"],
    ["Amazing Grace", "Amazing Grace"],
    ["dossier/002. A Mighty Fortress.chordpro", "002. A Mighty Fortress"],
    [".cho", ".cho"],
  ])("names a song without a title after its file: %j", (name, title) => {
    expect(titleFromFileName(name)).toBe(title);
  });

  it("gives an untitled song its file's name", () => {
    const result = read("Mon chant.txt", "Une seule strophe\nsans titre");
    expect("songs" in result && result.songs[0].titles).toEqual(["Mon chant"]);
  });
});
