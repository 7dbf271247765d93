// The programme, or one item, as an A4 order of service: a dark band with the title and the
// date, each item under its title with its sections, and the page count in every footer. The
// text is set in DejaVu Sans, embedded, so that every Latin, Greek, Cyrillic and Hebrew letter
// prints as written; what it cannot print is marked and named in a note under its section.
import { jsPDF } from "jspdf";
import type { Item } from "../library/records";
import { noCredits, type CreditOf } from "../library/songCredits";
import type { Slide } from "../../sync/liveState";
import { itemSections } from "./exportSections";
import { PDF_TYPE } from "./exportFiles";
import { frenchLongDate } from "./frenchDate";
import { paragraphDirection, visualLine, type Direction } from "./pdfBidi";
import { addPdfFonts, loadPdfFonts, PDF_FONT, type PdfFonts, type PdfFontStyle } from "./pdfFonts";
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
/** The credit line sits close under the title it belongs to. */
const CREDIT_RAISE = 6;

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

/** A wrapped line in reading order, with the direction of its paragraph. */
type Line = { text: string; direction: Direction };

// jsPDF reorders right-to-left text by default; lines reach it in drawing order already.
const asDrawn = {
  isInputVisual: true,
  isOutputVisual: true,
  isInputRtl: false,
  isOutputRtl: false,
};

class PageWriter {
  readonly doc = new jsPDF({ unit: "pt", format: "a4", orientation: "portrait" });
  readonly width = this.doc.internal.pageSize.getWidth();
  readonly height = this.doc.internal.pageSize.getHeight();
  readonly textWidth = this.width - 2 * MARGIN;
  y = FIRST_Y;

  constructor(fonts: PdfFonts) {
    addPdfFonts(this.doc, fonts);
  }

  /** Starts a new page when `h` more points would run into the bottom margin. */
  room(h: number) {
    if (this.y + h > this.height - MARGIN) {
      this.doc.addPage();
      this.y = MARGIN;
    }
  }

