// Chord sheets as A4 pages: one song, or the programme's songs as a songbook opening on an index
// of titles and pages. Chords are printed above the letter they are played on, measured
// in the embedded DejaVu Sans, and a section never breaks across two pages.
import { jsPDF } from "jspdf";
import type { Item } from "../library/records";
import { chordPositions, chordSheet, hasChords, type SheetSection } from "./chordSheetLayout";
import { PDF_TYPE } from "./exportFiles";
import { addPdfFonts, loadPdfFonts, PDF_FONT, type PdfFontStyle } from "./pdfFonts";
import { withIdentityOrdering } from "./programmePdf";
import { toPdfText } from "./pdfText";

type Rgb = [number, number, number];

// Points on an A4 page.
const MARGIN = 56;
const TITLE_STEP = 26;
const KEY_STEP = 22;
const HEADING_STEP = 16;
const CHORD_STEP = 12;
const LYRIC_STEP = 16;
const SECTION_GAP = 12;
const INDEX_STEP = 18;
const FOOTER_RISE = 28;
/** Space between two chords pushed apart, in points. */
const CHORD_GAP = 4;

const size = { title: 20, key: 10.5, heading: 9, chord: 10, lyric: 12, index: 11, footer: 8 };
const colour: Record<string, Rgb> = {
  title: [20, 22, 30],
  key: [150, 100, 0],
  heading: [120, 128, 146],
  chord: [110, 70, 230],
  lyric: [30, 34, 44],
  footer: [150, 156, 170],
};

const pdfText = (text: string) => toPdfText(text).text;

/** The songs of `items` that carry chords, as one PDF: a sheet each, and an index for several. */
export async function chordSheetPdf(items: readonly Item[], title: string): Promise<Blob> {
  const doc = new jsPDF({ unit: "pt", format: "a4", orientation: "portrait" });
  addPdfFonts(doc, await loadPdfFonts());
  const height = doc.internal.pageSize.getHeight();
  const width = doc.internal.pageSize.getWidth();
  const setStyle = (style: PdfFontStyle, pt: number, rgb: Rgb) => {
    doc.setFont(PDF_FONT, style);
    doc.setFontSize(pt);
    doc.setTextColor(...rgb);
  };
  const widthAt = (style: PdfFontStyle, pt: number) => (text: string) => {
    doc.setFont(PDF_FONT, style);
    return doc.getStringUnitWidth(pdfText(text)) * pt;
  };
  const lyricWidth = widthAt("normal", size.lyric);
  const chordWidth = widthAt("bold", size.chord);

  const songs = items.filter((i) => i.kind === "song" && hasChords(i));
  const pages: { title: string; page: number }[] = [];
  // The index comes first: its pages are kept before the songs are laid out after them.
  const index = songs.length > 1 ? indexLayout(songs.length, height) : [];
  const indexPages = index.length ? index[index.length - 1].page + 1 : 0;
  for (let page = 1; page < indexPages; page++) doc.addPage();
  let y = MARGIN;
  const room = (h: number) => {
    if (y + h <= height - MARGIN) return;
    doc.addPage();
    y = MARGIN;
  };

  songs.forEach((item, n) => {
    if (n > 0 || indexPages > 0) doc.addPage();
    y = MARGIN + size.title;
    const sheet = chordSheet(item);
    pages.push({ title: sheet.title, page: doc.getNumberOfPages() });
    setStyle("bold", size.title, colour.title);
    doc.text(pdfText(sheet.title), MARGIN, y);
    y += TITLE_STEP;
    if (sheet.key) {
      setStyle("bold", size.key, colour.key);
      doc.text(pdfText(`Tonalité ${sheet.key}`), MARGIN, y);
      y += KEY_STEP;
    }
    for (const section of sheet.sections) {
      room(sectionHeight(section));
      setStyle("bold", size.heading, colour.heading);
      doc.text(pdfText(section.heading.toUpperCase()), MARGIN, y);
      y += HEADING_STEP;
      for (const line of section.lines) {
        if (line.chords.length) {
          setStyle("bold", size.chord, colour.chord);
          const xs = chordPositions(line, lyricWidth, chordWidth, CHORD_GAP);
          line.chords.forEach((c, i) => doc.text(pdfText(c.chord), MARGIN + xs[i], y));
          y += CHORD_STEP;
        }
        setStyle("normal", size.lyric, colour.lyric);
        doc.text(pdfText(line.lyric), MARGIN, y);
        y += LYRIC_STEP;
      }
      y += SECTION_GAP;
    }
  });

  if (indexPages > 0) {
    doc.setPage(1);
    setStyle("bold", size.title, colour.title);
    doc.text(pdfText(`${title} · index`), MARGIN, MARGIN + size.title);
    setStyle("normal", size.index, colour.lyric);
    const sorted = [...pages].sort((a, b) => a.title.localeCompare(b.title, "fr"));
    sorted.forEach((entry, i) => {
      const { page, y: at } = index[i];
      doc.setPage(page + 1);
      doc.text(pdfText(entry.title), MARGIN, at);
      doc.text(String(entry.page), width - MARGIN, at, { align: "right" });
    });
  }
  if (!songs.length) {
    setStyle("normal", size.lyric, colour.lyric);
    doc.text("Aucun chant avec des accords.", MARGIN, MARGIN + size.title);
  }

  const count = doc.getNumberOfPages();
  for (let page = 1; page <= count; page++) {
    doc.setPage(page);
    setStyle("normal", size.footer, colour.footer);
    doc.text(`TaveluneLive · ${page}/${count}`, width - MARGIN, height - FOOTER_RISE, {
      align: "right",
    });
  }
  return new Blob([withIdentityOrdering(doc.output("arraybuffer"))], { type: PDF_TYPE });
}

/** Where each of `count` index entries goes: its page (0 for the first) and its line's baseline. */
function indexLayout(count: number, height: number): { page: number; y: number }[] {
  const out: { page: number; y: number }[] = [];
  let page = 0;
  let y = MARGIN + size.title + TITLE_STEP;
  for (let i = 0; i < count; i++) {
    if (y + INDEX_STEP > height - MARGIN) {
      page++;
      y = MARGIN;
    }
    out.push({ page, y });
    y += INDEX_STEP;
  }
  return out;
}

function sectionHeight(section: SheetSection): number {
  return (
    HEADING_STEP +
    section.lines.reduce((h, l) => h + LYRIC_STEP + (l.chords.length ? CHORD_STEP : 0), 0)
  );
}
