// The right column: what is on air on each output, what comes next, and the controls.
import { ExternalLink } from "lucide-react";
import type { ReactNode } from "react";
import { MainComposition } from "../../render/MainComposition";
import { StagePreview } from "../../render/StagePreview";
import { StreamComposition } from "../../render/StreamComposition";
import type { OutputKind } from "../../sync/page/rooms";
import { sectionColors } from "../../sync/liveState";
import { useNow } from "../../sync/useNow";
import { SlideThumb } from "../editor/SlideThumb";
import { slideCaption } from "../editor/slideCaption";
import { useControlStore } from "../store/useControlStore";
import { openOutputWindow } from "../outputs/openOutputWindow";
import { IconButton } from "../ui/IconButton";
import { LiveButtons } from "./LiveButtons";
import { StageSection } from "./StageSection";

const LIVE_CLOCK_MS = 500;

function OutputCard({
  caption,
  subtitle,
  kind,
  onAir = false,
  inline = false,
  children,
}: {
  caption: string;
  subtitle: string;
  kind?: OutputKind;
  onAir?: boolean;
  /** Subtitle beside the caption rather than under it, where the card is wide enough. */
  inline?: boolean;
  children: ReactNode;
}) {
  return (
    <section
      aria-label={`Direct : ${caption}`}
      data-on-air={onAir || undefined}
      className={`glass min-w-0 p-2 ${onAir ? "live-ring" : ""}`}
    >
      <div className="mb-1.5 flex items-center gap-2 pl-0.5">
        {/* On a short screen (a 768 px laptop) every subtitle goes beside its caption, so the
            stage message and its "Retirer" stay in view. */}
        <div
          className={`min-w-0 flex-1 leading-tight ${inline ? "flex items-baseline gap-2" : "[@media(max-height:820px)]:flex [@media(max-height:820px)]:items-baseline [@media(max-height:820px)]:gap-2"}`}
        >
          <h2 className={`small-caps ${onAir ? "text-live" : "text-[#7b849a]"}`}>{caption}</h2>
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
      </div>
      {children}
    </section>
  );
}

function ProgramCard({ now }: { now: number }) {
  const live = useControlStore((s) => s.live);
  const onAir = live.program !== null && !live.blackout;
  return (
    <OutputCard
      caption="Programme"
      subtitle="Projection · /output/main"
      kind="main"
      onAir={onAir}
      inline
    >
      <StagePreview>
        <MainComposition state={live} now={now} still />
      </StagePreview>
      {live.program && (
        <p className="mt-1.5 flex items-center gap-1.5 truncate pl-0.5 text-xs text-[#c9cfdb]">
          <span
            aria-hidden
            className="size-2 shrink-0 rounded-full"
            style={{ background: sectionColors[live.program.section] }}
          />
          <span className="truncate">
            {slideCaption(live.program)}
            {live.item ? ` · ${live.item.title}` : ""}
          </span>
        </p>
      )}
    </OutputCard>
  );
}

function StreamCard({ now }: { now: number }) {
  const live = useControlStore((s) => s.live);
  return (
    <OutputCard
      caption="Stream"
      subtitle={live.dualLook ? "Dual-Look : bandeau" : "Texte seul"}
      kind="stream"
    >
      <StagePreview className="checkerboard">
        <StreamComposition state={live} now={now} />
      </StagePreview>
    </OutputCard>
  );
}

function NextCard() {
  const next = useControlStore((s) => s.live.next);
  const fallback = useControlStore((s) => s.live.program?.background ?? s.live.background);
  return (
    <OutputCard caption="Suivant" subtitle={next ? slideCaption(next) : "—"}>
      {next ? (
        <SlideThumb slide={next} fallback={fallback} rounded />
      ) : (
        <div className="grid aspect-video place-items-center rounded-xl bg-black/40 text-xs text-[#7b849a]">
          Fin de l'élément
        </div>
      )}
    </OutputCard>
  );
}

export function LivePanel() {
  const now = useNow(LIVE_CLOCK_MS);
  return (
    <aside aria-label="Direct" className="flex min-h-0 flex-col gap-2 overflow-y-auto p-0.5">
      <ProgramCard now={now} />
      <div className="grid grid-cols-2 gap-2">
        <StreamCard now={now} />
        <NextCard />
      </div>
      <LiveButtons />
      <StageSection now={now} />
    </aside>
  );
}
