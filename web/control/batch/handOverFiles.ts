// Sending chosen files to a worker a few at a time. The page stats each file the first time it
// is sent (half a millisecond each): a folder of hundreds of files sent in one message would hold
// the room's thread for as long.

const FILES_PER_MESSAGE = 8;

export async function handOverFiles<T>(
  files: readonly T[],
  send: (batch: T[]) => void,
): Promise<void> {
  for (let at = 0; at < files.length; at += FILES_PER_MESSAGE) {
    if (at > 0) await new Promise((next) => setTimeout(next));
    send(files.slice(at, at + FILES_PER_MESSAGE));
  }
}
