// The files of a drop, without the folders a drop can also carry (they cannot be sent).

type DropItem = { kind: string; webkitGetAsEntry?: () => { isDirectory: boolean } | null };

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
