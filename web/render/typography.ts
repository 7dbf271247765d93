// Typefaces and the text shadow of everything drawn on the stage.

export const DISPLAY_FONT =
  '"Outfit Variable", "Inter Variable", ui-sans-serif, system-ui, sans-serif';
export const SERIF_FONT = '"Fraunces Variable", Georgia, serif';
export const SANS_FONT = '"Inter Variable", ui-sans-serif, system-ui, sans-serif';

export const LIGHT = 300;
export const MEDIUM = 500;
export const SEMIBOLD = 600;
/** "Wide" letter spacing. */
export const WIDE = "0.025em";

export const stageTextShadow = "0 2px 24px rgb(0 0 0 / 0.55), 0 1px 3px rgb(0 0 0 / 0.6)";

/** White at `opacity` (0 to 1). */
export function white(opacity: number): string {
  return `rgb(255 255 255 / ${opacity})`;
}
