// One file's upload to the relay: the raw bytes in the body (not a form), with the progress of
// the sending, which for a video loop of hundreds of megabytes takes a while.
import type { UploadRequest } from "../../sync/mediaUploadRequest";
import { refusalDetails, type RefusalDetails } from "./refusalText";
import type { SendOutcome } from "./uploadBatch";

export { uploadRequest, type UploadRequest } from "../../sync/mediaUploadRequest";

/**
 * Sends the file with XMLHttpRequest, whose upload events give the progress (fetch has none for
 * a request body). The file is read from disk as it goes, never held in memory.
 */
export function sendMedia(
  file: Blob,
  request: UploadRequest,
  onProgress: (fraction: number) => void,
): Promise<SendOutcome> {
  return new Promise((resolve) => {
    const xhr = new XMLHttpRequest();
    xhr.open("POST", request.url);
    for (const [name, value] of Object.entries(request.headers)) xhr.setRequestHeader(name, value);
    if (file.type) xhr.setRequestHeader("content-type", file.type);
    xhr.upload.onprogress = (event) => {
      if (event.lengthComputable && event.total > 0) onProgress(event.loaded / event.total);
    };
    xhr.onload = () => {
      if (xhr.status < 200 || xhr.status >= 300) {
        resolve({ kind: "refused", status: xhr.status, details: answerDetails(xhr.responseText) });
        return;
      }
      resolve(storedUrl(xhr.responseText));
    };
    xhr.onerror = xhr.onabort = xhr.ontimeout = () => resolve({ kind: "unreachable" });
    xhr.send(file);
  });
}

/** Why the relay refused, from its JSON answer (an answer that says nothing more is fine). */
function answerDetails(text: string): RefusalDetails {
  try {
    return refusalDetails(JSON.parse(text));
  } catch {
    return {};
  }
}

function storedUrl(text: string): SendOutcome {
  try {
    const body = JSON.parse(text) as { url?: unknown };
    if (typeof body.url === "string" && body.url !== "") return { kind: "stored", url: body.url };
  } catch {
    // An answer that cannot be read counts as no answer.
  }
  return { kind: "unreachable" };
}
