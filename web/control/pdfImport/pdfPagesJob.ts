// What the room and the PDF worker say to each other.
import type { UploadRequest } from "../../sync/mediaUploadRequest";

export type PdfPagesRequest = { file: File; upload: UploadRequest };

/** Why a document gave no item. */
export type PdfFailure =
  | { kind: "password" }
  | { kind: "unreadable" }
  | { kind: "empty" }
  /** The relay refused the picture of page `page` (1-based). */
  | { kind: "refused"; page: number; status: number }
  | { kind: "unreachable" }
  /** The operator stopped the import. */
  | { kind: "cancelled" }
  /** This browser has no workers or offscreen canvases to draw pages with. */
  | { kind: "unsupported" };

export type PdfPagesMessage =
  | { type: "total"; pages: number }
  /** Page `index` (0-based) is drawn and stored at `url`. */
  | { type: "page"; index: number; url: string }
  | { type: "failed"; failure: PdfFailure };
