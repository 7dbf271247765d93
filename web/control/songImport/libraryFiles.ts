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
  // A folder's files are a song library: a PDF or a presentation in it (a chord sheet) is one of
  // its files the song import names as unread, not a document to put in the programme.
  const loose = files.filter((f) => !f.name.includes("/"));
  const { pdfs, presentations } = sortImportFiles(
    loose.map((source) => ({ source, name: source.name, type: source.file?.type ?? "" })),
  );
  const taken = new Set([...pdfs, ...presentations].map((f) => f.source));
  const songs = files.filter((f) => !taken.has(f));
  usePresentationNotice.setState({ names: presentations.map((p) => p.name) });
  if (songs.length) void actions.importSongFiles(songs, leftOut);
  // One document at a time, in the order given.
  for (const { source } of pdfs) if (source.file) await actions.importPdf(source.file);
}
