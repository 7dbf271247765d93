// The right column: what is on air on each output, what comes next, and the controls.
import { MainComposition } from "../../render/MainComposition";
import { StagePreview } from "../../render/StagePreview";
import { StreamComposition } from "../../render/StreamComposition";
import { sectionColors } from "../../sync/liveState";
import { useNow } from "../../sync/useNow";
import { SlideThumb } from "../editor/SlideThumb";
import { slideCaption } from "../editor/slideCaption";
import { useControlStore } from "../store/useControlStore";
import { LiveButtons } from "./LiveButtons";
import { OutputCard } from "./OutputCard";
import { PreviewCard } from "./PreviewCard";
import { StageSection } from "./StageSection";

const LIVE_CLOCK_MS = 500;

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
  const previewing = useControlStore((s) => s.live.preview !== undefined);
  return (
    <aside aria-label="Direct" className="flex min-h-0 flex-col gap-2 overflow-y-auto p-0.5">
      {previewing ? (
        // Preview beside programme, as on a vision mixer; the next slide and the stream under
        // them, so the column still fits a 768 px screen.
        <>
          <div className="grid grid-cols-2 gap-2">
            <PreviewCard />
            <ProgramCard now={now} />
          </div>
          <div className="grid grid-cols-2 gap-2">
            <NextCard />
            <StreamCard now={now} />
          </div>
        </>
      ) : (
        <>
          <ProgramCard now={now} />
          <div className="grid grid-cols-2 gap-2">
            <StreamCard now={now} />
            <NextCard />
          </div>
        </>
      )}
      <LiveButtons />
      <StageSection now={now} />
    </aside>
  );
}
