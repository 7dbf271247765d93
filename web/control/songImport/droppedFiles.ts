// Files the operator drops or chooses, as song file sources: dropped folders are walked (a
// church's whole song folder in one drop), every file keeps the path it had under the drop.
import type { SongFileSource } from "./read/readSongBatch";

/** One import reads at most this many files; the rest is left out, and the summary says so. */
export const MAX_DROPPED_FILES = 5000;

export function fileSource(
  file: File,
  path = file.webkitRelativePath || file.name,
): SongFileSource {
  return { name: path, bytes: () => file.arrayBuffer(), file };
}

/** The files of an import, at most the most one import reads, and how many were left out. */
export type ChosenFiles = { files: SongFileSource[]; leftOut: number };

/** Files chosen in the browser's file or folder chooser. */
export function chosenSongFiles(list: Iterable<File>): ChosenFiles {
  const files = [...list].map((f) => fileSource(f));
  return {
    files: files.slice(0, MAX_DROPPED_FILES),
    leftOut: Math.max(0, files.length - MAX_DROPPED_FILES),
  };
}

const readEntries = (reader: FileSystemDirectoryReader) =>
  new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
const fileOf = (entry: FileSystemFileEntry) =>
  new Promise<File>((resolve, reject) => entry.file(resolve, reject));

async function walk(entry: FileSystemEntry, out: ChosenFiles): Promise<void> {
  if (entry.isFile && out.files.length >= MAX_DROPPED_FILES) {
    out.leftOut++;
    return;
  }
  if (entry.isFile) {
    const path = entry.fullPath.replace(/^\//, "");
    out.files.push(fileSource(await fileOf(entry as FileSystemFileEntry), path));
    return;
  }
  if (!entry.isDirectory) return;
  const reader = (entry as FileSystemDirectoryEntry).createReader();
  // A directory reader gives its entries in batches until an empty one.
  for (let batch = await readEntries(reader); batch.length; batch = await readEntries(reader))
    for (const child of batch) {
      // Hidden files (".DS_Store", ".gitattributes") are the system's, not songs.
      if (!child.name.startsWith(".")) await walk(child, out);
    }
}

/** The files of a drop, folders walked; entries that cannot be read are left out. */
export async function droppedSongFiles(data: DataTransfer): Promise<ChosenFiles> {
  const entries = [...data.items]
    .filter((item) => item.kind === "file")
    .map((item) => item.webkitGetAsEntry?.() ?? null);
  if (entries.some((e) => e === null)) return chosenSongFiles(data.files);
  const out: ChosenFiles = { files: [], leftOut: 0 };
  for (const entry of entries) await walk(entry!, out).catch(() => undefined);
  return out;
}

export const carriesFiles = (data: DataTransfer | null) =>
  !!data && [...data.types].includes("Files");
