// Files the operator drops or chooses. Media take the files of a drop as they are (a folder
// cannot be sent); song imports walk dropped folders, a church's whole song folder in one drop,
// each file keeping the path it had under the drop, up to the most one batch takes.

type DropItem = { kind: string; webkitGetAsEntry?: () => { isDirectory: boolean } | null };

/** The files of a drop, without the folders a drop can also carry. */
export function droppedFiles(transfer: {
  files: ArrayLike<File>;
  items?: ArrayLike<DropItem>;
}): File[] {
  const files = Array.from(transfer.files);
  const items = transfer.items ? Array.from(transfer.items).filter((i) => i.kind === "file") : [];
  // Items and files come in the same order; without entries there is no way to tell a folder.
  if (items.length !== files.length) return files;
  return files.filter((_, i) => items[i].webkitGetAsEntry?.()?.isDirectory !== true);
}

/** Whether a drag carries files (and not text or a link from the page). */
export function dragHasFiles(types: readonly string[]): boolean {
  return types.includes("Files");
}

/** A file and the path it had under the folder it was chosen or dropped in. */
export type PathedFile = { file: File; path: string };

/** The files of a batch, at most the most it takes, and how many were left out. */
export type ChosenFiles = { files: PathedFile[]; leftOut: number };

/** Files chosen in the browser's file or folder chooser. */
export function chosenFiles(list: Iterable<File>, max: number): ChosenFiles {
  const files = [...list].map((file) => ({ file, path: file.webkitRelativePath || file.name }));
  return { files: files.slice(0, max), leftOut: Math.max(0, files.length - max) };
}

const readEntries = (reader: FileSystemDirectoryReader) =>
  new Promise<FileSystemEntry[]>((resolve, reject) => reader.readEntries(resolve, reject));
const fileOf = (entry: FileSystemFileEntry) =>
  new Promise<File>((resolve, reject) => entry.file(resolve, reject));

async function walk(entry: FileSystemEntry, out: ChosenFiles, max: number): Promise<void> {
  if (entry.isFile && out.files.length >= max) {
    out.leftOut++;
    return;
  }
  if (entry.isFile) {
    const path = entry.fullPath.replace(/^\//, "");
    out.files.push({ file: await fileOf(entry as FileSystemFileEntry), path });
    return;
  }
  if (!entry.isDirectory) return;
  const reader = (entry as FileSystemDirectoryEntry).createReader();
  // A directory reader gives its entries in batches until an empty one.
  for (let batch = await readEntries(reader); batch.length; batch = await readEntries(reader))
    for (const child of batch) {
      // Hidden files (".DS_Store", ".gitattributes") are the system's, not the operator's.
      if (!child.name.startsWith(".")) await walk(child, out, max);
    }
}

/** The files of a drop, folders walked; entries that cannot be read are left out. */
export async function droppedFileTree(data: DataTransfer, max: number): Promise<ChosenFiles> {
  const entries = [...data.items]
    .filter((item) => item.kind === "file")
    .map((item) => item.webkitGetAsEntry?.() ?? null);
  if (entries.some((e) => e === null)) return chosenFiles(data.files, max);
  const out: ChosenFiles = { files: [], leftOut: 0 };
  for (const entry of entries) await walk(entry!, out, max).catch(() => undefined);
  return out;
}
