// The control room's state and the actions on it: the one shape every panel, the palette, the
// shortcuts and the remotes' commands read and call.

import type { Command } from "../../sync/commands";
import {
  defaultLiveState,
  type Background,
  type LiveState,
  type Slide,
  type TextStyle,
} from "../../sync/liveState";
import type { LanguageChoice, TimerAction, Transition } from "../../sync/liveState";
import type { OutputKind } from "../../sync/page/rooms";
import type { SyncClient, SyncStatus } from "../../sync/syncClient";
import type { BibleVersion } from "../bible/bibleVersion";
import type { BibleOverrides } from "../bible/import/bibleRecord";
import type { ImportBibles } from "../bible/import/importBibles";
import type { LibraryBackup, LibraryContents } from "../library/libraryBackup";
import type { LibraryDb } from "../library/libraryDb";
import { emptyHistory, type LibraryHistory } from "../library/libraryHistory";
import type { UsageRecord } from "../library/usageRecord";
import { defaultCreditPrefs, type CreditPrefs } from "../library/songCredits";
import {
  defaultBiblePrefs,
  emptyProgramme,
  type BiblePrefs,
  type Item,
  type MediaRecord,
  type Programme,
} from "../library/records";
import type { ImportPdfPages } from "../pdfImport/importPdfPages";
import { defaultRoomPrefs, type RoomPrefs } from "../library/roomPrefs";
import type { FailedFile, ImportedEntry } from "../songImport/read/planSongImport";
import type { BatchProgress, SongFileSource } from "../songImport/read/readSongBatch";
import type { ReadSongFiles } from "../songImport/read/readSongFiles";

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

