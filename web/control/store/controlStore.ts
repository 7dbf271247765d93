// The control room's one state container and the only author of the live state. Every panel, the
// palette, the shortcuts and the remotes' commands end in the actions below.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { parseCommand } from "../../sync/commands";
import {
  applyTimerAction,
  BRAND_NAME_MAX_CHARS,
  BRAND_TAGLINE_MAX_CHARS,
  cutText,
  defaultLiveState,
  STAGE_MESSAGE_MAX_CHARS,
  type Background,
  type LiveState,
  type Slide,
  type TimerAction,
  type Transition,
} from "../../sync/liveState";
import type { SyncMessage } from "../../sync/messages";
import type { SyncClient, SyncStatus } from "../../sync/syncClient";
import type { BibleVersion } from "../bible/bibleVersion";
import { demoBibles } from "../bible/demoBibles";
import type { BibleOverrides } from "../bible/import/bibleRecord";
import { installBible } from "../bible/install/installBible";
import { lookupPassage } from "../bible/lookupPassage";
import { demoItems, demoPlaylist } from "../library/demoLibrary";
import {
  planSongImport,
  type FailedFile,
  type ImportedEntry,
} from "../songImport/read/planSongImport";
import type { BatchProgress, SongFileSource } from "../songImport/read/readSongBatch";
import {
  makeLibraryBackup,
  type LibraryBackup,
  type LibraryContents,
} from "../library/libraryBackup";
import {
  importBiblesInPlace,
  type BibleReading,
  type ImportBibles,
} from "../bible/import/importBibles";
import { summarizeItem } from "../library/itemSummary";
import { continuationOf } from "../library/keptItem";
import { readSongFilesInPlace, type ReadSongFiles } from "../songImport/read/readSongFiles";
import type { LibraryDb } from "../library/libraryDb";
import { newId } from "../library/newId";
import {
  BIBLE_PREFS_SETTING,
  defaultBiblePrefs,
  emptyPlaylist,
  isTransientItemId,
  LIVE_SCRIPTURE_ID,
  LOOK_SETTING,
  PLAYLIST_ID,
  type BiblePrefs,
  type Item,
  type LookSettings,
  type MediaRecord,
  type Playlist,
} from "../library/records";
import { storedPassage } from "../library/storedPassage";
import { readBiblePrefs, readItem, readLook } from "../library/storedRecords";
import { welcomeStep } from "../library/welcomeStep";

export type Tab = "slides" | "bible" | "media";
export type Modal =
  "palette" | "connect" | "outputs" | "paste" | "settings" | "export" | "songImport";
export type ExportTarget = { itemId: string } | { slide: Slide };
export type ToastTone = "ok" | "warn";
export type Toast = { id: number; text: string; tone: ToastTone };
export type LinkInfo = { status: SyncStatus; clients: number };
/** A Bible being read from the operator's files, with the share read so far. */
export type BibleImportState = { percent: number };

/** What an import of song files gave. Duplicates are not written unless asked again. */
export type SongImportSummary = {
  imported: ImportedEntry[];
  duplicates: (ImportedEntry & { existing: string })[];
  failed: FailedFile[];
  /** The library refused the batch's write: nothing of it was imported. */
  writeFailed: boolean;
  /** Files of a chosen folder past the most one import reads, left unread. */
  leftOut?: number;
};

export type SongImportState =
  ({ phase: "reading" } & BatchProgress) | { phase: "done"; summary: SongImportSummary };

/** Whether the browser keeps the library when it runs short of space; null until it answered. */
export type StoragePersistence = "granted" | "denied" | "unsupported" | null;

/** How long a toast stays up. */
export const TOAST_MS = 3_200;
export const STANDBY_REFUSAL =
  "Une autre régie pilote les écrans : « Prendre la main » pour projeter depuis celle-ci.";

