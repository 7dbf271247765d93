import { describe, expect, it } from "vitest";
import { countVerses } from "../bibleVersion";
import { importBibleFile } from "./importBibleFile";
import { readOsis } from "./readOsis";

// Milestone verses that cross poetry lines, with titles between verses and a footnote inside one.
const MILESTONES = `<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace">
<osisText osisIDWork="test" xml:lang="en">
<header><work osisWork="oeb"><title>Front page title</title></work><work osisWork="other"/></header>
<div type="book" osisID="Ps">
<!-- mt --><title type="main">Psalms</title>
<chapter sID="Ps.23" osisID="Ps.23" n="23" />
<!-- d --><title type="psalm" canonical="true">A psalm <hi type="italic">of David</hi>.</title>
<lg><l level="1">
<verse sID="Ps.23.1" osisID="Ps.23.1" n="1" />The <divineName>Lord</divineName> is my shepherd:</l>
<l level="2">I am never in need.<note placement="foot"><reference type="annotateRef">23:1 </reference>Or <hi>lack</hi>.</note> <verse eID="Ps.23.1" /></l>
<l level="1"><verse sID="Ps.23.2" osisID="Ps.23.2" n="2" />He lays me down<lb type="x-p"/> in green pastures.<verse eID="Ps.23.2" /></l></lg>
<chapter eID="Ps.23" />
<!-- s --><title>Section heading</title>
<chapter sID="Ps.24" osisID="Ps.24" n="24" />
<p><verse sID="Ps.24.1" osisID="Ps.24.1 Ps.24.2" n="1-2" />The earth is the <q>Lord’s</q>.<verse eID="Ps.24.1" /></p>
<p><verse sID="Xyz.1.1" osisID="Xyz.1.1"/>Unknown book.<verse eID="Xyz.1.1"/></p>
<p><verse sID="Ps.25.0" osisID="Ps.25.0"/>Verse zero.<verse eID="Ps.25.0"/></p>
</div></osisText></osis>`;

// Container verses with Hebrew words split into morphemes and a ketiv/qere variant note.
const CONTAINERS = `<osis><osisText><div type="book" osisID="Ruth"><chapter osisID="Ruth.1">
<verse osisID="Ruth.1.1"><w lemma="c/1961" morph="HC/Vqw3ms">וַ/יְהִי</w> <w lemma="b/3117">בִּ/ימֵי</w><seg type="x-sof-pasuq">׃</seg></verse>
<verse osisID="Ruth.1.8"><w>לְכְנָה</w> <note type="variant"><catchWord>יעשה</catchWord><rdg type="x-qere"><w>יַעַשׂ</w></rdg></note><w>יַעַשֶׂה</w></verse>
<verse osisID="Ruth.1.9"><title>A title inside a verse</title> stays.</verse>
</chapter></div></osisText></osis>`;

describe("readOsis", () => {
  it("reads milestone verses without titles, notes or markup", () => {
    const bible = readOsis(MILESTONES);
    expect(bible.books.Ps[22]).toEqual([
      "The Lord is my shepherd: I am never in need.",
      "He lays me down in green pastures.",
    ]);
    expect(bible.books.Ps[23]).toEqual(["The earth is the Lord’s."]);
    expect(countVerses(bible)).toBe(3);
    expect(bible.source).toBe("Import OSIS XML");
  });

  it("reads container verses, joining morphemes and leaving variant readings out", () => {
    const { books } = readOsis(CONTAINERS);
    expect(books.Ruth[0][0]).toBe("וַיְהִי בִּימֵי׃");
    expect(books.Ruth[0][7]).toBe("לְכְנָה יַעַשֶׂה");
    expect(books.Ruth[0][8]).toBe("A title inside a verse stays.");
  });

  it.each([
    [MILESTONES, {}, "OEB"],
    [MILESTONES, { code: "mine" }, "MINE"],
    [CONTAINERS, {}, "OSIS"],
  ])("takes the code from the first work, else %#", (xml, overrides, code) => {
    expect(readOsis(xml, overrides).code).toBe(code);
  });

  it.each([
    // Too long to be an abbreviation: the import takes the name's or the file's instead.
    ["a-very-long-work-name", ""],
    ["oeb/usfm/00-Front Page.usfm", "OEB"],
    ["kjv/", "KJV"],
    ["C:\\bibles\\lsg", "LSG"],
    ["éè/-- ", ""],
  ])("makes a short code of the work name %j: %j", (work, code) => {
    const xml = `<osis><header><work osisWork="${work}"/></header>${CONTAINERS}</osis>`;
    expect(readOsis(xml).code).toBe(code);
  });

  it("takes the file name's code when the work name gives none", () => {
    const xml = `<osis><header><work osisWork="--"/></header>${CONTAINERS}</osis>`;
    const result = importBibleFile("wlc-ruth.osis.xml", xml);
    expect("bible" in result && result.bible.code).toBe("WLCRUTHO");
  });
});
