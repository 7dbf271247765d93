// Sends chosen files to the relay one after another and keeps a record of each one stored.
import type { MediaRecord } from "../library/records";
import { mediaKind } from "./mediaBackgrounds";
import { refusalText, type Refusal, type UploadTarget } from "./refusalText";

/** What came of sending one file. */
export type SendOutcome =
  | { kind: "stored"; url: string }
  | ({ kind: "refused" } & Refusal)
  /** No answer, or one that cannot be read. */
  | { kind: "unreachable" };

export type FileState = "waiting" | "sending" | "added" | "refused" | "skipped";

export type UploadFile = { name: string; type: string };

export type BatchDeps<F extends UploadFile> = {
  send(file: F, onProgress: (fraction: number) => void): Promise<SendOutcome>;
  /** Resolves to whether the record was stored. */
  addMedia(record: MediaRecord): Promise<boolean>;
  warn(text: string): void;
  newId(): string;
  /** Where the files go, for the limits a refusal names. */
  target: UploadTarget;
  now(): number;
  onFileState?(index: number, state: FileState): void;
  onProgress?(index: number, fraction: number): void;
};

export const UNREACHABLE_TEXT =
  "Serveur local injoignable : les médias sont partagés par le serveur TaveluneLive.";

/**
 * A refused file is reported and the next one goes; an unreachable relay or a record that cannot
 * be stored stops the batch, and the files left are skipped. Resolves to the records added.
 */
export async function uploadBatch<F extends UploadFile>(
  files: readonly F[],
  deps: BatchDeps<F>,
): Promise<MediaRecord[]> {
  const added: MediaRecord[] = [];
  for (let i = 0; i < files.length; i++) {
    const file = files[i];
    deps.onFileState?.(i, "sending");
    const outcome = await deps
      .send(file, (fraction) => deps.onProgress?.(i, fraction))
      .catch((): SendOutcome => ({ kind: "unreachable" }));
    if (outcome.kind === "refused") {
      deps.onFileState?.(i, "refused");
      deps.warn(refusalText(file.name, outcome, deps.target));
      continue;
    }
    const record: MediaRecord | null =
      outcome.kind === "stored"
        ? {
            id: deps.newId(),
            name: file.name,
            url: outcome.url,
            type: mediaKind(file.type),
            createdAt: deps.now(),
          }
        : null;
    if (!record || !(await deps.addMedia(record).catch(() => false))) {
      for (let j = i; j < files.length; j++) deps.onFileState?.(j, "skipped");
      deps.warn(UNREACHABLE_TEXT);
      break;
    }
    deps.onFileState?.(i, "added");
    added.push(record);
  }
  return added;
}