export type ControlState = {
  ready: boolean;
  /** Every library item, plus the transient scripture item once one was shown. */
  items: Record<string, Item>;
  playlist: Playlist;
  selectedId: string | null;
  live: LiveState;
  /** The item last sent on air by `goLive`; kept after a clear or a deletion. */
  liveItemId: string | null;
  bibles: BibleVersion[];
  biblePrefs: BiblePrefs;
  /** Newest first. */
  media: MediaRecord[];
  tab: Tab;
  modal: Modal | null;
  exportTarget: ExportTarget | null;
  link: LinkInfo;
  /**
   * Whether the relay counts this room as the one on air. False on standby: the room then shows
   * what is on air, publishes nothing and refuses live actions until it takes over.
   */
  active: boolean;
  /** On standby: whether another control room is on air (false once it has left). */
  otherOnAir: boolean;
  toast: Toast | null;
  /** The song import under way or last finished; null before the first. */
  songImport: SongImportState | null;
  storagePersistence: StoragePersistence;
  /** Set while a Bible import runs; one at a time. */
  bibleImport: BibleImportState | null;
};

/**
 * Library actions resolve to whether their database write succeeded; when it failed the store is
 * unchanged. They run one after another, each on the result of the previous one.
 */
export type ControlActions = {
  init(): Promise<void>;
  select(id: string): void;
  setTab(tab: Tab): void;
  open(modal: Modal | null, target?: ExportTarget | null): void;
  notify(text: string, tone?: ToastTone): void;
  goLive(itemId: string, index: number): void;
  next(): void;
  prev(): void;
  clear(): void;
  toggleBlackout(on?: boolean | null): void;
  toggleLogo(on?: boolean | null): void;
  toggleDualLook(on?: boolean | null): void;
  setTransition(transition: Transition): void;
  setBackground(background: Background): void;
  setBrand(name: string, tagline: string): void;
  setStageMessage(text: string): void;
  timer(action: TimerAction): void;
  /** Shows a passage live as the transient scripture item; false (and a warning) when not found. */
  showScripture(reference: string, code?: string): boolean;
  previewItem(item: Item): void;
  saveItem(item: Item, addToPlaylist?: boolean): Promise<boolean>;
  deleteItem(id: string): Promise<boolean>;
  addToPlaylist(id: string): Promise<boolean>;
  removeFromPlaylist(position: number): Promise<boolean>;
  movePlaylist(from: number, to: number): Promise<boolean>;
  addBible(bible: BibleVersion): Promise<boolean>;
  /**
   * Reads the files into one version, asks before replacing one of the same code, installs it
   * and says how it went; true once installed. Ignored while another import runs.
   */
  installBibles(files: readonly File[], overrides: BibleOverrides): Promise<boolean>;
  removeBible(code: string): Promise<boolean>;
  setBiblePrefs(patch: Partial<BiblePrefs>): void;
  addMedia(media: MediaRecord): Promise<boolean>;
  removeMedia(id: string): Promise<boolean>;
  /** Puts this room on air in place of the other control room, carrying on from what is on air. */
  takeOver(): void;
  /** Executes a command from a remote or an external tool; anything malformed is ignored. */
  runCommand(command: unknown): void;
  /**
   * Reads song files, then writes the songs the library does not hold yet in one transaction and
   * opens the summary. False when an import is already running or the write failed.
   */
  importSongFiles(files: readonly SongFileSource[], leftOut?: number): Promise<boolean>;
  /** Writes the duplicates of the last import after all ("Importer quand même"). */
  importDuplicates(): Promise<boolean>;
  /** Everything the library holds, as a backup record. */
  backupLibrary(): Promise<LibraryBackup>;
  /** Replaces the whole library with a backup's contents in one transaction. */
  restoreLibrary(contents: LibraryContents): Promise<boolean>;
};

export type ControlStore = ControlState & ControlActions;

/** The part of the sync client the store drives. */
export type ControlSync = Pick<
  SyncClient,
  | "status"
  | "clients"
  | "active"
  | "controlConnected"
  | "publish"
  | "takeOver"
  | "sendLiveItem"
  | "answerCommand"
  | "on"
  | "onStatus"
>;

