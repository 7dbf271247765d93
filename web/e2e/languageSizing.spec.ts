// Two languages of long lines, and a verse in Hebrew under its transliteration or its French, stay
// whole on the projector and on the stage display, the band's chord view included. A slide holds
// two languages: of a verse sung in three, the control room puts on air the two each church sings.
import { expect, liveState, openOutput, song, test } from "./outputsFixtures";
import { slideTextProblems, stageTextProblems } from "./textFits";

const havaNagila = {
  hebrew: ["הבה נגילה, הבה נגילה", "הבה נגילה ונשמחה", "הבה נרננה, הבה נרננה", "הבה נרננה ונשמחה"],
  transliteration: [
    "Hava nagila, hava nagila",
    "Hava nagila ve-nismecha",
    "Hava neranenah, hava neranenah",
    "Hava neranenah ve-nismecha",
  ],
  french: [
    "Réjouissons-nous, réjouissons-nous, soyons dans l'allégresse",
    "Réjouissons-nous et soyons heureux ensemble",
    "Chantons, chantons d'un seul cœur, chantons avec joie",
    "Chantons et soyons heureux ensemble",
  ],
};

// The longest lines a hymn verse has, in French with its English.
const longFrench = [
  "Sois dans l'allégresse, peuple du Seigneur et chante à pleine voix,",
  "Et redis sans cesse que Christ est vainqueur aujourd'hui et pour toujours !",
  "Craindrais-je encore ? Il vit à jamais, mon Rédempteur, mon Roi, mon Berger,",
  "Il est ma victoire, mon puissant soutien, ma vie, ma gloire et ma paix.",
];
const longEnglish = [
  "He is my victory, my mighty stay, my life and my glory for evermore,",
  "My hope and my joy whatever the day, my song in the story of his grace,",
  "The Lord who has promised to hold me fast through every trial and every storm,",
  "He is my victory, my mighty stay, my life and my glory, my peace and my all.",
];

const verses = [
  {
    name: "Hebrew over its transliteration",
    first: havaNagila.hebrew,
    second: havaNagila.transliteration,
  },
  { name: "Hebrew over French", first: havaNagila.hebrew, second: havaNagila.french },
  {
    name: "transliteration over French",
    first: havaNagila.transliteration,
    second: havaNagila.french,
  },
  { name: "long French over long English", first: longFrench, second: longEnglish },
];

// A chord on every other word, as the band reads them over the first language.
const chordsOver = (lines: string[]) =>
  lines.flatMap((text, line) =>
    [...text.matchAll(/\S+/g)]
      .filter((_, i) => i % 2 === 0)
      .map((m, i) => ({ line, at: m.index, chord: ["G", "D/F#", "Em7", "Cadd9"][i % 4] })),
  );

for (const viewport of [
  { width: 1920, height: 1080 },
  { width: 1280, height: 720 },
]) {
  test.describe(`at ${viewport.width} × ${viewport.height}`, () => {
    test.use({ viewport });

    test("two languages stay whole on the projector and the stage", async ({
      page,
      context,
      relay,
      control,
    }, info) => {
      const next = song("n", ["Gloire à toi"], { secondary: { lines: ["Glory to you"] } });
      const stage = await context.newPage();
      const band = await context.newPage();
      let opened = false;
      for (const { name, first, second } of verses) {
        const program = song("v", first, {
          text: { lines: first, chords: chordsOver(first) },
          secondary: { lines: second },
        });
        control.publish(liveState({ program, next }));
        if (!opened) {
          await openOutput(page, relay, "/output/main");
          await openOutput(stage, relay, "/stage");
          await openOutput(band, relay, "/stage?chords=1");
          opened = true;
        }
        const drawn = page.locator("[data-slide-kind='song']").last();
        await expect(drawn.locator("[data-second-language]")).toContainText(second[3]);
        await expect.poll(() => slideTextProblems(page), { message: name }).toEqual([]);

        for (const screen of [stage, band]) {
          const shown = screen.locator("[data-stage-current] [data-second-language]");
          await expect(shown).toHaveText(second);
          await expect.poll(() => stageTextProblems(screen), { message: name }).toEqual([]);
        }
        await expect(band.locator("[data-chord]")).toHaveCount(program.text.chords!.length);
        // Read from its start: on a Hebrew line the first word and its chord are on the right.
        const [firstWord, lastWord] = await band
          .locator("[data-stage-chords] [data-stage-line]")
          .first()
          .locator("[data-lyric]")
          .evaluateAll((els) =>
            [els[0], els[els.length - 1]].map((el) => el.getBoundingClientRect().left),
          );
        if (first === havaNagila.hebrew) expect(firstWord).toBeGreaterThan(lastWord);
        else expect(firstWord).toBeLessThan(lastWord);
        // A chord name still reads left to right.
        const slash = band.locator("[data-chord]", { hasText: "D/F#" }).first();
        const [d, sharp] = await slash.evaluate((chord) => {
          const range = document.createRange();
          const text = chord.querySelector("bdi")!.firstChild!;
          return [0, 3].map((at) => {
            range.setStart(text, at);
            range.setEnd(text, at + 1);
            return range.getBoundingClientRect().left;
          });
        });
        expect(d).toBeLessThan(sharp);
        const shot = `${name.split(" ")[0]}-${viewport.width}x${viewport.height}.png`;
        await page.screenshot({ path: info.outputPath(`main-${shot}`) });
        await band.screenshot({ path: info.outputPath(`band-${shot}`) });
      }
    });
  });
}
