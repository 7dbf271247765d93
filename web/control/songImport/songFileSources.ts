// The files an operator chooses or drops for a song import, as the readers' file sources.
import { chosenFiles, droppedFileTree, type ChosenFiles } from "../batch/droppedFiles";
import type { SongFileSource } from "./read/readSongBatch";

/** One import reads at most this many files; the rest is left out, and the summary says so. */
export const MAX_DROPPED_FILES = 5000;

export type ChosenSongFiles = { files: SongFileSource[]; leftOut: number };

const sources = ({ files, leftOut }: ChosenFiles): ChosenSongFiles => ({
  files: files.map(({ file, path }) => ({ name: path, bytes: () => file.arrayBuffer(), file })),
  leftOut,
});

/** Files chosen in the browser's file or folder chooser. */
export const chosenSongFiles = (list: Iterable<File>) =>
  sources(chosenFiles(list, MAX_DROPPED_FILES));

/** The files of a drop, folders walked. */
export const droppedSongFiles = async (data: DataTransfer) =>
  sources(await droppedFileTree(data, MAX_DROPPED_FILES));
