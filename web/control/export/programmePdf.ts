// The programme, or one item, as an A4 order of service: a dark band with the title and the
// date, each item under its title with its sections, and the page count in every footer.
import { jsPDF } from "jspdf";
import type { Item } from "../library/records";
import { itemSections } from "./exportSections";
import { frenchLongDate } from "./frenchDate";
import { superscriptDigits, toPdfText, UNPRINTABLE_MARK } from "./pdfText";
import { wrapToWidth } from "./wrapToWidth";

type Rgb = [number, number, number];

// Points on an A4 page.
const MARGIN = 56;
const BAND_HEIGHT = 96;
const FIRST_Y = 130;
const FOOTER_RISE = 28;
const ITEM_ROOM = 60;
const ITEM_TITLE_STEP = 22;
const HEADING_STEP = 14;
const SECTION_ROOM = 18;
const LINE_STEP = 15;
const SECTION_GAP = 10;
const ITEM_GAP = 12;
const NOTE_STEP = 13;

const size = { title: 22, date: 10, item: 15, heading: 9, line: 11.5, note: 8.5, footer: 8 };
const colour: Record<string, Rgb> = {
  band: [11, 13, 18],
  title: [255, 255, 255],
  date: [170, 178, 196],
  item: [124, 92, 255],
  heading: [120, 128, 146],
  line: [30, 34, 44],
  footer: [150, 156, 170],
};

/** Verse numbers are drawn smaller and raised, as in printed Bibles. */
const SUPERSCRIPT_SCALE = 0.66;
const SUPERSCRIPT_RISE = 0.3;
/** Space after a verse number, in ems of the line; the number stays on the line of its verse. */
const SUPERSCRIPT_GAP = 0.2;
const superscriptRun = new RegExp(`([${superscriptDigits}]+)`);
const verseNumberSpace = new RegExp(`([${superscriptDigits}]) +`, "g");
const plainDigits = (run: string) =>
  [...run].map((d) => String(superscriptDigits.indexOf(d))).join("");

type Style = "normal" | "bold" | "italic";

class PageWriter {
  readonly doc = new jsPDF({ unit: "pt", format: "a4", orientation: "portrait" });
  readonly width = this.doc.internal.pageSize.getWidth();
  readonly height = this.doc.internal.pageSize.getHeight();
  readonly textWidth = this.width - 2 * MARGIN;
  y = FIRST_Y;

  /** Starts a new page when `h` more points would run into the bottom margin. */
  room(h: number) {
    if (this.y + h > this.height - MARGIN) {
      this.doc.addPage();
      this.y = MARGIN;
    }
  }

  use(style: Style, pt: number, rgb: Rgb) {
    this.doc.setFont("helvetica", style);
    this.doc.setFontSize(pt);
    this.doc.setTextColor(...rgb);
  }

  /** Width of a line at the current font, verse numbers at their raised size. */
  measure = (line: string): number => {
    const pt = this.doc.getFontSize();
    return line
      .split(superscriptRun)
      .reduce(
        (sum, run, i) =>
          sum +
          (i % 2 === 1
            ? this.doc.getStringUnitWidth(plainDigits(run)) * pt * SUPERSCRIPT_SCALE +
              pt * SUPERSCRIPT_GAP
            : this.doc.getStringUnitWidth(run) * pt),
        0,
      );
  };

  wrap(text: string): string[] {
    return text
      .replace(verseNumberSpace, "$1")
      .split("\n")
      .flatMap((paragraph) => {
        const lines = wrapToWidth(paragraph, this.textWidth, this.measure).flatMap((line) =>
          this.measure(line) > this.textWidth ? this.cut(line) : [line],
        );
        return lines.length ? lines : [""];
      });
  }

  /** A word wider than the page (a web address) is cut where the margin falls. */
  private cut(word: string): string[] {
    const pieces: string[] = [];
    let piece = "";
    for (const char of word) {
      if (piece && this.measure(piece + char) > this.textWidth) {
        pieces.push(piece);
        piece = "";
      }
      piece += char;
    }
    return piece ? [...pieces, piece] : pieces;
  }

