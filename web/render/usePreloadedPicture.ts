// The picture of the slide that comes next, fetched and decoded before it goes on air, so that a
// page of a document shows as soon as a line of text would.
import { useEffect } from "react";
import type { Slide } from "../sync/liveState";
import { mediaUrl } from "./mediaUrl";

// Held until the next one, so that the decoded picture is not collected before it is used. A
// page shows one projector picture: one is enough.
let kept: HTMLImageElement | null = null;

export function usePreloadedPicture(slide: Slide | null): void {
  const media = slide?.media;
  const url = media?.type === "image" ? mediaUrl(media.url) : null;
  useEffect(() => {
    if (!url) return;
    kept = new Image();
    kept.src = url;
    kept.decode().catch(() => undefined);
  }, [url]);
}
