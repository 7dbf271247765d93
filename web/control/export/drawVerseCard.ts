// Draws a verse card on a canvas: the theme's colours as soft glows, the passage fitted to the
// card, its reference with a version badge, and the church's name.
import type { SlideText } from "../../sync/liveState";
import { themeById } from "../../render/themes";
import { fitCardText, type FitResult, type SizedMeasure } from "./cardText";
import { verseCardFormat, type VerseCardFormatKey } from "./verseCardFormats";
import {
  cardGeometry,
  primaryFit,
  PRIMARY_LINE_HEIGHT,
  secondaryFit,
  SECONDARY_LINE_HEIGHT,
} from "./verseCardLayout";

export const CARD_SERIF = '"Fraunces Variable", Georgia, serif';
export const CARD_SANS = '"Inter Variable", system-ui, sans-serif';

export type VerseCardOptions = {
  format: VerseCardFormatKey;
  themeId: string;
  primary: SlideText;
  secondary?: SlideText;
  brand: string;
};

const BLOB_ALPHA = "cc";
const ACCENT_BAR = { width: 160, height: 4 };
const DIVIDER = { width: 90, height: 3 };
const OPENING_QUOTE = "“";
/** Least distance from the card's top edge to the quotation mark, as a share of its shorter side. */
const QUOTE_INSET = 0.04;

/** The faces a card uses, as the font loader names them. */
const cardFaces = [
  `500 40px ${CARD_SERIF}`,
  `italic 400 40px ${CARD_SERIF}`,
  `600 40px ${CARD_SANS}`,
];

// Each call takes a ticket; a drawing whose fonts arrive after a newer call started is dropped,
// so quick changes of choice always leave the latest card on the canvas.
const tickets = new WeakMap<HTMLCanvasElement, number>();

async function loadFaces(): Promise<void> {
  if (typeof document === "undefined" || !document.fonts) return;
  await Promise.all(cardFaces.map((face) => document.fonts.load(face).catch(() => undefined)));
}

export async function drawVerseCard(
  canvas: HTMLCanvasElement,
  options: VerseCardOptions,
): Promise<void> {
  const ticket = (tickets.get(canvas) ?? 0) + 1;
  tickets.set(canvas, ticket);
  await loadFaces();
  if (tickets.get(canvas) !== ticket) return;
  const ctx = canvas.getContext("2d");
  if (!ctx) return;
  const { width, height } = verseCardFormat(options.format);
  canvas.width = width;
  canvas.height = height;
  paintCard(ctx, width, height, options);
}

function fontOf(style: string, family: string): (size: number) => string {
  return (size) => `${style} ${size}px ${family}`;
}

function measurer(ctx: CanvasRenderingContext2D, font: (size: number) => string): SizedMeasure {
  return (text, size) => {
    ctx.font = font(size);
    return ctx.measureText(text).width;
  };
}

function paintBackground(ctx: CanvasRenderingContext2D, W: number, H: number, themeId: string) {
  const theme = themeById(themeId);
  const m = Math.min(W, H);
  const big = Math.max(W, H);
  ctx.fillStyle = theme.base;
  ctx.fillRect(0, 0, W, H);
  const blobs: [number, number, number][] = [
    [0.15 * W, 0.1 * H, 0.85 * big],
    [0.9 * W, 0.75 * H, 0.8 * big],
    [0.4 * W, 1.0 * H, 0.7 * big],
  ];
  blobs.forEach(([x, y, r], i) => {
    const g = ctx.createRadialGradient(x, y, 0, x, y, r);
    g.addColorStop(0, `${theme.blobs[i]}${BLOB_ALPHA}`);
    g.addColorStop(1, `${theme.blobs[i]}00`);
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, W, H);
  });
  const vignette = ctx.createRadialGradient(W / 2, H / 2, 0.25 * m, W / 2, H / 2, 0.75 * big);
  vignette.addColorStop(0, "rgba(0,0,0,0)");
  vignette.addColorStop(1, "rgba(0,0,0,0.6)");
  ctx.fillStyle = vignette;
  ctx.fillRect(0, 0, W, H);
}

function roundedRect(
  ctx: CanvasRenderingContext2D,
  x: number,
  y: number,
  w: number,
  h: number,
  r: number,
) {
  ctx.beginPath();
  ctx.roundRect(x, y, w, h, r);
  ctx.fill();
}

