// The import worker: reading a complete Bible (several MB of XML) takes longer than a frame, so it
// runs here, away from the room's thread. One request per worker.

import { runBibleImport, type BibleImportMessage, type BibleImportRequest } from "./bibleImportJob";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BibleImportRequest>) => void) | null;
  postMessage(message: BibleImportMessage): void;
};

scope.onmessage = (event) => {
  const { files, overrides } = event.data;
  void runBibleImport(files, overrides, (message) => scope.postMessage(message));
};
