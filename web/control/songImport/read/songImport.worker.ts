// The song import worker: a folder of hundreds of files, or a database of thousands of songs,
// is read and made into library items here, away from the room's thread. One batch per worker.

import { readSongBatch } from "./readSongBatch";
import { outcomeMessages, type SongImportMessage, type SongImportRequest } from "./songImportJob";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<SongImportRequest>) => void) | null;
  postMessage(message: SongImportMessage): void;
};

const files: { name: string; file: File }[] = [];

scope.onmessage = (event) => {
  const request = event.data;
  if (request.type === "files") {
    files.push(...request.files);
    return;
  }
  void readSongBatch(
    files.map(({ name, file }) => ({ name, bytes: () => file.arrayBuffer() })),
    {
      createdAt: request.createdAt,
      onProgress: (progress) => scope.postMessage({ type: "progress", ...progress }),
      // Nothing else runs on this thread: no need to give it back between files.
      yieldToPage: () => Promise.resolve(),
    },
  ).then((outcomes) => outcomeMessages(outcomes).forEach((m) => scope.postMessage(m)));
};
