// One card of the live column: a caption, what it shows, and the button that opens its window.
import { ExternalLink } from "lucide-react";
import type { ReactNode } from "react";
import type { OutputKind } from "../../sync/page/rooms";
import { openOutputWindow } from "../outputs/openOutputWindow";
import { IconButton } from "../ui/IconButton";

export function OutputCard({
  caption,
  subtitle,
  kind,
  onAir = false,
  inline = false,
  cued = false,
  action,
  children,
}: {
  caption: string;
  subtitle: string;
  kind?: OutputKind;
  onAir?: boolean;
  /** Subtitle beside the caption rather than under it, where the card is wide enough. */
  inline?: boolean;
  /** Holds what waits to go on air: ringed in amber, as on air is in red. */
  cued?: boolean;
  /** A control of its own beside the caption. */
  action?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section
      aria-label={`Direct : ${caption}`}
      data-on-air={onAir || undefined}
      className={`glass min-w-0 p-2 ${onAir ? "live-ring" : cued ? "ring-2 ring-amber-300/70" : ""}`}
    >
      <div className="mb-1.5 flex items-center gap-2 pl-0.5">
        {/* On a short screen (a 768 px laptop) every subtitle goes beside its caption, so the
            stage message and its "Retirer" stay in view. */}
        <div
          className={`min-w-0 flex-1 leading-tight ${inline ? "flex items-baseline gap-2" : "[@media(max-height:820px)]:flex [@media(max-height:820px)]:items-baseline [@media(max-height:820px)]:gap-2"}`}
        >
          <h2
            className={`small-caps ${onAir ? "text-live" : cued ? "text-amber-300" : "text-[#7b849a]"}`}
          >
            {caption}
          </h2>
          <p className="truncate text-[11px] text-[#9aa3b5]">{subtitle}</p>
        </div>
        {kind && (
          <IconButton
            label={`Ouvrir ${caption}`}
            title="Ouvrir dans une fenêtre"
            icon={ExternalLink}
            size={14}
            className="size-6 text-[#9aa3b5] hover:bg-white/10 hover:text-white"
            onClick={() => openOutputWindow(kind)}
          />
        )}
        {action}
      </div>
      {children}
    </section>
  );
}
