import { describe, expect, it } from "vitest";
import type { Slide } from "../../sync/liveState";
import type { Item } from "../library/records";
import { readUsage, usageRecordFor } from "../library/usageRecord";
import { usageShown } from "../library/testing/usageShown";
import {
  USAGE_CSV_HEADER,
  defaultReportRange,
  usageCsv,
  usageCsvFileName,
  usageRows,
} from "./usageReport";

const slide = (id: string, extra: Partial<Slide> = {}): Slide => ({
  id,
  kind: "song",
  section: "verse",
  label: id,
  text: { lines: [id] },
  ...extra,
});
const item = (id: string, slides: number, extra: Partial<Item> = {}): Item => ({
  id,
  kind: "song",
  title: id,
  slides: Array.from({ length: slides }, (_, i) => slide(`${id}${i}`)),
  createdAt: 1,
  updatedAt: 1,
  ...extra,
});

const SUNDAY_10H = new Date(2027, 0, 3, 10, 0).getTime();
const SUNDAY_23H59 = new Date(2027, 0, 3, 23, 59).getTime();

describe("usageRecordFor", () => {
  const song = item("g", 2, {
    title: "Grâce infinie",
    credits: {
      authors: [{ name: "John Newton" }, { name: " " }, { name: "Edwin Excell", role: "music" }],
      copyright: "Domaine public",
      ccli: "22025",
    },
  });

  it("keeps the song's title and credits under its service's day", () => {
    expect(usageRecordFor(song, song.slides[1], SUNDAY_23H59)).toEqual({
      id: "2027-01-03|g",
      itemId: "g",
      day: "2027-01-03",
      shownAt: SUNDAY_23H59,
      title: "Grâce infinie",
      authors: ["John Newton", "Edwin Excell"],
      copyright: "Domaine public",
      ccli: "22025",
    });
  });

  it.each([
    { note: "scripture", it: item("s", 1, { kind: "scripture" }) },
    { note: "an announcement", it: item("a", 1, { kind: "announcement" }) },
    { note: "a countdown", it: item("c", 1, { kind: "countdown" }) },
    {
      note: "pasted prose",
      it: item("p", 1, { slides: [slide("p0", { section: "announcement" })] }),
    },
    { note: "the passage shown from the Bible module", it: item("bible-live", 1) },
    { note: "another control room's slides", it: item("kept-live", 1) },
  ])("owes no song licence for $note", ({ it: shown }) => {
    expect(usageRecordFor(shown, shown.slides[0], SUNDAY_10H)).toBeUndefined();
  });

  it("repairs a stored record and refuses one without item, day or time", () => {
    const stored = usageRecordFor(song, song.slides[0], SUNDAY_10H)!;
    expect(readUsage(JSON.parse(JSON.stringify(stored)))).toEqual(stored);
    expect(readUsage({ ...stored, id: "forged", authors: [1, "A"], title: 3 })).toEqual({
      ...stored,
      authors: ["A"],
      title: "",
    });
    for (const broken of [{ itemId: "" }, { day: "3 janvier" }, { shownAt: "10h" }])
      expect(readUsage({ ...stored, ...broken })).toBeUndefined();
  });
});

describe("usageRows", () => {
  it("counts services per song, with the credits last shown, most shown first", () => {
    const rows = usageRows([
      usageShown("b", "2027-01-03", 1, { title: "Béni soit" }),
      usageShown("a", "2027-01-03", 2, { title: "Ancien titre" }),
      usageShown("a", "2027-01-10", 5, {
        title: "À toi la gloire",
        authors: ["E. Budry"],
        ccli: "1",
      }),
      usageShown("a", "2027-01-10", 4),
      usageShown("c", "2027-01-17", 6, { title: "Alléluia", copyright: "© Éditions" }),
    ]);
    expect(rows).toEqual([
      { itemId: "a", title: "À toi la gloire", authors: "E. Budry", licence: "1", count: 2 },
      { itemId: "c", title: "Alléluia", authors: "", licence: "© Éditions", count: 1 },
      { itemId: "b", title: "Béni soit", authors: "", licence: "", count: 1 },
    ]);
  });
});

describe("usageCsv", () => {
  it("starts with a byte-order mark and the four columns, one line per song", () => {
    const csv = usageCsv([
      { itemId: "a", title: "À toi la gloire", authors: "E. Budry", licence: "22025", count: 3 },
    ]);
    expect(csv.charCodeAt(0)).toBe(0xfeff);
    expect(csv.slice(1).split("\r\n")).toEqual([
      USAGE_CSV_HEADER.join(";"),
      "À toi la gloire;E. Budry;22025;3",
      "",
    ]);
    expect(USAGE_CSV_HEADER).toEqual(["Titre", "Auteurs", "Licence ou n° CCLI", "Nombre"]);
  });

  it.each([
    { title: 'Il dit "viens"', cell: '"Il dit ""viens"""' },
    { title: "Paix; joie", cell: '"Paix; joie"' },
    { title: "Ligne\nsuivante", cell: '"Ligne\nsuivante"' },
    { title: "=HYPERLINK(1)", cell: "'=HYPERLINK(1)" },
    { title: "+33 chant", cell: "'+33 chant" },
    { title: "@chant", cell: "'@chant" },
  ])("writes $title as one safe cell", ({ title, cell }) => {
    const line = usageCsv([{ itemId: "x", title, authors: "", licence: "", count: 1 }]).split(
      "\r\n",
    )[1];
    expect(line).toBe(`${cell};;;1`);
  });

  it("names the file after its range and defaults to the last six months", () => {
    expect(usageCsvFileName("2026-07-01", "2026-12-31")).toBe(
      "tavelunelive-rapport-2026-07-01-au-2026-12-31.csv",
    );
    expect(defaultReportRange(new Date(2027, 0, 3, 9))).toEqual({
      fromDay: "2026-07-03",
      toDay: "2027-01-03",
    });
  });
});