export type ControlStoreDeps = {
  db: LibraryDb;
  /** Creates the page's one sync client, role "control". */
  connect: () => ControlSync;
  now?: () => number;
  isCloudMode?: () => boolean;
  refreshRoomInfo?: () => Promise<unknown>;
  /** Asks the browser to keep the library's storage; resolves to whether it agreed. */
  persistStorage?: () => Promise<boolean>;
  /** Reads Bible files; the page reads and writes them in a worker. */
  importBibles?: ImportBibles;
  /** Reads song files; the page reads them in a worker. */
  readSongFiles?: ReadSongFiles;
  /** The browser's yes/no question. */
  confirm?: (question: string) => boolean;
};

export function initialControlState(now: number): ControlState {
  return {
    ready: false,
    items: {},
    playlist: emptyPlaylist(0),
    selectedId: null,
    live: defaultLiveState(now),
    liveItemId: null,
    bibles: [],
    biblePrefs: defaultBiblePrefs(),
    media: [],
    tab: "slides",
    modal: null,
    exportTarget: null,
    link: { status: "connecting", clients: 0 },
    active: true,
    otherOnAir: false,
    toast: null,
    songImport: null,
    storagePersistence: null,
    bibleImport: null,
  };
}

const ignore = () => {};
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
const byCode = (a: BibleVersion, b: BibleVersion) => a.code.localeCompare(b.code);

function without<T>(record: Record<string, T>, key: string): Record<string, T> {
  const copy = { ...record };
  delete copy[key];
  return copy;
}

export function lookOf(live: LiveState): LookSettings {
  return {
    background: live.background,
    transition: live.transition,
    dualLook: live.dualLook,
    brand: live.brand,
  };
}

