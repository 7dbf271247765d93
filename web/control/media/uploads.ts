// The upload in progress, kept outside the panel so that it goes on, and its progress is still
// shown, when the operator switches to another tab and back.
import { create } from "zustand";
import type { MediaRecord } from "../library/records";
import { isCloudMode } from "../../sync/page/rooms";
import { newId } from "../../sync/newId";
import { sendMedia, uploadRequest } from "./sendMedia";
import { uploadBatch, type FileState, type SendOutcome } from "./uploadBatch";

export type UploadRow = { name: string; bytes: number; state: FileState; percent: number };
export type UploadsView = { uploading: boolean; rows: UploadRow[] };

export const useUploads = create<UploadsView>(() => ({ uploading: false, rows: [] }));

/** The store actions an upload calls. */
export type UploadActions = {
  addMedia(record: MediaRecord): Promise<boolean>;
  notify(text: string, tone: "warn"): void;
};

type Send = (file: File, onProgress: (fraction: number) => void) => Promise<SendOutcome>;

const sendToRelay: Send = (file, onProgress) => sendMedia(file, uploadRequest(), onProgress);

function updateRow(index: number, patch: Partial<UploadRow>) {
  const rows = useUploads.getState().rows;
  const row = rows[index];
  if (!row) return;
  const next = { ...row, ...patch };
  if (next.state === row.state && next.percent === row.percent) return;
  useUploads.setState({ rows: rows.map((r, i) => (i === index ? next : r)) });
}

/** Uploads the files in their order, unless an upload is already running. */
export async function startUpload(
  files: readonly File[],
  actions: UploadActions,
  send: Send = sendToRelay,
): Promise<void> {
  if (files.length === 0 || useUploads.getState().uploading) return;
  useUploads.setState({
    uploading: true,
    rows: files.map((f) => ({ name: f.name, bytes: f.size, state: "waiting", percent: 0 })),
  });
  try {
    await uploadBatch(files, {
      send,
      addMedia: actions.addMedia,
      warn: (text) => actions.notify(text, "warn"),
      newId,
      now: Date.now,
      target: isCloudMode() ? "cloud" : "local",
      onFileState: (i, state) =>
        updateRow(i, state === "added" ? { state, percent: 100 } : { state }),
      // Whole percents: a large file reports progress far more often than that.
      onProgress: (i, fraction) => updateRow(i, { percent: Math.floor(fraction * 100) }),
    });
  } finally {
    useUploads.setState({ uploading: false, rows: [] });
  }
}
