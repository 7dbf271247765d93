// The "Aperçu" card of the live column: what a click prepared, and "Envoyer" to put it on air.
import { SendHorizontal, X } from "lucide-react";
import { BackgroundView } from "../../render/BackgroundView";
import { StagePreview } from "../../render/StagePreview";
import type { PreviewCue } from "../../sync/liveState";
import { roomAction } from "../actions/roomActions";
import { slideOnAir } from "../library/slideOnAir";
import { SlideThumb } from "../editor/SlideThumb";
import { useControlStore } from "../store/useControlStore";
import { IconButton } from "../ui/IconButton";
import { OutputCard } from "./OutputCard";

function CuedPicture({ cued }: { cued: PreviewCue | null }) {
  const item = useControlStore((s) => (cued && "itemId" in cued ? s.items[cued.itemId] : null));
  const showBackground = useControlStore((s) => s.live.background);
  const creditPrefs = useControlStore((s) => s.creditPrefs);
  if (cued && "background" in cued)
    return (
      <StagePreview>
        <BackgroundView bg={cued.background} still />
      </StagePreview>
    );
  // What "Envoyer" will put on air: the item's style and the song's credit line included.
  const slide =
    cued && "itemId" in cued && item?.slides[cued.index]
      ? slideOnAir(item, cued.index, creditPrefs)
      : undefined;
  if (slide) return <SlideThumb slide={slide} fallback={showBackground} rounded />;
  return (
    <div className="grid aspect-video place-items-center rounded-xl bg-black/40 px-2 text-center text-xs text-[#7b849a]">
      Cliquez une diapositive ou un fond
    </div>
  );
}

export function PreviewCard() {
  const cued = useControlStore((s) => s.live.preview?.cued ?? null);
  const { sendPreview, dropPreview } = useControlStore.getState();
  const send = roomAction("sendPreview");
  return (
    <OutputCard
      caption="Aperçu"
      subtitle={cued?.caption ?? "—"}
      cued={cued !== null}
      action={
        cued && (
          <IconButton
            label="Vider l'aperçu"
            icon={X}
            size={14}
            className="size-6 text-[#9aa3b5] hover:bg-white/10 hover:text-white"
            onClick={dropPreview}
          />
        )
      }
    >
      <div data-preview-cued={cued ? "" : undefined}>
        <CuedPicture cued={cued} />
      </div>
      <button
        type="button"
        disabled={!cued}
        onClick={sendPreview}
        className="mt-1 flex h-7 w-full cursor-pointer items-center justify-center gap-1.5 rounded-lg bg-accent text-xs font-semibold text-white hover:brightness-110 disabled:cursor-default disabled:bg-white/[0.05] disabled:text-[#7b849a]"
      >
        <SendHorizontal size={14} aria-hidden />
        Envoyer
        <kbd aria-hidden className="text-[10px] font-medium opacity-70">
          {send.hint}
        </kbd>
      </button>
    </OutputCard>
  );
}