  draw(line: string, x: number, y: number) {
    const pt = this.doc.getFontSize();
    let cx = x;
    line.split(superscriptRun).forEach((run, i) => {
      if (!run) return;
      if (i % 2 === 1) {
        const digits = plainDigits(run);
        this.doc.setFontSize(pt * SUPERSCRIPT_SCALE);
        this.doc.text(digits, cx, y - pt * SUPERSCRIPT_RISE);
        cx += this.doc.getTextWidth(digits) + pt * SUPERSCRIPT_GAP;
        this.doc.setFontSize(pt);
      } else {
        this.doc.text(run, cx, y);
        cx += this.doc.getTextWidth(run);
      }
    });
  }
}

function fitOneLine(writer: PageWriter, text: string): string {
  if (writer.measure(text) <= writer.textWidth) return text;
  let cut = text;
  while (cut && writer.measure(`${cut}…`) > writer.textWidth) cut = cut.slice(0, -1);
  return `${cut.trimEnd()}…`;
}

function lostNote(scripts: string[]): string {
  return `Caractères non imprimables avec la police de ce PDF (${scripts.join(", ")}) : remplacés par ${UNPRINTABLE_MARK}. Le Markdown et le diaporama HTML les gardent.`;
}

export function programmePdf(
  items: readonly Item[],
  title: string,
  today: Date = new Date(),
): Blob {
  const writer = new PageWriter();
  const { doc } = writer;

  doc.setFillColor(...colour.band);
  doc.rect(0, 0, writer.width, BAND_HEIGHT, "F");
  writer.use("bold", size.title, colour.title);
  writer.draw(fitOneLine(writer, toPdfText(title).text), MARGIN, 52);
  writer.use("normal", size.date, colour.date);
  writer.draw(frenchLongDate(today), MARGIN, 72);

  for (const item of items) {
    const scripture = item.kind === "scripture";
    const sections = itemSections(item).map((section) => {
      const text = toPdfText(section.lines.join(scripture ? " " : "\n"));
      const heading = toPdfText(
        (scripture ? (section.reference ?? section.label) : section.label).toUpperCase(),
      );
      writer.use(scripture ? "italic" : "normal", size.line, colour.line);
      const lines = writer.wrap(text.text);
      const lost = [...new Set([...heading.lostScripts, ...text.lostScripts])];
      writer.use("italic", size.note, colour.heading);
      const note = lost.length ? writer.wrap(lostNote(lost)) : [];
      return { heading: heading.text, lines, note, room: SECTION_ROOM + LINE_STEP * lines.length };
    });

    writer.use("bold", size.item, colour.item);
    const titleLines = writer.wrap(toPdfText(item.title).text);
    const titleHeight = ITEM_TITLE_STEP * titleLines.length;
    // A title is kept with its first section rather than left alone at the foot of a page.
    writer.room(Math.max(ITEM_ROOM, titleHeight + (sections[0]?.room ?? 0)));
    for (const line of titleLines) {
      writer.draw(line, MARGIN, writer.y);
      writer.y += ITEM_TITLE_STEP;
    }
    for (const { heading, lines, note, room } of sections) {
      writer.room(room);
      writer.use("bold", size.heading, colour.heading);
      writer.draw(heading, MARGIN, writer.y);
      writer.y += HEADING_STEP;
      writer.use(scripture ? "italic" : "normal", size.line, colour.line);
      for (const line of lines) {
        writer.room(LINE_STEP);
        writer.draw(line, MARGIN, writer.y);
        writer.y += LINE_STEP;
      }
      writer.use("italic", size.note, colour.heading);
      for (const line of note) {
        writer.room(NOTE_STEP);
        writer.draw(line, MARGIN, writer.y);
        writer.y += NOTE_STEP;
      }
      writer.y += SECTION_GAP;
    }
    writer.y += ITEM_GAP;
  }

  const pages = doc.getNumberOfPages();
  for (let page = 1; page <= pages; page++) {
    doc.setPage(page);
    writer.use("normal", size.footer, colour.footer);
    doc.text(
      `TaveluneLive · ${page}/${pages}`,
      writer.width - MARGIN,
      writer.height - FOOTER_RISE,
      {
        align: "right",
      },
    );
  }
  return doc.output("blob");
}
