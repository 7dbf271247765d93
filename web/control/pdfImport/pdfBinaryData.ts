// The standard fonts and image decoders pdf.js loads by file name, emitted as assets of the
// build so that they come from the room's own server, offline included.

const bundled: Record<string, string> = import.meta.glob(
  ["/node_modules/pdfjs-dist/standard_fonts/*.{pfb,ttf}", "/node_modules/pdfjs-dist/wasm/*.wasm"],
  { query: "?url", import: "default", eager: true },
);

const byName = new Map(
  Object.entries(bundled).map(([path, url]) => [path.slice(path.lastIndexOf("/") + 1), url]),
);

export function binaryDataUrl(filename: string): string | undefined {
  return byName.get(filename);
}
