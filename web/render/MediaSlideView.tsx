// A picture or video shown as a slide of its own: on black, whole (letterboxed) or covering the
// stage. A video plays once and stays on its last frame until the next slide.
import { useEffect, useRef } from "react";
import type { SlideMedia } from "../sync/liveState";
import { fill } from "./layers";
import { mediaUrl } from "./mediaUrl";

/**
 * Plays with its sound where the page may; a browser that refuses sound without a click on the
 * page (a projector nobody touched) plays it muted rather than not at all.
 */
function PlayingVideo({ src, muted, style }: { src: string; muted: boolean; style: object }) {
  const video = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = video.current!;
    element.muted = muted;
    element.play().catch(() => {
      element.muted = true;
      element.play().catch(() => undefined);
    });
  }, [src, muted]);
  return <video ref={video} src={src} playsInline style={style} />;
}

export function MediaSlideView({
  media,
  still = false,
  muted = false,
}: {
  media: SlideMedia;
  /** A picture of the slide (thumbnails, the room's preview): a video shows its first frame. */
  still?: boolean;
  /** Pages other than the projector play a video without its sound, so it is heard once. */
  muted?: boolean;
}) {
  const src = mediaUrl(media.url);
  const style = {
    ...fill,
    width: "100%",
    height: "100%",
    objectFit: media.fit === "fill" ? "cover" : "contain",
  } as const;
  return (
    <div data-slide-kind="media" data-media-fit={media.fit} style={{ ...fill, background: "#000" }}>
      {media.type === "image" ? (
        <img src={src} alt="" draggable={false} style={style} />
      ) : still ? (
        <video key={src} src={src} preload="metadata" muted style={style} />
      ) : (
        <PlayingVideo key={src} src={src} muted={muted} style={style} />
      )}
    </div>
  );
}
