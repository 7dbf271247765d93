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
  const bible = readUsfm([JOHN, PSALM]);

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
    expect(bible).toMatchObject({ code: "", name: "Bible importée", source: "Import USFM" });
  });

  it.each([
    ["TOB", "a deuterocanonical book"],
    ["FRT", "front matter"],
    ["GLO", "a glossary"],
    ["jhn", "a lower-case code"],
  ])("does not import \\id %s (%s)", (code) => {
    expect(countVerses(readUsfm([`\\id ${code}\n\\c 1\n\\v 1 Text.`]))).toBe(0);
  });

  it("knows the 66 standard codes in table order", () => {
    expect(usfmBookCodes).toHaveLength(66);
    expect([usfmBookCodes[0], usfmBookCodes[42], usfmBookCodes[65]]).toEqual(["GEN", "JHN", "REV"]);
  });
});