  use(style: PdfFontStyle, pt: number, rgb: Rgb) {
    this.doc.setFont(PDF_FONT, style);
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

  wrap(text: string): Line[] {
    return text
      .replace(verseNumberSpace, "$1")
      .split("\n")
      .flatMap((paragraph) => {
        const direction = paragraphDirection(paragraph);
        const lines = wrapToWidth(paragraph, this.textWidth, this.measure).flatMap((line) =>
          this.measure(line) > this.textWidth ? this.cut(line) : [line],
        );
        return (lines.length ? lines : [""]).map((line) => ({ text: line, direction }));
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

  /** Draws a line at the left margin, or against the right one for a right-to-left paragraph. */
  draw({ text, direction }: Line, y: number) {
    const pt = this.doc.getFontSize();
    let cx = direction === "rtl" ? MARGIN + this.textWidth - this.measure(text) : MARGIN;
    visualLine(text, direction)
      .split(superscriptRun)
      .forEach((run, i) => {
        if (!run) return;
        if (i % 2 === 1) {
          // The gap falls between the number and its verse, on the verse's side.
          const digits = plainDigits(run);
          const gap = pt * SUPERSCRIPT_GAP;
          if (direction === "rtl") cx += gap;
          this.doc.setFontSize(pt * SUPERSCRIPT_SCALE);
          this.doc.text(digits, cx, y - pt * SUPERSCRIPT_RISE, asDrawn);
          cx += this.doc.getTextWidth(digits) + (direction === "rtl" ? 0 : gap);
          this.doc.setFontSize(pt);
        } else {
          this.doc.text(run, cx, y, asDrawn);
          cx += this.doc.getTextWidth(run);
        }
      });
  }

  footer(text: string) {
    this.doc.text(text, this.width - MARGIN, this.height - FOOTER_RISE, {
      ...asDrawn,
      align: "right",
    });
  }
}

/** One line of text, cut with "…" where it would pass the right margin. */
function oneLine(writer: PageWriter, text: string): Line {
  const line = (t: string): Line => ({ text: t, direction: paragraphDirection(t) });
  if (writer.measure(text) <= writer.textWidth) return line(text);
  let cut = text;
  while (cut && writer.measure(`${cut}…`) > writer.textWidth) cut = cut.slice(0, -1);
  return line(`${cut.trimEnd()}…`);
}

/** The grey note under a section that could not be printed exactly, or nothing. */
export function lostNote(lostScripts: readonly string[], omittedMarks: readonly string[]): string {
  const parts: string[] = [];
  if (lostScripts.length) {
    parts.push(
      `Caractères non imprimables avec la police de ce PDF (${lostScripts.join(", ")}) : remplacés par ${UNPRINTABLE_MARK}.`,
    );
  }
  if (omittedMarks.length) {
    parts.push(`Signes que la police de ce PDF n’a pas, omis : ${omittedMarks.join(", ")}.`);
  }
  return parts.length ? `${parts.join(" ")} Le Markdown et le diaporama HTML les gardent.` : "";
}

/** An announcement's title is its section's heading, so it is not printed again as a line. */
function titleAsHeading(slide: Slide): Slide {
  return slide.kind === "announcement" && slide.title
    ? { ...slide, label: slide.title, title: undefined }
    : slide;
}

const union = (...lists: readonly string[][]) => [...new Set(lists.flat())];

/** The PDF, once its fonts have loaded (the first call fetches them). */
export async function programmePdf(
  items: readonly Item[],
  title: string,
  today: Date = new Date(),
  creditOf: CreditOf = noCredits,
): Promise<Blob> {
  const writer = new PageWriter(await loadPdfFonts());
  const { doc } = writer;

  doc.setFillColor(...colour.band);
  doc.rect(0, 0, writer.width, BAND_HEIGHT, "F");
  writer.use("bold", size.title, colour.title);
  writer.draw(oneLine(writer, toPdfText(title).text), 52);
  writer.use("normal", size.date, colour.date);
  writer.draw(oneLine(writer, frenchLongDate(today)), 72);

  for (const item of items) {
    const scripture = item.kind === "scripture";
    const sections = itemSections({ kind: item.kind, slides: item.slides.map(titleAsHeading) }).map(
      (section) => {
        const text = toPdfText(section.lines.join(scripture ? " " : "\n"));
        const heading = toPdfText(
          (scripture ? (section.reference ?? section.label) : section.label).toUpperCase(),
        );
        writer.use("bold", size.heading, colour.heading);
        const headingLine = oneLine(writer, heading.text);
        writer.use(scripture ? "italic" : "normal", size.line, colour.line);
        const lines = writer.wrap(text.text);
        const note = lostNote(
          union(heading.lostScripts, text.lostScripts),
          union(heading.omittedMarks, text.omittedMarks),
        );
        writer.use("italic", size.note, colour.heading);
        const noteLines = note ? writer.wrap(note) : [];
        const room = SECTION_ROOM + LINE_STEP * lines.length;
        return { heading: headingLine, lines, note: noteLines, room };
      },
    );

    writer.use("bold", size.item, colour.item);
    const titleLines = writer.wrap(toPdfText(item.title).text);
    const credit = creditOf(item);
    writer.use("italic", size.note, colour.heading);
    const creditLines = credit ? writer.wrap(toPdfText(credit).text) : [];
    writer.use("bold", size.item, colour.item);
    const titleHeight = ITEM_TITLE_STEP * titleLines.length + NOTE_STEP * creditLines.length;
    // A title is kept with its first section rather than left alone at the foot of a page.
    writer.room(Math.max(ITEM_ROOM, titleHeight + (sections[0]?.room ?? 0)));
    for (const line of titleLines) {
      writer.draw(line, writer.y);
      writer.y += ITEM_TITLE_STEP;
    }
    writer.use("italic", size.note, colour.heading);
    for (const line of creditLines) {
      writer.draw(line, writer.y - CREDIT_RAISE);
      writer.y += NOTE_STEP;
    }
    for (const { heading, lines, note, room } of sections) {
      writer.room(room);
      writer.use("bold", size.heading, colour.heading);
      writer.draw(heading, writer.y);
      writer.y += HEADING_STEP;
      writer.use(scripture ? "italic" : "normal", size.line, colour.line);
      for (const line of lines) {
        writer.room(LINE_STEP);
        writer.draw(line, writer.y);
        writer.y += LINE_STEP;
      }
      writer.use("italic", size.note, colour.heading);
      for (const line of note) {
        writer.room(NOTE_STEP);
        writer.draw(line, writer.y);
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
    writer.footer(`TaveluneLive · ${page}/${pages}`);
  }
  return new Blob([withIdentityOrdering(doc.output("arraybuffer"))], { type: PDF_TYPE });
}

/**
 * jsPDF names the embedded fonts' character collection "Adobe-Identity-H", which readers such as
 * poppler reject as unknown ("Identity" is the name). The name is mended in place, padded with
 * spaces so that no byte offset of the file moves.
 */
export function withIdentityOrdering(pdf: ArrayBuffer): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(pdf);
  const codes = (text: string) => [...text].map((c) => c.charCodeAt(0));
  const wrong = codes("/Ordering (Identity-H)");
  const right = codes("/Ordering (Identity)".padEnd(wrong.length, " "));
  for (let at = bytes.indexOf(wrong[0]); at !== -1; at = bytes.indexOf(wrong[0], at + 1)) {
    if (wrong.every((b, k) => bytes[at + k] === b)) bytes.set(right, at);
  }
  return bytes;
}
