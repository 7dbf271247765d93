// Where the control room sends a picture or video for the relay to store: the one place that
// decides it for the page's mode (the local relay, or a cloud room on its control key).
import { isCloudMode, roomApiRequest } from "./page/rooms";
import { resolveServerBase } from "./serverBase";

export type UploadRequest = { url: string; headers: Record<string, string> };

export function uploadRequest(): UploadRequest {
  // A cloud room stores its own media, on the control key.
  if (isCloudMode()) return roomApiRequest("/media");
  return { url: `${resolveServerBase()}/api/media`, headers: {} };
}
