// The way out: songs written as OpenLyrics read back by our own OpenLyrics reader give the same
// slides, order and credits, and a zip holds one file per song under names every system keeps.

import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { strFromU8, unzipSync } from "fflate";
import { describe, expect, it } from "vitest";
import type { Item } from "../library/records";
import { readSongFile } from "../songImport/read/readSongFile";
import { songToItem } from "../songImport/read/songToItem";
import { openLyricsXml, versesOf } from "./openLyricsXml";
import { openLyricsFileNames, openLyricsZip } from "./openLyricsZip";

const FIXTURES = fileURLToPath(new URL("../songImport/read/fixtures/", import.meta.url));
const NOW = Date.UTC(2027, 0, 3, 12);

function itemOf(name: string, bytes: Uint8Array): Item {
  const read = readSongFile(name, bytes);
  if ("error" in read) throw new Error(`${name}: ${read.error}`);
  return songToItem(read.songs[0], NOW);
}
const fixture = (path: string) => itemOf(path, new Uint8Array(readFileSync(FIXTURES + path)));
const roundTrip = (item: Item) =>
  itemOf("export.xml", new TextEncoder().encode(openLyricsXml(item, NOW)));
const slidesOf = (item: Item) => item.slides.map((s) => [s.section, ...s.text.lines]);

describe("OpenLyrics export", () => {
  it.each([
    // The chorus written out three times: written once, named three times in the order.
    "presentationmanager/Great Is Thy Faithfulness.sng",
    // Sections cut into slides of their own.
    "powerpraise/Naher, mein Gott zu Dir.ppl",
    "opensong/openlp-tests/Beautiful Garden Of Prayer",
    "openlyrics/complex.xml",
    "chordpro/swinglow.cho",
  ])("%s reads back as the same slides and credits", (path) => {
    const item = fixture(path);
    const back = roundTrip(item);
    expect(back.title).toBe(item.title);
    expect(slidesOf(back)).toEqual(slidesOf(item));
    expect(back.credits).toEqual(item.credits);
  });

  it("writes a section sung again once, and escapes what XML cannot hold", () => {
    const item = fixture("presentationmanager/Great Is Thy Faithfulness.sng");
    const { verses, order } = versesOf(item);
    expect(verses.map((v) => v.name)).toEqual(["v1", "c", "v2", "v3"]);
    expect(order).toEqual(["v1", "c", "v2", "c", "v3", "c"]);
    const odd: Item = {
      ...item,
      title: "Toi & moi <ensemble>\u0001",
      credits: {
        authors: [{ name: "A. « B »", role: "translation" }],
        songbook: { name: 'Recueil "J"', entry: "12" },
      },
    };
    const back = roundTrip(odd);
    expect(back.title).toBe("Toi & moi <ensemble>");
    expect(back.credits).toEqual({
      authors: [{ name: "A. « B »", role: "translation" }],
      songbook: { name: 'Recueil "J"', entry: "12" },
    });
  });

  it("zips one file per song under safe, distinct names", async () => {
    expect(openLyricsFileNames(["Amen", "amen", "Oui/Non: ?", "..", ""])).toEqual([
      "Amen.xml",
      "amen (2).xml",
      "Oui Non.xml",
      "tavelunelive.xml",
      "tavelunelive (2).xml",
    ]);
    const songs = [fixture("chordpro/swinglow.cho"), fixture("openlyrics/format.xml")];
    let yields = 0;
    const zip = await openLyricsZip(songs, NOW, async () => void yields++);
    const files = unzipSync(new Uint8Array(await zip.arrayBuffer()));
    expect(Object.keys(files)).toEqual(["Swing Low Sweet Chariot.xml", "Amazing Grace.xml"]);
    const back = itemOf("x.xml", files["Amazing Grace.xml"]);
    expect(slidesOf(back)).toEqual(slidesOf(songs[1]));
    expect(strFromU8(files["Swing Low Sweet Chariot.xml"])).toContain('createdIn="TaveluneLive"');
  });
});
