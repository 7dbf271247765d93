// Files chosen or dropped on the library: a PDF becomes an item of its pages, a presentation file
// cannot be read here and is named back, anything else goes to the song import.

export const SAVE_AS_PDF_TEXT = "Enregistrez la présentation en PDF, puis importez le PDF.";

const PRESENTATION_EXTENSIONS = ["ppt", "pptx", "pps", "ppsx", "pptm", "potx", "odp", "key"];
const PRESENTATION_TYPE =
  /^application\/(vnd\.ms-powerpoint|vnd\.openxmlformats-officedocument\.presentationml|vnd\.oasis\.opendocument\.presentation)/;

export type FileKind = "pdf" | "presentation" | "other";

const extensionOf = (name: string) => /\.([^./\\]+)$/.exec(name)?.[1]?.toLowerCase() ?? "";

export function importFileKind(file: { name: string; type: string }): FileKind {
  const extension = extensionOf(file.name);
  if (file.type === "application/pdf" || extension === "pdf") return "pdf";
  if (PRESENTATION_TYPE.test(file.type) || PRESENTATION_EXTENSIONS.includes(extension))
    return "presentation";
  return "other";
}

export type SortedFiles<F> = { pdfs: F[]; presentations: F[]; others: F[] };

export function sortImportFiles<F extends { name: string; type: string }>(
  files: readonly F[],
): SortedFiles<F> {
  const sorted: SortedFiles<F> = { pdfs: [], presentations: [], others: [] };
  for (const file of files) {
    const kind = importFileKind(file);
    if (kind === "pdf") sorted.pdfs.push(file);
    else if (kind === "presentation") sorted.presentations.push(file);
    else sorted.others.push(file);
  }
  return sorted;
}
