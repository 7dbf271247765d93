// The control room page's one store, wired to the browser's database and the relay.

import { refreshRoomInfo } from "../../sync/page/roomApi";
import { isCloudMode } from "../../sync/page/rooms";
import { SyncClient } from "../../sync/syncClient";
import { createControlStore } from "./controlStore";
import { importBiblesOffThread } from "../bible/import/importBibles";
import { LibraryDb } from "../library/libraryDb";
import { sendLibrarySnapshot } from "../library/librarySnapshotRelay";
import { readSongFilesOffThread } from "../songImport/read/readSongFiles";
import { startLibrarySnapshots } from "./librarySnapshots";
import { requestPersistentStorage } from "../library/persistentStorage";

export const useControlStore = createControlStore({
  db: new LibraryDb(),
  connect: () => new SyncClient("control"),
  isCloudMode,
  refreshRoomInfo,
  persistStorage: requestPersistentStorage,
  importBibles: importBiblesOffThread,
  readSongFiles: readSongFilesOffThread,
  confirm: (question) => window.confirm(question),
});

startLibrarySnapshots(useControlStore, { send: sendLibrarySnapshot });
