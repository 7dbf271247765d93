// The Bible import worker. Reading a complete Bible (several MB of XML) takes longer than a
// frame, and so does writing it: the database serialises the whole record where `put` is called.
// Both happen here, away from the room's thread. One import per worker.

import type { BibleVersion } from "../bibleVersion";
import { runBibleImport, type BibleImportMessage, type BibleImportRequest } from "./bibleImportJob";
import { LibraryDb } from "../../library/libraryDb";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<BibleImportRequest>) => void) | null;
  postMessage(message: BibleImportMessage): void;
};

const files: File[] = [];
let read: BibleVersion | undefined;

async function save(): Promise<boolean> {
  if (!read) return false;
  const db = new LibraryDb();
  try {
    await db.putBible(read);
    return true;
  } catch {
    return false;
  } finally {
    db.close();
  }
}

scope.onmessage = (event) => {
  const request = event.data;
  if (request.type === "files") {
    files.push(...request.files);
  } else if (request.type === "read") {
    void runBibleImport(files, request.overrides, (message) => {
      if (message.type !== "outcome" || !message.outcome.ok) {
        scope.postMessage(message);
        return;
      }
      // Book by book: the page takes each message in a task of its own, where one message of
      // the whole version would hold its thread for as long as 31,000 verses take to copy.
      const { bible } = message.outcome;
      read = bible;
      for (const [id, chapters] of Object.entries(bible.books))
        scope.postMessage({ type: "book", id, chapters });
      scope.postMessage({
        ...message,
        outcome: { ...message.outcome, bible: { ...bible, books: {} } },
      });
    });
  } else {
    void save().then((ok) => scope.postMessage({ type: "saved", ok }));
  }
};