export function createControlStore(deps: ControlStoreDeps): UseBoundStore<StoreApi<ControlStore>> {
  const { db } = deps;
  const now = deps.now ?? Date.now;
  const importBibles = deps.importBibles ?? importBiblesInPlace;
  const readSongFiles = deps.readSongFiles ?? readSongFilesInPlace;
  const confirm = deps.confirm ?? (() => false);
  let sync: ControlSync | undefined;
  let starting: Promise<void> | undefined;
  let toastCounter = 0;
  /** The newest stamp of a record the relay sent, the other control room's included. */
  let newestRelayed = 0;
  /** Whether this room has put a record of its own on air since it started (see welcomeStep). */
  let authored = false;
  /** The on-air room's live item as the relay last passed it on. */
  let relayedItem: Item | undefined;
  /** The live item last handed to the relay; sent again only when it changes. */
  let sentItem: Item | undefined;
  /** While the live item is one this room took over rather than sent on air itself. */
  let followingKept = false;
  let libraryQueue: Promise<unknown> = Promise.resolve();

  return create<ControlStore>()((set, get) => {
    /** One library action at a time, each reading the state the previous one left. */
    function serial(task: () => Promise<boolean>): Promise<boolean> {
      const run = libraryQueue.then(task, task);
      libraryQueue = run.catch(ignore);
      return run;
    }

    /** Runs a write; false when it failed, and then the caller changes nothing. */
    async function wrote(write: Promise<void>): Promise<boolean> {
      try {
        await write;
        return true;
      } catch {
        return false;
      }
    }

    const onStandby = () => sync !== undefined && !sync.active;

    /** Live actions are refused on standby: the screens show the other room's record. */
    function refusedOnStandby(): boolean {
      if (!onStandby()) return false;
      get().notify(STANDBY_REFUSAL, "warn");
      return true;
    }

    // Every live change: stamp, store, publish, and save the look without waiting. The stamp never
    // goes below the record's own (which may come from the relay's clock, see the welcome), or the
    // screens would drop the change. On standby the live record is the other room's: only the
    // rest of the change is kept.
    function publishLive(patch: Partial<LiveState>, extra: Partial<ControlState> = {}, at = now()) {
      if (onStandby()) {
        set(extra);
        return;
      }
      const current = get().live;
      const live: LiveState = {
        ...current,
        ...patch,
        updatedAt: Math.max(at, current.updatedAt),
      };
      set({ ...extra, live });
      authored = true;
      sync?.publish(live);
      db.putSetting(LOOK_SETTING, lookOf(live)).catch(ignore);
    }

    /** Hands the live item to the relay before the record that shows it. */
    function sendLiveItem(item: Item | undefined) {
      if (!sync?.active || !item || item === sentItem) return;
      sentItem = item;
      sync.sendLiveItem(item);
    }

    /**
     * Takes a record this room did not make as its own (adopted on welcome, or mirrored on
     * standby), with the item that lets → and ← carry on from it. Nothing is published.
     */
    function takeRecord(live: LiveState) {
      const { liveItemId, item } = continuationOf(live, get().items, relayedItem);
      const items = item ? { ...get().items, [item.id]: item } : get().items;
      followingKept = true;
      set({ live, liveItemId, items });
    }

    function goLiveWith(itemId: string, index: number, extra: Partial<ControlState> = {}) {
      const item = get().items[itemId];
      if (!item || !Number.isInteger(index) || index < 0 || index >= item.slides.length) return;
      if (refusedOnStandby()) return;
      const { background: own, ...slide } = item.slides[index];
      const background = own ?? item.background;
      const program: Slide = background ? { ...slide, background } : slide;
      const at = now();
      // On the last slide the next is where → goes: the first slide of the following item.
      const following = neighbour(itemId, 1);
      followingKept = false;
      sendLiveItem(item);
      publishLive(
        {
          program,
          next: item.slides[index + 1] ?? (following ? get().items[following].slides[0] : null),
          programAt: at,
          blackout: false,
          logo: false,
          item: summarizeItem(item),
          index,
        },
        { ...extra, liveItemId: itemId },
        at,
      );
    }

    function programItemIds(): string[] {
      const { playlist, items } = get();
      return playlist.itemIds.filter((id) => items[id] !== undefined);
    }

    /**
     * The programme item after (step 1) or before (step -1) the first occurrence of `itemId`,
     * when it has slides; no wrap-around.
     */
    function neighbour(itemId: string, step: 1 | -1): string | undefined {
      const program = programItemIds();
      const position = program.indexOf(itemId);
      const id = position < 0 ? undefined : program[position + step];
      return id !== undefined && get().items[id].slides.length > 0 ? id : undefined;
    }

    async function writePlaylist(itemIds: string[]): Promise<boolean> {
      const playlist: Playlist = { ...get().playlist, itemIds, updatedAt: now() };
      if (!(await wrote(db.putPlaylist(playlist)))) return false;
      set({ playlist });
      return true;
    }

    const appendToPlaylist = (id: string) => writePlaylist([...get().playlist.itemIds, id]);

    /** The library as stored: every item but the transient scripture one. */
    const libraryItems = () => Object.values(get().items).filter((i) => !isTransientItemId(i.id));

    async function writeImported(entries: readonly ImportedEntry[]): Promise<boolean> {
      const batch = entries.map((e) => e.item);
      if (batch.length && !(await wrote(db.importItems(batch)))) return false;
      const items = { ...get().items };
      for (const item of batch) items[item.id] = item;
      set({ items });
      return true;
    }

    /** Puts a written version in the list, in place of one of the same code. */
    function listBible(bible: BibleVersion): void {
      const others = get().bibles.filter((b) => b.code !== bible.code);
      set({ bibles: [...others, bible].sort(byCode) });
    }

    async function seedLibrary(): Promise<void> {
      if ((await db.countItems()) > 0) return;
      const at = now();
      const items = demoItems(at);
      await db.writeSeed({ items, playlist: demoPlaylist(items, at), bibles: demoBibles });
    }

    async function start(): Promise<void> {
      if (deps.isCloudMode?.()) deps.refreshRoomInfo?.().catch(ignore);
      if (!deps.persistStorage) set({ storagePersistence: "unsupported" });
      else
        deps.persistStorage().then(
          (granted) => set({ storagePersistence: granted ? "granted" : "denied" }),
          () => set({ storagePersistence: "unsupported" }),
        );
      let loaded;
      try {
        await seedLibrary();
        loaded = await Promise.all([
          db.allItems(),
          db.playlist(PLAYLIST_ID),
          db.allBibles(),
          db.mediaNewestFirst(),
          db.getSetting(LOOK_SETTING, null),
          db.getSetting(BIBLE_PREFS_SETTING, null),
        ]);
      } catch {
        // The room stays on its loading screen.
        return;
      }
      const [items, stored, bibles, media, look, prefs] = loaded;
      const playlist = stored ?? emptyPlaylist(now());
      set({
        ready: true,
        items: Object.fromEntries(items.map((i) => [i.id, i])),
        playlist,
        selectedId: playlist.itemIds[0] ?? items[0]?.id ?? null,
        bibles: [...bibles].sort(byCode),
        biblePrefs: readBiblePrefs(prefs),
        media,
        live: { ...defaultLiveState(now()), ...readLook(look) },
      });

      const client = deps.connect();
      sync = client;
      const mirrorLink = () =>
        set({
          link: { status: client.status, clients: client.clients },
          active: client.active,
          otherOnAir: !client.active && client.controlConnected,
        });
      client.on((message: SyncMessage) => onRelayMessage(client, message));
      client.onStatus(mirrorLink);
      mirrorLink();
      // Nothing is published before the relay's welcome: what it keeps is what the screens show.
    }

    function onRelayMessage(client: ControlSync, message: SyncMessage) {
      // The relay's records are not this room's, but a take-over must be stamped above them.
      if ((message.type === "welcome" || message.type === "state") && message.state)
        newestRelayed = Math.max(newestRelayed, message.state.updatedAt);
      switch (message.type) {
        case "command": {
          const error = execute(message.command);
          if (message.answerId !== undefined) client.answerCommand(message.answerId, error);
          return;
        }
        case "liveItem": {
          relayedItem = readItem(message.item);
          if (followingKept && relayedItem?.id === get().live.item?.id) takeRecord(get().live);
          return;
        }
        case "state":
          // On standby the room shows what the other room puts on air.
          if (!client.active && message.state.updatedAt >= get().live.updatedAt)
            takeRecord(message.state);
          return;
        case "welcome":
          return onWelcome(client, message.state);
      }
    }

    function onWelcome(client: ControlSync, kept: LiveState | null) {
      // The relay may have started again: the live item goes to it again with the next record.
      sentItem = undefined;
      if (!client.active) {
        if (kept) takeRecord(kept);
        return;
      }
      const step = welcomeStep(get().live, authored, kept);
      if (step.step === "adopt") {
        authored = true;
        takeRecord(step.live);
      } else if (step.step === "carry") {
        publishLive(step.patch, {}, Math.max(now(), kept?.updatedAt ?? 0));
      } else {
        const { liveItemId, items } = get();
        if (liveItemId !== null) sendLiveItem(items[liveItemId]);
        client.publish(get().live);
      }
    }

    /**
     * Runs a command from a remote or an external tool; anything malformed is ignored. Returns
     * the message of a command that could not be done (a passage not found).
     */
    function execute(raw: unknown): string | undefined {
      const command = parseCommand(raw);
      if (!command) return undefined;
      const store = get();
      switch (command.type) {
        case "next":
          store.next();
          break;
        case "prev":
          store.prev();
          break;
        case "goto":
          if (store.liveItemId !== null) store.goLive(store.liveItemId, command.index);
          break;
        case "clear":
          store.clear();
          break;
        case "blackout":
          store.toggleBlackout(command.on);
          break;
        case "logo":
          store.toggleLogo(command.on);
          break;
        case "dualLook":
          store.toggleDualLook(command.on);
          break;
        case "stageMessage":
          store.setStageMessage(command.message);
          break;
        case "timer":
          store.timer(command.action);
          break;
        case "bible": {
          // Only the remote's warning shows, in place of the lookup's.
          const error = showPassage(command.reference, command.version);
          if (error !== undefined)
            store.notify(`Télécommande : « ${command.reference} » introuvable`, "warn");
          return error;
        }
      }
      return undefined;
    }

    /** Shows a passage live as the transient scripture item; the lookup's message when not found. */
    function showPassage(reference: string, code?: string): string | undefined {
      const { bibles, biblePrefs } = get();
      const lookup = lookupPassage(reference, bibles, code ?? biblePrefs.primary, {
        secondaryCode: code === undefined ? (biblePrefs.secondary ?? undefined) : undefined,
        layout: biblePrefs.layout,
      });
      if ("error" in lookup) return lookup.error;
      const at = now();
      get().previewItem({
        id: LIVE_SCRIPTURE_ID,
        kind: "scripture",
        title: lookup.title,
        slides: lookup.slides,
        createdAt: at,
        updatedAt: at,
      });
      goLiveWith(LIVE_SCRIPTURE_ID, 0);
      return undefined;
    }

    function toggle(field: "blackout" | "logo" | "dualLook", on?: boolean | null) {
      if (refusedOnStandby()) return;
      publishLive({ [field]: typeof on === "boolean" ? on : !get().live[field] });
    }

    /** A live action that changes the record directly; refused on standby. */
    const liveChange =
      <A extends unknown[]>(change: (...args: A) => Partial<LiveState>) =>
      (...args: A) => {
        if (!refusedOnStandby()) publishLive(change(...args));
      };

    return {
      ...initialControlState(now()),

      init() {
        if (get().ready || sync) return Promise.resolve();
        starting ??= start();
        return starting;
      },

      select: (id) => set({ selectedId: id, tab: "slides" }),
      setTab: (tab) => set({ tab }),
      open: (modal, target = null) => set({ modal, exportTarget: target }),

      notify(text, tone = "ok") {
        const id = ++toastCounter;
        set({ toast: { id, text, tone } });
        setTimeout(() => {
          if (get().toast?.id === id) set({ toast: null });
        }, TOAST_MS);
      },

      goLive: (itemId, index) => goLiveWith(itemId, index),

      next() {
        const { liveItemId, items, live } = get();
        const liveItem = liveItemId === null ? undefined : items[liveItemId];
        const program = programItemIds();
        if (!liveItem || liveItemId === null) {
          if (program.length) goLiveWith(program[0], 0);
          return;
        }
        if (live.index + 1 < liveItem.slides.length) {
          goLiveWith(liveItemId, live.index + 1);
          return;
        }
        // Past the last slide: the item after the live one's first occurrence, no wrap-around.
        const following = neighbour(liveItemId, 1);
        if (following !== undefined) goLiveWith(following, 0, { selectedId: following });
      },

      prev() {
        const { liveItemId, live, items } = get();
        if (liveItemId === null || live.index < 0) return;
        if (live.index > 0) {
          goLiveWith(liveItemId, live.index - 1);
          return;
        }
        // Before the first slide: the last slide of the item before, as → crosses forwards.
        const preceding = neighbour(liveItemId, -1);
        if (preceding !== undefined)
          goLiveWith(preceding, items[preceding].slides.length - 1, { selectedId: preceding });
      },

      clear: liveChange(() => ({
        program: null,
        next: null,
        blackout: false,
        logo: false,
        index: -1,
      })),

      toggleBlackout: (on) => toggle("blackout", on),
      toggleLogo: (on) => toggle("logo", on),
      toggleDualLook: (on) => toggle("dualLook", on),
      setTransition: liveChange((transition: Transition) => ({ transition })),
      setBackground: liveChange((background: Background) => ({ background })),

      setBrand: liveChange((name: string, tagline: string) => ({
        brand: {
          name: cutText(name, BRAND_NAME_MAX_CHARS),
          tagline: cutText(tagline, BRAND_TAGLINE_MAX_CHARS),
        },
      })),

      setStageMessage: liveChange((text: string) => ({
        stage: { ...get().live.stage, message: cutText(text, STAGE_MESSAGE_MAX_CHARS) },
      })),

      timer(action) {
        if (refusedOnStandby()) return;
        const at = now();
        const { stage } = get().live;
        publishLive(
          { stage: { ...stage, timer: applyTimerAction(stage.timer, action, at) } },
          {},
          at,
        );
      },

      showScripture(reference, code) {
        if (refusedOnStandby()) return false;
        const error = showPassage(reference, code);
        if (error !== undefined) get().notify(error, "warn");
        return error === undefined;
      },

      previewItem: (item) => set({ items: { ...get().items, [item.id]: item } }),

      saveItem: (item, addToPlaylist = false) =>
        serial(async () => {
          // A new item shows in the centre, whatever tab was open when it was made.
          const shown: Partial<ControlState> = addToPlaylist ? { tab: "slides" } : {};
          const created = isTransientItemId(item.id) || !get().items[item.id];
          const reused = created ? storedPassage(libraryItems(), item) : undefined;
          if (reused) {
            set({ ...shown, selectedId: reused.id });
            return addToPlaylist ? appendToPlaylist(reused.id) : true;
          }
          const record: Item = {
            ...item,
            id: isTransientItemId(item.id) ? newId() : item.id,
            updatedAt: now(),
          };
          if (!(await wrote(db.putItem(record)))) return false;
          set({ ...shown, items: { ...get().items, [record.id]: record }, selectedId: record.id });
          if (addToPlaylist) await appendToPlaylist(record.id);
          const { liveItemId, live } = get();
          if (liveItemId === record.id && live.index >= 0)
            goLiveWith(record.id, Math.min(live.index, record.slides.length - 1));
          return true;
        }),

      deleteItem: (id) =>
        serial(async () => {
          const { items, playlist: current, selectedId } = get();
          const itemIds = current.itemIds.filter((x) => x !== id);
          const playlist: Playlist = { ...current, itemIds, updatedAt: now() };
          // One transaction: a failed programme write must not leave the item deleted while the
          // stored programme still names it.
          if (!(await wrote(db.deleteItemFromProgramme(id, playlist)))) return false;
          // The live state is left alone: a deleted item on air stays on air.
          set({
            items: without(items, id),
            playlist,
            selectedId: selectedId === id ? (itemIds[0] ?? null) : selectedId,
          });
          return true;
        }),

      addToPlaylist: (id) => serial(() => appendToPlaylist(id)),

      removeFromPlaylist: (position) =>
        serial(async () => {
          const ids = get().playlist.itemIds;
          if (!Number.isInteger(position) || position < 0 || position >= ids.length) return false;
          return writePlaylist(ids.filter((_, i) => i !== position));
        }),

      movePlaylist: (from, to) =>
        serial(async () => {
          const ids = [...get().playlist.itemIds];
          const inRange = (p: number) => Number.isInteger(p) && p >= 0 && p < ids.length;
          if (!inRange(from) || !inRange(to)) return false;
          const [moved] = ids.splice(from, 1);
          ids.splice(to, 0, moved);
          return writePlaylist(ids);
        }),

      addBible: (bible) =>
        serial(async () => {
          if (!(await wrote(db.putBible(bible)))) return false;
          listBible(bible);
          return true;
        }),

      async installBibles(files, overrides) {
        if (get().bibleImport !== null) return false;
        set({ bibleImport: { percent: 0 } });
        let reading: BibleReading | undefined;
        try {
          const result = await installBible({
            read: async () => {
              reading = await importBibles(files, overrides, (percent) => {
                if (get().bibleImport?.percent !== percent) set({ bibleImport: { percent } });
              });
              return reading.outcome;
            },
            installed: () => get().bibles,
            confirm,
            // Written where it was read when the reading can (a worker); else here.
            install: (bible) =>
              serial(async () => {
                const save = reading?.save;
                if (!(await (save ? save() : wrote(db.putBible(bible))))) return false;
                listBible(bible);
                return true;
              }),
            notify: (text, tone) => get().notify(text, tone),
          });
          return result === "installed";
        } finally {
          reading?.end();
          set({ bibleImport: null });
        }
      },

      removeBible: (code) =>
        serial(async () => {
          if (!(await wrote(db.deleteBible(code)))) return false;
          set({ bibles: get().bibles.filter((b) => b.code !== code) });
          return true;
        }),

      setBiblePrefs(patch) {
        const biblePrefs = { ...get().biblePrefs, ...patch };
        set({ biblePrefs });
        db.putSetting(BIBLE_PREFS_SETTING, biblePrefs).catch(ignore);
      },

      addMedia: (media) =>
        serial(async () => {
          if (!(await wrote(db.putMedia(media)))) return false;
          set({ media: [media, ...get().media.filter((m) => m.id !== media.id)] });
          return true;
        }),

      removeMedia: (id) =>
        serial(async () => {
          if (!(await wrote(db.deleteMedia(id)))) return false;
          set({ media: get().media.filter((m) => m.id !== id) });
          return true;
        }),

      async importSongFiles(files, leftOut = 0) {
        if (get().songImport?.phase === "reading") return false;
        set({ songImport: { phase: "reading", done: 0, total: files.length } });
        const outcomes = await readSongFiles(files, {
          createdAt: now(),
          onProgress: (progress) => set({ songImport: { phase: "reading", ...progress } }),
        });
        // Planned in the library queue, so it sees every change made while the files were read.
        return serial(async () => {
          const plan = planSongImport(outcomes, libraryItems());
          const written = await writeImported(plan.fresh);
          // The longer library list and the summary are laid out in two tasks, not one.
          await nextTask();
          const summary: SongImportSummary = {
            imported: written ? plan.fresh : [],
            duplicates: written ? plan.duplicates : [],
            failed: plan.failed,
            writeFailed: !written,
          };
          if (leftOut > 0) summary.leftOut = leftOut;
          set({ songImport: { phase: "done", summary }, modal: "songImport", exportTarget: null });
          return written;
        });
      },

      importDuplicates: () =>
        serial(async () => {
          const state = get().songImport;
          if (state?.phase !== "done" || !state.summary.duplicates.length) return false;
          const { summary } = state;
          if (!(await writeImported(summary.duplicates))) return false;
          const imported = [...summary.imported, ...summary.duplicates];
          set({ songImport: { phase: "done", summary: { ...summary, imported, duplicates: [] } } });
          return true;
        }),

      async backupLibrary() {
        const { playlist, bibles, media } = get();
        return makeLibraryBackup(
          {
            items: libraryItems(),
            playlists: [playlist],
            bibles,
            media,
            settings: await db.allSettings(),
          },
          now(),
        );
      },

      restoreLibrary: (contents) =>
        serial(async () => {
          if (!(await wrote(db.replaceAll(contents)))) return false;
          const items = Object.fromEntries(contents.items.map((i) => [i.id, i]));
          for (const transient of Object.values(get().items))
            if (isTransientItemId(transient.id)) items[transient.id] = transient;
          const playlist =
            contents.playlists.find((p) => p.id === PLAYLIST_ID) ?? emptyPlaylist(now());
          const setting = (key: string) => contents.settings.find((r) => r.key === key)?.value;
          const { selectedId } = get();
          const selected =
            selectedId !== null && items[selectedId] ? selectedId : (playlist.itemIds[0] ?? null);
          // The restored look goes on air as the saved one would at the next start.
          publishLive(readLook(setting(LOOK_SETTING)), {
            items,
            playlist,
            selectedId: selected,
            bibles: [...contents.bibles].sort(byCode),
            media: [...contents.media].sort((a, b) => b.createdAt - a.createdAt),
            biblePrefs: readBiblePrefs(setting(BIBLE_PREFS_SETTING)),
          });
          return true;
        }),

      takeOver() {
        if (!sync || sync.active) return;
        sync.takeOver();
        if (!sync.active) return;
        // The room shows what is on air: sent again as this room's, under a new stamp so every
        // screen takes it, the very same slide and programAt so nothing moves on screen.
        const current = get().live;
        const at = Math.max(now(), current.updatedAt, newestRelayed);
        const live: LiveState = { ...current, updatedAt: at };
        authored = true;
        set({ live, active: true, otherOnAir: false });
        const { liveItemId, items } = get();
        if (liveItemId !== null) sendLiveItem(items[liveItemId]);
        sync.publish(live);
      },

      runCommand(raw) {
        execute(raw);
      },
    };
  });
}