export function paintCard(
  ctx: CanvasRenderingContext2D,
  W: number,
  H: number,
  options: VerseCardOptions,
): void {
  paintBackground(ctx, W, H, options.themeId);
  const geometry = cardGeometry(options.format, W, H);
  const { m, a, b, t, h } = geometry;
  const secondary = options.secondary?.lines.length ? options.secondary : undefined;

  ctx.textBaseline = "top";
  ctx.textAlign = "left";
  ctx.font = `600 ${Math.round(0.3 * m)}px ${CARD_SERIF}`;
  ctx.fillStyle = "rgba(255,255,255,0.14)";
  // The mark rises above the text; on cards with little room on top (square, landscape) it is
  // lowered so that its glyph stays whole, at least QUOTE_INSET of the card inside the edge.
  const rise = ctx.measureText(OPENING_QUOTE).actualBoundingBoxAscent;
  ctx.fillText(OPENING_QUOTE, a - 0.03 * m, Math.max(t - 0.12 * m, QUOTE_INSET * m + rise));

  const primaryFont = fontOf("500", CARD_SERIF);
  const primary: FitResult = fitCardText(
    primaryFit(options.format, geometry, options.primary.lines.join(" "), !!secondary),
    measurer(ctx, primaryFont),
  );
  const secondaryFont = fontOf("italic 400", CARD_SERIF);
  const second: FitResult | undefined = secondary
    ? fitCardText(
        secondaryFit(geometry, secondary.lines.join(" "), primary.size),
        measurer(ctx, secondaryFont),
      )
    : undefined;

  const primaryStep = primary.size * PRIMARY_LINE_HEIGHT;
  let g = primary.lines.length * primaryStep + 110;
  if (second) g += 60 + second.lines.length * second.size * SECONDARY_LINE_HEIGHT;
  let y = t + Math.max(0, (h - g) / 2) + 0.06 * m;

  ctx.shadowColor = "rgba(0,0,0,0.45)";
  ctx.shadowBlur = 18;
  ctx.font = primaryFont(primary.size);
  ctx.fillStyle = "#fff";
  for (const line of primary.lines) {
    ctx.fillText(line, a, y);
    y += primaryStep;
  }
  if (second) {
    y += 30;
    ctx.fillStyle = "rgba(255,255,255,0.25)";
    ctx.fillRect(a, y, DIVIDER.width, DIVIDER.height);
    y += 30;
    ctx.font = secondaryFont(second.size);
    ctx.fillStyle = "rgba(255,255,255,0.82)";
    for (const line of second.lines) {
      ctx.fillText(line, a, y);
      y += second.size * SECONDARY_LINE_HEIGHT;
    }
  }
  ctx.shadowColor = "transparent";
  ctx.shadowBlur = 0;
  y += 44;

  const r = Math.round(0.034 * m);
  const reference = options.primary.reference ?? "";
  ctx.font = `600 ${r}px ${CARD_SANS}`;
  ctx.fillStyle = "rgba(255,255,255,0.92)";
  ctx.fillText(reference, a, y);
  const codes = [options.primary.version, secondary?.version].filter((c): c is string => !!c);
  if (codes.length) {
    const x = a + ctx.measureText(reference).width + 0.7 * r;
    const badge = codes.join(" · ");
    ctx.font = `700 ${Math.round(0.7 * r)}px ${CARD_SANS}`;
    ctx.fillStyle = "rgba(255,255,255,0.16)";
    roundedRect(ctx, x, y - 0.12 * r, ctx.measureText(badge).width + r, 1.25 * r, 0.62 * r);
    ctx.fillStyle = "#fff";
    ctx.fillText(badge, x + 0.5 * r, y + 0.12 * r);
  }

  ctx.textBaseline = "alphabetic";
  ctx.font = `600 ${Math.round(0.024 * m)}px ${CARD_SANS}`;
  ctx.fillStyle = "rgba(255,255,255,0.55)";
  ctx.fillText((options.brand || "TaveluneLive").toUpperCase(), a, H - 0.6 * b);
  const accent = ctx.createLinearGradient(W - a - ACCENT_BAR.width, 0, W - a, 0);
  accent.addColorStop(0, "#8b6cff");
  accent.addColorStop(1, "#22d3ee");
  ctx.fillStyle = accent;
  ctx.fillRect(W - a - ACCENT_BAR.width, H - 0.6 * b - 8, ACCENT_BAR.width, ACCENT_BAR.height);
}
