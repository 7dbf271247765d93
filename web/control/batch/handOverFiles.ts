// Sending chosen files to a worker a few at a time. The page stats each file the first time it
// is sent (half a millisecond each): a folder of hundreds of files sent in one message would hold
// the room's thread for as long. Several messages go in one task, as many as a slice holds.

import { nextTask } from "./nextTask";

const FILES_PER_MESSAGE = 8;
/** Sending between two yields, well under a frame. */
const SLICE_MS = 8;

export async function handOverFiles<T>(
  files: readonly T[],
  send: (batch: T[]) => void,
  now: () => number = () => performance.now(),
): Promise<void> {
  let sliceStart = now();
  for (let at = 0; at < files.length; at += FILES_PER_MESSAGE) {
    if (at > 0 && now() - sliceStart >= SLICE_MS) {
      await nextTask();
      sliceStart = now();
    }
    send(files.slice(at, at + FILES_PER_MESSAGE));
  }
}
