// The animated themes: their colours, the lively blobs and the still variant's gradients.

export type Theme = {
  id: string;
  /** Label shown to the user. */
  name: string;
  base: string;
  blobs: readonly [string, string, string];
};

/** In the order every list of themes shows them. */
export const themes: readonly Theme[] = [
  { id: "aurora", name: "Aurore", base: "#070912", blobs: ["#5b3dff", "#22d3ee", "#a855f7"] },
  { id: "nebula", name: "Nébuleuse", base: "#0a0614", blobs: ["#c026d3", "#4f46e5", "#f43f5e"] },
  { id: "dawn", name: "Aube", base: "#120a08", blobs: ["#f97316", "#e11d48", "#fbbf24"] },
  { id: "ocean", name: "Océan", base: "#03101a", blobs: ["#0ea5e9", "#14b8a6", "#1d4ed8"] },
  { id: "ember", name: "Braise", base: "#0f0606", blobs: ["#dc2626", "#ea580c", "#7c2d12"] },
  { id: "midnight", name: "Minuit", base: "#05060b", blobs: ["#1e3a8a", "#312e81", "#0f766e"] },
  { id: "forest", name: "Forêt", base: "#040d09", blobs: ["#059669", "#65a30d", "#0d9488"] },
];

/** The theme of a preset identifier; unknown identifiers fall back to the first, "aurora". */
export function themeById(id: string): Theme {
  return themes.find((t) => t.id === id) ?? themes[0];
}

/** A lively blob: a disc placed by its top-left corner, in stage units, drifting forever. */
export type BlobPlacement = {
  diameter: number;
  left: number;
  top: number;
  driftSeconds: number;
  direction: "alternate" | "alternate-reverse";
};

export const blobPlacements: readonly [BlobPlacement, BlobPlacement, BlobPlacement] = [
  { diameter: 1300, left: -250, top: -350, driftSeconds: 24, direction: "alternate" },
  { diameter: 1100, left: 950, top: 250, driftSeconds: 38, direction: "alternate-reverse" },
  { diameter: 900, left: 350, top: 500, driftSeconds: 24, direction: "alternate" },
];

export const BLOB_BLUR = 40;
export const BLOB_OPACITY = 0.55;
/** Fraction of the radius where a blob's gradient reaches transparency. */
export const BLOB_FADE_STOP = "65%";
export const GRAIN_OPACITY = 0.07;
export const GRAIN_TILE = 160;

/** The vignette is clear up to this fraction of the way to the corners, then darkens. */
export const VIGNETTE_CLEAR_STOP = 0.3;
export const VIGNETTE_EDGE_ALPHA = 0.55;
export const VIGNETTE = `radial-gradient(ellipse at center, transparent ${VIGNETTE_CLEAR_STOP * 100}%, rgb(0 0 0 / ${VIGNETTE_EDGE_ALPHA}) 100%)`;

/**
 * Turbulence noise covering one grain tile, as an SVG data address: black, its alpha how far the
 * noise strays from its middle. Laid over the theme with plain blending it darkens each point in
 * proportion to its brightness, as a grain blended in "overlay" mode does on these dark scenes,
 * without making the compositor blend the stage with what lies under it on every frame.
 */
export const GRAIN_IMAGE = `url("data:image/svg+xml,${encodeURIComponent(
  `<svg xmlns="http://www.w3.org/2000/svg" width="${GRAIN_TILE}" height="${GRAIN_TILE}">` +
    `<filter id="n" x="0" y="0" width="100%" height="100%">` +
    `<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" stitchTiles="stitch"/>` +
    `<feColorMatrix values="0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0"/>` +
    `<feComponentTransfer><feFuncA type="table" tableValues="1 0 1"/></feComponentTransfer>` +
    `</filter><rect width="100%" height="100%" filter="url(#n)"/></svg>`,
)}")`;

/** Gradients of the still variant (ellipse size, centre, alpha appended to the colour). */
const stillGlows = [
  { size: "60% 80%", at: "15% 10%", alpha: "99" },
  { size: "55% 70%", at: "85% 70%", alpha: "88" },
  { size: "45% 60%", at: "45% 95%", alpha: "77" },
] as const;

/** The still variant's whole background, topmost layer first. */
export function stillThemeBackground(theme: Theme): string {
  const glows = stillGlows.map(
    (g, i) =>
      `radial-gradient(ellipse ${g.size} at ${g.at}, ${theme.blobs[i]}${g.alpha}, transparent 70%)`,
  );
  return [...glows, VIGNETTE, theme.base].join(", ");
}
