// The lowest layer of the stage: a colour, a picture, a video or an animated theme.
import type { Background } from "../sync/liveState";
import { DEFAULT_BACKGROUND_DIM } from "../sync/liveState";
import { fill } from "./layers";
import { mediaUrl } from "./mediaUrl";
import { ThemeView } from "./ThemeView";
import { themeById } from "./themes";

const cover = { ...fill, width: "100%", height: "100%", objectFit: "cover" } as const;

function DimVeil({ dim = DEFAULT_BACKGROUND_DIM }: { dim?: number }) {
  if (dim <= 0) return null;
  return <div data-dim="" style={{ ...fill, background: "#000", opacity: dim }} />;
}

export function BackgroundView({ bg, still = false }: { bg: Background; still?: boolean }) {
  switch (bg.type) {
    case "color":
      return <div style={{ ...fill, background: bg.color }} />;
    case "image":
      return (
        <div style={fill}>
          <img src={mediaUrl(bg.url)} alt="" draggable={false} style={cover} />
          <DimVeil dim={bg.dim} />
        </div>
      );
    case "video":
      return (
        <div style={fill}>
          {still ? (
            <video key={bg.url} src={mediaUrl(bg.url)} preload="metadata" muted style={cover} />
          ) : (
            <video
              key={bg.url}
              src={mediaUrl(bg.url)}
              autoPlay
              loop
              muted
              playsInline
              style={cover}
            />
          )}
          <DimVeil dim={bg.dim} />
        </div>
      );
    default:
      return <ThemeView theme={themeById(bg.id)} still={still} />;
  }
}
