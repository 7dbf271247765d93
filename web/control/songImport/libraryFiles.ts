// Files chosen or dropped on the library, each sent where it can be read: PDFs become items of
// their pages, presentation files are named back with what to do, the rest is a song import.
import { create } from "zustand";
import { sortImportFiles } from "../pdfImport/importFileKinds";
import type { ChosenSongFiles } from "./songFileSources";
import type { SongFileSource } from "./read/readSongBatch";

/** Presentation files the last choice or drop held, named in the import area until closed. */
export const usePresentationNotice = create<{ names: string[] }>(() => ({ names: [] }));

export const closePresentationNotice = () => usePresentationNotice.setState({ names: [] });

export type LibraryImport = {
  importSongFiles(files: readonly SongFileSource[], leftOut?: number): Promise<boolean>;
  importPdf(file: File): Promise<boolean>;
};

export async function takeLibraryFiles(
  { files, leftOut }: ChosenSongFiles,
  actions: LibraryImport,
): Promise<void> {
  const { pdfs, presentations, others } = sortImportFiles(
    files.map((source) => ({ source, name: source.name, type: source.file?.type ?? "" })),
  );
  usePresentationNotice.setState({ names: presentations.map((p) => p.name) });
  if (others.length)
    void actions.importSongFiles(
      others.map((o) => o.source),
      leftOut,
    );
  // One document at a time, in the order given.
  for (const { source } of pdfs) if (source.file) await actions.importPdf(source.file);
}
