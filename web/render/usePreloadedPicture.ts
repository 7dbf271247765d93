// The picture of the slide that comes next, fetched and decoded before it goes on air, so that a
// page of a document shows as soon as a line of text would.
import { useEffect, useRef } from "react";
import type { Slide } from "../sync/liveState";
import { mediaUrl } from "./mediaUrl";

export function usePreloadedPicture(slide: Slide | null): void {
  const media = slide?.media;
  const url = media?.type === "image" ? mediaUrl(media.url) : null;
  // Held until the next one, so that the decoded picture is not collected before it is used.
  const kept = useRef<HTMLImageElement | null>(null);
  useEffect(() => {
    if (!url) return;
    const picture = new Image();
    picture.src = url;
    picture.decode().catch(() => undefined);
    kept.current = picture;
  }, [url]);
}