/** A PDF being made into an item: its file name and the pages stored so far (total 0 until read). */
export type PdfImportState = { name: string; done: number; total: number };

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
  /** The current service plan: the programme the room shows and steps through. */
  programme: Programme;
  /** The library's other service plans. */
  otherPlans: Programme[];
  /** The library edits made since the room opened, to undo and redo. */
  history: LibraryHistory;
  selectedId: string | null;
  live: LiveState;
  /** The item last sent on air by `goLive`; kept after a clear or a deletion. */
  liveItemId: string | null;
  bibles: BibleVersion[];
  /** The installed Bibles are read just after the rest of the library, once the room shows. */
  biblesRead: boolean;
  biblePrefs: BiblePrefs;
  /** Where songs' credits show, and the church's licence number added to them. */
  creditPrefs: CreditPrefs;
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
  /** Set while a PDF import runs; one at a time. */
  pdfImport: PdfImportState | null;
  /** How clicks and keys act (preview first, Page ↓ / Page ↑), kept between starts. */
  roomPrefs: RoomPrefs;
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
  /**
   * A slide clicked or picked by its digit: on air at once, or into the preview when the room
   * prepares first (`live.preview`).
   */
  chooseSlide(itemId: string, index: number): void;
  /** A background card clicked: show-wide at once, or into the preview as `chooseSlide`. */
  chooseBackground(background: Background, caption: string): void;
  /** Sends what waits in the preview on air and empties it. */
  sendPreview(): void;
  /** Empties the preview; nothing changes on air. */
  dropPreview(): void;
  setRoomPrefs(patch: Partial<RoomPrefs>): void;
  next(): void;
  prev(): void;
  /** The first slide of the programme item after the live one (the first item when none is). */
  nextItem(): void;
  /** The first slide of the programme item before the live one. */
  prevItem(): void;
  clear(): void;
  toggleBlackout(on?: boolean | null): void;
  toggleLogo(on?: boolean | null): void;
  toggleDualLook(on?: boolean | null): void;
  setTransition(transition: Transition): void;
  setBackground(background: Background): void;
  setBrand(name: string, tagline: string): void;
  setStageMessage(text: string): void;
  /** The speaker's countdown on the stage displays, in whole minutes; null or 0 turns it off. */
  setSpeakerLength(minutes: number | null): void;
  timer(action: TimerAction): void;
  /** Musicians' mode of the stage displays: chords above the lyrics; absent `on` toggles. */
  toggleStageChords(on?: boolean | null): void;
  /** Moves the song on air by `by` semitones, for every stage display and kept with the song. */
  transposeSong(by: number): void;
  /** The capo's fret (0 for none) for the song on air: the stage shows the shapes to play. */
  setSongCapo(fret: number): void;
  /** What one output shows of a two-language slide: the first text, the second or both. */
  setOutputLanguage(kind: OutputKind, choice: LanguageChoice): void;
  /** Shows a passage live as the transient scripture item; false (and a warning) when not found. */
  showScripture(reference: string, code?: string): boolean;
  previewItem(item: Item): void;
  /** `at`: the programme entry it is added at, when added (the end when absent). */
  saveItem(item: Item, addToProgramme?: boolean, at?: number): Promise<boolean>;
  /** Sings a song's sections in this order (keys of its parts, repeats allowed). */
  setSongOrder(itemId: string, order: readonly string[]): Promise<boolean>;
  /** Changes how a song's or an announcement's text sits on every screen. */
  setItemStyle(itemId: string, patch: TextStyle): Promise<boolean>;
  deleteItem(id: string): Promise<boolean>;
  /** At entry `at` (the end when absent; a position out of range is clamped to the ends). */
  addToProgramme(id: string, at?: number): Promise<boolean>;
  /** Takes the entries at these positions out of the programme (the items stay in the library). */
  removeFromProgramme(...positions: number[]): Promise<boolean>;
  /** Empties the programme once the operator confirmed; false when empty, refused or failed. */
  clearProgramme(): Promise<boolean>;
  moveProgramme(from: number, to: number): Promise<boolean>;
  /** A new empty plan, made the current one; "Nouveau programme" unless named. */
  createPlan(name?: string): Promise<boolean>;
  /** False for a blank name, which keeps the old one. */
  renamePlan(id: string, name: string): Promise<boolean>;
  /** A copy of the plan under a new name, made the current one. */
  duplicatePlan(id: string): Promise<boolean>;
  /**
   * Deletes a plan (once the operator confirmed, when it holds items); the room then opens the
   * most recently changed of the others. The only plan is never deleted.
   */
  deletePlan(id: string): Promise<boolean>;
  /** Makes this plan the current one; the room opens on it from then on. */
  switchPlan(id: string): Promise<boolean>;
  /**
   * Writes back the records the last library edit changed, as they were, and says what was
   * undone; what is on air stays. False when there was nothing to undo or the write failed.
   */
  undo(): Promise<boolean>;
  /** Makes the last undone edit again. */
  redo(): Promise<boolean>;
  addBible(bible: BibleVersion): Promise<boolean>;
  /**
   * Reads the files into one version, asks before replacing one of the same code, installs it
   * and says how it went; true once installed. Ignored while another import runs.
   */
  installBibles(files: readonly File[], overrides: BibleOverrides): Promise<boolean>;
  removeBible(code: string): Promise<boolean>;
  setBiblePrefs(patch: Partial<BiblePrefs>): void;
  /** Kept for the next start; the song on air shows the change at once. */
  setCreditPrefs(patch: Partial<CreditPrefs>): void;
  addMedia(media: MediaRecord): Promise<boolean>;
  removeMedia(id: string): Promise<boolean>;
  /** Puts this room on air in place of the other control room, carrying on from what is on air. */
  takeOver(): void;
  /** Executes a checked command from a remote or an external tool. */
  runCommand(command: Command): void;
  /**
   * Reads song files, then writes the songs the library does not hold yet in one transaction and
   * opens the summary. False when an import is already running or the write failed.
   */
  importSongFiles(files: readonly SongFileSource[], leftOut?: number): Promise<boolean>;
  /**
   * Draws each page of a PDF to a picture the relay stores and adds the document to the programme
   * as one item, a slide per page. False when refused, failed or cancelled (a toast says why).
   */
  importPdf(file: File): Promise<boolean>;
  /** Stops the PDF import under way; nothing is added. */
  cancelPdfImport(): void;
  /** Writes the duplicates of the last import after all ("Importer quand même"). */
  importDuplicates(): Promise<boolean>;
  /** Everything the library holds, as a backup record. */
  backupLibrary(): Promise<LibraryBackup>;
  /** Replaces the whole library with a backup's contents in one transaction. */
  restoreLibrary(contents: LibraryContents): Promise<boolean>;
  /** The songs put on air in the services of these days (both included); null when unreadable. */
  usageBetween(fromDay: string, toDay: string): Promise<UsageRecord[] | null>;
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
  /** Draws and stores a PDF's pages; the page does it in a worker. */
  importPdfPages?: ImportPdfPages;
  /** The browser's yes/no question. */
  confirm?: (question: string) => boolean;
};

export function initialControlState(now: number): ControlState {
  return {
    ready: false,
    items: {},
    programme: emptyProgramme(0),
    otherPlans: [],
    history: emptyHistory,
    selectedId: null,
    live: defaultLiveState(now),
    liveItemId: null,
    bibles: [],
    biblesRead: false,
    biblePrefs: defaultBiblePrefs(),
    creditPrefs: defaultCreditPrefs(),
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
    pdfImport: null,
    roomPrefs: defaultRoomPrefs(),
  };
}
