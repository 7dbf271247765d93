import { describe, expect, it } from "vitest";
import { countVerses } from "../bibleVersion";
import { readUsfm, usfmBookCodes } from "./readUsfm";

// Hard-wrapped like the World English Bible files: verses and footnotes run across lines.
const JOHN = String.raw`\id JHN 43-JHN-web.sfm World English Bible (WEB)
\ide UTF-8
\h John
\toc1 The Good News According to John
\mt1 The Good News According to John
\ztoc4 non-standard
\c 3  
\s1 Jesus and Nicodemus
\p
\v 1 Now there was a man of the Pharisees named Nicodemus,\f + \fr 3:1 \ft a
footnote that runs
onto further lines\f* a ruler of the Jews.   
\v 2 \wj “Most certainly I tell you,\wj* he said \x - \xo 3:2 \xt Matthew 5:3\x*
\add truly\add*.
\s2 A heading between verses
\v 3-4 He came \w grâce|strong="G5485"\w* and \+w word|lemma="x"\+w* by night.
\q1 \v 5 A poetry line
\q2 and its second line
\qs Selah\qs*
\sp Speaker
\d A title
\ms Book heading
\mr (Psalms 1-41)
\cl Chapter
\rem a remark
\sts 2
\r (Matthew 1:1)
\c 4
\v 1 \fe + \ft endnote\fe*Chapter four.
`;

const PSALM = String.raw`\id PSA
\c 3
\d A Psalm by David, when he fled from Absalom his son.
\q1
\v 1 Yahweh, how my adversaries have increased!
`;

describe("readUsfm", () => {
  const { bible, texts } = readUsfm([JOHN, PSALM]);

  it.each([
    ["John", 3, 1, "Now there was a man of the Pharisees named Nicodemus, a ruler of the Jews."],
    ["John", 3, 2, "“Most certainly I tell you, he said truly."],
    ["John", 3, 3, "He came grâce and word by night."],
    ["John", 3, 5, "A poetry line and its second line Selah"],
    ["John", 4, 1, "Chapter four."],
    ["Ps", 3, 1, "Yahweh, how my adversaries have increased!"],
  ])("%s %i:%i is %j", (id, c, v, text) => expect(bible.books[id][c - 1][v - 1]).toBe(text));

  it("keeps a bridge under its first number and reads all texts into one version", () => {
    expect(bible.books.John[2][3]).toBe("");
    expect(countVerses(bible)).toBe(6);
    expect(bible).toMatchObject({ code: "WEB", name: "Bible importée", source: "Import USFM" });
    expect(texts).toEqual([
      { unsupportedBooks: [], unclosedNotes: 0, verses: 5 },
      { unsupportedBooks: [], unclosedNotes: 0, verses: 1 },
    ]);
  });

  it.each([
    ["TOB", "a deuterocanonical book", ["TOB"]],
    ["FRT", "front matter", ["FRT"]],
    ["GLO", "a glossary", ["GLO"]],
    ["jhn", "a lower-case code", []],
  ])("does not import \\id %s (%s) and reports it", (code, _note, unsupported) => {
    const read = readUsfm([`\\id ${code}\n\\c 1\n\\v 1 Text.`]);
    expect(countVerses(read.bible)).toBe(0);
    expect(read.texts[0].unsupportedBooks).toEqual(unsupported);
  });

  it("knows the 66 standard codes in table order", () => {
    expect(usfmBookCodes).toHaveLength(66);
    expect([usfmBookCodes[0], usfmBookCodes[42], usfmBookCodes[65]]).toEqual(["GEN", "JHN", "REV"]);
  });
});

describe("a note without its closing marker", () => {
  // Each text is read as the book of John, chapter 1, after this header.
  const HEAD = "\\id JHN\n\\c 1\n";
  const rows: { note: string; body: string; verses: string[]; unclosed: number }[] = [
    {
      note: "ends at the next verse, and the next note still closes",
      body: "\\v 1 One\\f + \\ft lost closer\n\\v 2 Two\\f + \\ft closed\\f* too.\n\\v 3 Three",
      verses: ["1:1 One", "1:2 Two too.", "1:3 Three"],
      unclosed: 1,
    },
    {
      note: "ends at the next chapter",
      body: "\\v 1 One \\x - \\xo 1:1 \\xt Gen 1:1\n\\c 2\n\\p\n\\v 1 Chapter two.",
      verses: ["1:1 One", "2:1 Chapter two."],
      unclosed: 1,
    },
    {
      note: "ends at the next book",
      body: "\\v 1 One\\fe + \\ft endnote\n\\id ACT\n\\c 1\n\\v 1 Acts.",
      verses: ["1:1 One", "Acts 1:1 Acts."],
      unclosed: 1,
    },
    {
      note: "ends where another note opens",
      body: "\\v 1 One\\f + first \\f + second\\f* end.\n\\v 2 Two",
      verses: ["1:1 One end.", "1:2 Two"],
      unclosed: 1,
    },
    {
      note: "ends at the end of the text",
      body: "\\v 1 One\\f + \\ft dangling",
      verses: ["1:1 One"],
      unclosed: 1,
    },
    {
      note: "is not confused with note-internal markers (\\fv, \\xo)",
      body: "\\v 1 One\\f + \\fr 1:1 \\fv 2\\fv* \\ft text\\f* more\\x - \\xo 1:1 \\xt Mt 1\\x*.",
      verses: ["1:1 One more."],
      unclosed: 0,
    },
  ];

  const read = (body: string) => {
    const { bible, texts } = readUsfm([HEAD + body]);
    const verses = Object.entries(bible.books).flatMap(([id, chapters]) =>
      chapters.flatMap((list, c) =>
        list.map((t, v) => `${id === "John" ? "" : `${id} `}${c + 1}:${v + 1} ${t}`),
      ),
    );
    return { verses, unclosed: texts[0].unclosedNotes };
  };

  it.each(rows)("$note", ({ body, verses, unclosed }) => {
    expect(read(body)).toEqual({ verses, unclosed });
  });
});
